"""Tall picture and video items cut back into the stacked messages they hold."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Picture, Text, render

NICK = "小红 @ 微信"
KW = dict(image_bgr=None, origin=(100, 50), img_w=1000)


def media(kind="image", rect=(110, 50, 400, 850), name="图片", **extras):
    return item(name, rect, kind=kind, class_name="Vodizu::ChatBubbleReferItemView", **extras)


def row_at(top, bottom=None):
    """A nickname row at local `top` (the local rect starts at x 10)."""
    return [box(NICK, 20, top, 140, top + 18 if bottom is None else bottom)]


@pytest.mark.parametrize("rect, tall", [
    ((0, 0, 200, 255), False), ((0, 0, 200, 256), True),
    ((0, 0, 150, 239), False), ((0, 0, 150, 240), True),
    ((0, 0, 0, 240), True), ((10, 0, 0, 239), False),
])
def test_stacked_shape(rect, tall):
    assert cl._looks_like_stacked_media_rect(*rect) is tall


def test_item_pieces_at_a_nickname_row():
    pieces = cl._split_stacked_media_item_rects(media(), boxes=row_at(390, 410), image_like=None, **KW)
    assert pieces == [(10, 0, 300, 388), (10, 412, 300, 800)]


def test_list_pass_replaces_the_stack_and_the_lower_piece_takes_the_rows_sender():
    stack = media(sender="小明 @ 微信")
    out = cl._split_stacked_media_items([stack], boxes=row_at(390, 410), **KW)
    assert [it.rect for it in out] == [(110, 50, 400, 438), (110, 462, 400, 850)]
    upper, lower = out
    assert upper.extras == {"sender": "小明 @ 微信", "detector": "stack_split"}
    assert lower.extras == {"sender": NICK, "detector": "stack_split"}
    assert stack.extras == {"sender": "小明 @ 微信"}
    upper.extras["x"] = 1
    assert "x" not in lower.extras


@pytest.mark.parametrize("kind, name, detector, out_kind, out_name, out_detector", [
    ("media", "图片", None, "image", "图片", "stack_split"),
    ("video", " 视频 0:15 ", None, "video", "视频 0:15", "stack_split"),
    ("image", "[图片]", "interior_ocr_promote", "image", "图片", "interior_ocr_promote"),
    ("image", "", "", "image", "图片", "stack_split"),
])
def test_piece_fields(kind, name, detector, out_kind, out_name, out_detector):
    extras = {} if detector is None else {"detector": detector}
    stack = cl.PseudoItem(name=name, class_name="", aid="", side="", rect=(110, 50, 400, 850), kind=kind,
                          extras=extras)
    out = cl._split_stacked_media_items([stack], boxes=row_at(390, 410), **KW)
    assert len(out) == 2
    for piece in out:
        assert (piece.kind, piece.name, piece.extras["detector"]) == (out_kind, out_name, out_detector)
        assert (piece.class_name, piece.aid, piece.side) == ("Vodizu::ChatBubbleReferItemView", cl._BUBBLE_AID, "left")


def test_a_tall_picture_without_a_nickname_row_stays_whole():
    stack = media()
    text = item("你好", (110, 900, 200, 930))
    items = [text, stack]
    out = cl._split_stacked_media_items(items, boxes=None, **KW)
    assert out is not items and out[0] is stack and out[1] is text


def test_empty_list_is_returned_itself():
    items = []
    assert cl._split_stacked_media_items(items, boxes=[], **KW) is items


@pytest.mark.parametrize("rect, split", [((0, 0, 200, 269), False), ((0, 0, 200, 400), True),
                                         ((0, 0, 100, 259), False)])
def test_tall_image_like_rects(rect, split):
    rects = [rect]
    out = cl._split_tall_image_like_rects(np.zeros((10, 10, 3), np.uint8), rects,
                                          boxes=[box(NICK, 10, 180, 120, 198)], img_w=1000)
    assert (len(out) == 2) is split
    if not split:
        assert out == rects and out is not rects


def test_tall_image_like_rects_without_image_or_rects_come_back_themselves():
    rects = [(0, 0, 200, 600)]
    assert cl._split_tall_image_like_rects(None, rects) is rects
    empty = []
    assert cl._split_tall_image_like_rects(None, empty) is empty


def test_stacked_picture_pair_split_by_a_nickname_row(scene_ocr):
    scene = ChatScene((Text("left", "看看这两款", sender="小明 @ 微信"),
                       Picture("left", w=200, h=170, seed=11, sender="小明 @ 微信"),
                       Picture("left", w=200, h=170, seed=12, sender=NICK)),
                      width=640, origin=(30, 60))
    rendered = render(scene)
    boxes = cl.parse_rapidocr_result(scene_ocr.rows(rendered))
    pics = rendered.of_kind("image")
    tall = media(rect=(pics[0].rect[0], pics[0].rect[1], pics[1].rect[2], pics[1].rect[3]), sender="小明 @ 微信")
    out = cl._split_stacked_media_items([tall], image_bgr=rendered.bgr(), boxes=boxes, origin=scene.origin,
                                        img_w=rendered.width)
    assert len(out) == 2
    upper, lower = out
    assert upper.rect[3] <= pics[0].rect[3] + 30 and lower.rect[1] >= pics[1].rect[1] - 30
    assert upper.extras["sender"] == "小明 @ 微信"
    assert lower.extras["sender"] == NICK
