"""A money transfer is the client's orange card; a price written in a message
bubble is a message, whatever the transfer pattern finds in its text, and no voice duration
("￥99.00" holds two runs of digits, a wave reads as one).  A group
chat, so that the flat tree has senders to build on."""
from dataclasses import replace

import pytest

from kestrix import chatlens as cl
from scenes import ChatScene, render
from scenes.model import Picture, Text, Time
from scenes.scoring import perfect_rows
from scenes.style import DEFAULT_PALETTE, BubbleStyle

TRANSFER_CARD = BubbleStyle((250, 157, 59), (255, 255, 255), (252, 190, 120), (230, 140, 50))
PRICES = ("这件￥128包邮，要吗", "￥99.00", "微信转账 ￥100.00")


def shown(texts, palette=DEFAULT_PALETTE):
    entries = (Time("10:15"),) + tuple(Text("left", t, sender="吴敏 @ 微信") for t in texts) + (Text("right", "好的"),)
    return render(ChatScene(key="transfer", entries=entries, avatars=True, palette=palette))


def kinds(scene, tree):
    rows = perfect_rows(scene)
    if tree == "flat":
        _text, meta = cl.build_ocr_flat_tree(rows, origin=scene.origin, image_size=scene.image.size,
                                             image_obj=scene.image)
    else:
        _text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    return {it.name.strip(): it.kind for it in meta["items"]}


@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_prices_in_message_bubbles_stay_messages(tree):
    found = kinds(shown(PRICES), tree)
    assert [found.get(t) for t in PRICES] == ["message"] * len(PRICES)


@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_a_transfer_card_of_its_own_fill_is_a_transfer(tree):
    card = replace(DEFAULT_PALETTE, received=TRANSFER_CARD)
    found = kinds(shown(("￥100.00",), card), tree)
    assert found.get("￥100.00") == "transfer"


def test_without_a_screenshot_the_pattern_decides():
    block = cl._classify_message_block((20, 10, 200, 50), [cl.OcrBox(text="这件￥128包邮", score=0.9, x1=30.0,
                                                                    y1=15.0, x2=190.0, y2=45.0)],
                                       bgr=None, img_w=700)
    assert block.kind == "transfer"


TAKEN_CARD = BubbleStyle((252, 214, 170), (255, 255, 255), (253, 228, 200), (240, 190, 140))


@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_a_taken_transfer_on_its_paler_card_is_a_transfer(tree):
    card = replace(DEFAULT_PALETTE, received=TAKEN_CARD)
    found = kinds(shown(("已被接收 ￥100.00",), card), tree)
    assert found.get("已被接收 ￥100.00") == "transfer"


def engine_reading(rows, drawn, read):
    """`rows` with the line `drawn` as the engine reads it: the half-width
    "¥" comes back as the full-width "￥" of the transfer pattern."""
    return [[quad, read if text == drawn else text, score] for quad, text, score in rows]


@pytest.mark.parametrize("seed", [236, 261, 395])
def test_a_price_tag_picture_on_a_cream_sheet_is_no_transfer(seed):
    """A card of big print "¥ 299" on a cream sheet (warm, but faint) and
    prices in bubbles of both sides: no transfer, the card a picture."""
    entries = (Time("10:15"), Text("left", "运费￥25由我们承担", sender="吴敏 @ 微信"),
               Picture("left", 120, 100, seed=seed, content="big_print", sender="吴敏 @ 微信"),
               Text("right", "首付款￥3,000在签约后七个工作日内支付"))
    scene = render(ChatScene(key="price-tag", entries=entries, avatars=True))
    rows = engine_reading(perfect_rows(scene), "¥ 299", "￥299")
    _text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    assert not [it for it in meta["items"] if it.kind == "transfer"]
    assert [it.kind for it in meta["items"] if it.kind in ("image", "message")] == ["message", "image", "message"]
