"""File cards beside avatars and at large display scales: the card's icon is
never a picture of its own, and the card stays one file message."""
from __future__ import annotations

import numpy as np
import pytest

import kestrix.chatlens as cl
from scaled_chat import analysed_scaled, render_scaled
from scenes import ChatScene, File, Text

CARDS = ChatScene(key="cards", width=700, entries=(
    File("left", "合同扫描件.pdf", "1.2M"), Text("left", "请查收"), File("right", "设计稿终版.zip", "12.5M"),
    File("left", "会议纪要.docx", "36K"), Text("left", "好的收到")))


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5])
@pytest.mark.parametrize("avatars", [False, True])
def test_a_file_icon_is_no_picture(scale, avatars):
    _shown, items = analysed_scaled(ChatScene(**{**CARDS.__dict__, "avatars": avatars}), scale)
    assert [it.rect for it in items if it.kind in ("image", "video")] == []
    assert len([it for it in items if it.kind == "message" and "." in it.name]) == 3


@pytest.mark.parametrize("scale", [1.5, 1.75])
def test_file_cards_at_large_scales_stay(scale):
    shown, items = analysed_scaled(CARDS, scale)
    names = [it.name for it in items if it.kind == "message"]
    for card in (t for t in shown.truth if "file_name" in t.extras):
        assert [n for n in names if card.extras["file_name"] in n], card.extras["file_name"]


@pytest.mark.parametrize("scale", [1.0, 1.5, 1.75])
def test_cards_drawn_larger_keep_their_shape_and_are_found(scale):
    # At 175 % a card is taller than the height limit of cards at 100 %.
    shown = render_scaled(CARDS, scale)
    cards = [t.rect for t in shown.truth if "file_name" in t.extras]
    assert set(cards) <= set(cl._detect_file_card_rects(shown.bgr(), img_w=shown.width))


@pytest.mark.parametrize("w, h, found", [(420, 133, True), (360, 150, True), (330, 150, False), (500, 241, False)])
def test_tall_blocks_are_cards_only_with_a_cards_wide_shape(w, h, found):
    img = np.full((400, 1000, 3), 237, np.uint8)
    img[20:20 + h, 30:30 + w] = 255
    assert (cl._detect_file_card_rects(img, img_w=1000) == [(30, 20, 30 + w, 20 + h)]) is found


GROUP_CARDS = ChatScene(key="group-cards", width=640, entries=(
    File("left", "产品说明书.zip", "318.2K", sender="Jack Ma @ 蓝海物流"),
    File("left", "会议纪要.txt", "301.4K", sender="阿强（技术） @ 华远贸易有限公司"),
    Text("left", "收到", sender="Jack Ma @ 蓝海物流")))


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.75])
def test_a_nickname_row_above_a_card_stays_out_of_the_card(scale):
    # The grey nickname row sits a few pixels above the card's fill; the
    # card starts at its own top and its message holds only the file's text.
    shown, items = analysed_scaled(GROUP_CARDS, scale)
    cards = [t.rect for t in shown.truth if "file_name" in t.extras]
    assert set(cards) <= set(cl._detect_file_card_rects(shown.bgr(), img_w=shown.width))
    files = [(t.extras["file_name"], t.sender) for t in shown.truth if "file_name" in t.extras]
    messages = [it for it in items if it.kind == "message" and "." in it.name]
    assert len(messages) == len(files)
    for (name, sender), it in zip(files, messages):
        assert it.name.strip().startswith(name), it.name
        assert it.extras.get("sender") == sender


OWN_CARDS = ChatScene(key="own-cards", width=640, entries=(
    Text("right", "明白，我跟仓库说一下"), File("right", "报价单2024.pdf", "635.4K"), File("right", "发货清单.zip", "83.8M")))


@pytest.mark.parametrize("scale", [1.5, 1.75])
def test_the_file_type_on_an_own_cards_icon_is_no_message(scale):
    # At large scales the icon's label ("PDF", "ZIP") is read as a line of its
    # own, right of the card's text column.
    _shown, items = analysed_scaled(OWN_CARDS, scale)
    assert [it.name.strip() for it in items if it.kind == "message"] == [
        "明白，我跟仓库说一下", "报价单2024.pdf 635.4K", "发货清单.zip 83.8M"]


@pytest.mark.parametrize("theme", ["wechat", "wecom"])
@pytest.mark.parametrize("gap", [7, 10])
def test_an_own_card_between_own_bubbles_close_by_is_its_own_card(theme, gap):
    """An own bubble's light fill lies as near the background as the card's
    white, and a short gap is bridged by the card finder's closing: the card
    must still be found whole, with its name and size."""
    from scenes.model import Spacing
    scene = ChatScene(key="own_card", width=700, avatars=True, theme=theme,
                      spacing=Spacing(entry_gap=gap, run_gap=gap), entries=(
                          Text("right", "SF1234567890 请注意查收"), File("right", "第三季度销售报表.pptx", "871.9K"),
                          Text("right", "这周的周报记得提交")))
    shown, items = analysed_scaled(scene, 1.0)
    card = next(t for t in shown.truth if "file_name" in t.extras)
    files = [it for it in items if "销售报表" in it.name]
    assert [it.name.split() for it in files] == [["第三季度销售报表.pptx", "871.9K"]]
    x1, y1, x2, y2 = files[0].rect
    assert abs(y1 - card.rect[1]) <= 4 and abs(y2 - card.rect[3]) <= 4 and x1 <= card.rect[0] + 4
