"""The bottom of the view: short replies and left lines that the list lacks,
the gap below the last message, and text printed inside a picture."""
from dataclasses import replace

import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Picture, Text, Time, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

CAPTION = "¥199 包邮 今日特价"


def items_of(rendered, *, upto=None, kinds=("message",)):
    truths = [t for t in rendered.truth if t.kind in kinds][:upto]
    return [item(t.text + " ", t.rect, side=t.side, kind=t.kind) for t in truths]


def ocr_boxes(scene_ocr, rendered):
    return cl.parse_rapidocr_result(scene_ocr.rows(rendered))


@pytest.fixture(scope="module")
def missing_reply():
    scene = ChatScene((Text("left", "今天有货吗"), Text("right", "有的，要几件"),
                       Text("left", "好的", sender="小明 @ 微信")),
                      width=640, height=520, anchor="bottom", origin=(20, 30))
    return scene, render(scene)


@pytest.fixture(scope="module")
def photo_with_caption():
    scene = ChatScene((Text("left", "看看这款"), Picture("left", w=220, h=260, seed=3, caption=CAPTION)),
                      width=640, height=480, anchor="bottom", origin=(0, 60))
    return scene, render(scene)


# --- guards --------------------------------------------------------------------
@pytest.mark.parametrize("rows, ran", [(79, False), (80, True)])
def test_bottom_tail_needs_80_rows(rows, ran):
    items = [item("b", (0, 10, 50, 30)), item("a", (0, 0, 50, 20))]
    image = np.full((rows, 300, 3), 236, np.uint8)
    out = cl._recover_bottom_tail_messages(items, image_bgr=image, boxes=[], origin=(0, 0), img_w=300,
                                           ocr_engine=lambda img: (None, 0.0))
    assert out is items
    assert [it.name for it in out] == (["a", "b"] if ran else ["b", "a"])


def test_bottom_tail_without_image_or_width_leaves_the_list():
    items = [item("b", (0, 10, 50, 30)), item("a", (0, 0, 50, 20))]
    for image, w in ((None, 300), (np.zeros((200, 300, 3), np.uint8), 0)):
        out = cl._recover_bottom_tail_messages(items, image_bgr=image, boxes=None, origin=(0, 0), img_w=w)
        assert out is items and [it.name for it in out] == ["b", "a"]


def test_keyword_only_parameters_are_required():
    with pytest.raises(TypeError):
        cl._recover_bottom_tail_messages([])
    with pytest.raises(TypeError):
        cl._recover_bottom_tail_messages([], None)


def test_items_must_be_a_list():
    with pytest.raises(TypeError, match="list"):
        cl._recover_gap_below_last_message((), image_bgr=np.zeros((200, 300, 3), np.uint8), boxes=[],
                                           origin=(0, 0), img_w=300)


# --- the scenes ----------------------------------------------------------------
def test_a_missing_bottom_reply_is_added(missing_reply, scene_ocr, ocr_engine):
    scene, rendered = missing_reply
    items = items_of(rendered, upto=2)
    originals = list(items)
    out = cl._recover_bottom_tail_messages(items, image_bgr=rendered.bgr(), boxes=ocr_boxes(scene_ocr, rendered),
                                           origin=scene.origin, img_w=rendered.width, ocr_engine=ocr_engine)
    assert out is items and out[:2] == originals and all(a is b for a, b in zip(out, originals))
    added = out[2]
    reply = rendered.of_kind("message")[2]
    assert (added.name, added.side, added.kind) == ("好的 ", "left", "message")
    assert abs((added.rect[1] + added.rect[3]) / 2 - (reply.rect[1] + reply.rect[3]) / 2) < 12


def test_text_inside_a_photo_at_the_bottom_is_no_message(photo_with_caption, scene_ocr, ocr_engine):
    scene, rendered = photo_with_caption
    boxes = ocr_boxes(scene_ocr, rendered)
    assert any("包邮" in b.text for b in boxes)  # OCR does read the caption
    items = items_of(rendered, kinds=("message", "image"))
    before = list(items)
    out = cl._recover_bottom_tail_messages(items, image_bgr=rendered.bgr(), boxes=boxes, origin=scene.origin,
                                           img_w=rendered.width, ocr_engine=ocr_engine)
    assert out is items and out == before


def test_a_picture_counts_for_the_last_bottom(photo_with_caption):
    scene, rendered = photo_with_caption
    items = items_of(rendered, kinds=("message", "image"))
    picture = rendered.of_kind("image")[0]
    assert cl._last_message_local_bottom(items, scene.origin) == picture.rect[3] - scene.origin[1]


def nicknames_only_in_band_reads(engine):
    """The real engine, missing every reply in reads of the whole band (tall crops)."""
    def read(img, *args, **kwargs):
        rows, elapsed = engine(img, *args, **kwargs)
        if img.shape[0] > 200:
            rows = [r for r in rows or [] if "微信" in r[1]] or None
        return rows, elapsed
    return read


def test_each_bottom_bubble_takes_the_nickname_nearest_above_it(ocr_engine):
    scene = ChatScene((Text("left", "在吗"), Time("14:05"), Text("left", "好", sender="小明 @ 微信"),
                       Text("left", "嗯嗯", sender="小红 @ 微信")), width=640, height=400, anchor="bottom")
    rendered = render(scene)
    items = items_of(rendered, upto=1)
    out = cl._recover_gap_below_last_message(items, image_bgr=rendered.bgr(), boxes=[], origin=scene.origin,
                                             img_w=rendered.width, ocr_engine=nicknames_only_in_band_reads(ocr_engine))
    assert [(it.name, it.extras.get("sender")) for it in out[1:]] == [("好 ", "小明 @ 微信"), ("嗯嗯 ", "小红 @ 微信")]


# --- gap helpers ---------------------------------------------------------------
@pytest.mark.parametrize("name, kind, counted", [
    ("好的 ", "message", True), ("图片", "message", False), ("[图片]", "message", False),
    ("[未知消息]", "message", False), ("  ", "message", False), ("12:30", "time", False),
    ("图片", "image", True), ("视频 0:15", "video", True), ("", "media", True),
])
def test_last_message_local_bottom(name, kind, counted):
    items = [item("上面", (0, 100, 50, 150)), item(name, (0, 300, 50, 400), kind=kind)]
    assert cl._last_message_local_bottom(items, (0, 50)) == (350.0 if counted else 100.0)


def test_no_message_gives_a_zero_bottom():
    assert cl._last_message_local_bottom([], (0, 0)) == 0.0


@pytest.mark.parametrize("top, near", [(394, True), (393, False), (456, True), (457, False)])
def test_gap_has_message_near(top, near):
    items = [item("好", (0, top + 20, 50, top + 40)), item("12:30", (0, 420, 50, 440), kind="time")]
    assert cl._gap_has_message_near(items, (0, 20), local_y1=400, local_y2=450) is near


def test_gap_recovery_returns_the_list_unsorted_when_the_gap_is_too_small():
    image = np.full((600, 300, 3), 236, np.uint8)
    items = [item("下", (0, 560, 50, 579)), item("上", (0, 100, 50, 120))]
    out = cl._recover_gap_below_last_message(items, image_bgr=image, boxes=[], origin=(0, 0), img_w=300,
                                             ocr_engine=lambda img: (None, 0.0))
    assert out is items and [it.name for it in out] == ["下", "上"]
    items[0].rect = (0, 560, 50, 578)
    out = cl._recover_gap_below_last_message(items, image_bgr=image, boxes=[], origin=(0, 0), img_w=300,
                                             ocr_engine=lambda img: (None, 0.0))
    assert [it.name for it in out] == ["上", "下"]


def test_a_failing_engine_is_swallowed_by_the_crop_reads():
    def broken(img, *a, **k):
        raise OSError("engine down")
    image = np.full((300, 300, 3), 236, np.uint8)
    items = [item("上", (0, 10, 50, 30))]
    out = cl._recover_gap_below_last_message(items, image_bgr=image, boxes=[box("小明 @ 微信", 10, 200, 90, 214)],
                                             origin=(0, 0), img_w=300, ocr_engine=broken)
    assert out is items and len(out) == 1


# --- what the band's crops read on nickname rows and avatar tiles -------------
NICKNAME = "何琳 @ 启明电子股份有限公司"
AVATAR_RGB = (200, 140, 210)


def engine_reading(rows_by_fraction, *, when_rgb=None):
    """An engine that answers rows placed by fractions of its input (x1, y1,
    x2, y2 each 0..1), and only for an input showing `when_rgb` if given."""
    def read(img, *args, **kwargs):
        if when_rgb is not None and not (img.reshape(-1, 3) == when_rgb).all(axis=1).any():
            return None, 0.0
        h, w = img.shape[:2]
        return [[[[fx1 * w, fy1 * h], [fx2 * w, fy1 * h], [fx2 * w, fy2 * h], [fx1 * w, fy2 * h]], text, 0.95]
                for text, (fx1, fy1, fx2, fy2) in rows_by_fraction], 0.01
    return read


def band_fraction(rect, band):
    (x1, y1, x2, y2), (bx1, by1, bx2, by2) = rect, band
    return ((x1 - bx1) / (bx2 - bx1), (y1 - by1) / (by2 - by1), (x2 - bx1) / (bx2 - bx1), (y2 - by1) / (by2 - by1))


def test_a_nickname_row_the_band_cuts_short_is_that_row_not_a_message():
    # The band ends at 0.58 of the width: a long enterprise nickname row read
    # there loses its "…有限公司" form, and the row the page read whole tells it.
    image = np.full((300, 600, 3), 237, np.uint8)
    image[205:220, 105:395] = (150, 150, 150)
    items = [item("出库单请发我邮箱 ", (100, 50, 300, 100), sender=NICKNAME),
             item(NICKNAME + " ", (100, 200, 400, 224), kind="sender", sender=NICKNAME)]
    band = (12, 99, 348, 300)
    engine = engine_reading([("何琳@ 启明电子股份有限公", band_fraction((103, 201, 345, 223), band))])
    before = [(it.kind, it.name) for it in items]
    out = cl._recover_gap_below_last_message(items, image_bgr=image, boxes=[], origin=(0, 0), img_w=600,
                                             ocr_engine=engine)
    assert [(it.kind, it.name) for it in out] == before


def test_the_letter_of_an_avatar_the_bottom_edge_cuts_is_no_reply():
    # Under the last nickname row the view shows only the top of its avatar
    # tile and of the bubble: the crop below the row starts right of the tile.
    page = ChatScene((Text("left", "出库单请发我邮箱", sender="小马 @ 微信"), Text("right", "好的"),
                      Text("left", "这个需要你确认一下", sender="小马 @ 微信")),
                     width=624, scale=1.75, avatars=True, avatar_look=AvatarLook(colours=(AVATAR_RGB,)))
    nickname = [t for t in render(page).truth if t.kind == "sender"][-1]
    shown = render(replace(page, height=nickname.rect[3] + 25, scroll=0))
    items = items_of(shown)
    assert len(items) == 2
    engine = engine_reading([("小", (0.05, 0.2, 0.1, 0.9))], when_rgb=AVATAR_RGB)
    before = [it.name for it in items]
    out = cl._recover_gap_below_last_message(items, image_bgr=shown.bgr(), boxes=cl.parse_rapidocr_result(
        perfect_rows(shown)), origin=shown.origin, img_w=shown.width, ocr_engine=engine)
    assert [it.name for it in out] == before
