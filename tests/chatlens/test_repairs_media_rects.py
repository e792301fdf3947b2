"""Left media fragments take their whole picture block; narrow left media widen to the bubble column."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item

IMAGE = np.full((800, 1000, 3), 237, np.uint8)


def pic(rect, side="left", **extras):
    return item("图片", rect, side=side, kind="image", class_name="Vodizu::ChatBubbleReferItemView", **extras)


@pytest.mark.parametrize("parent, ly1, ly2, aligned", [
    ((0, 90, 10, 170), 100, 160, True), ((0, 0, 10, 64), 100, 160, True), ((0, 0, 10, 63), 100, 160, False), ((0, 200, 10, 300), 100, 160, False), ((0, 190, 10, 300), 100, 160, True),
])
def test_parent_band(parent, ly1, ly2, aligned):
    assert cl._parent_aligns_with_media_item(parent, ly1, ly2) is aligned


@pytest.mark.parametrize("parent, expected", [
    ((10, 90, 100, 170), (10, 100, 100, 160)),   # taller than 1.18 x the item: the item keeps its rows
    ((10, 95, 100, 165), (10, 95, 100, 165)),
    ((10, 90, 300, 170), (20, 100, 80, 160)),    # much larger and barely overlapping: no change
])
def test_fragment_takes_its_parent_block(parent, expected):
    (out,) = cl._refine_left_media_rects([pic((20, 100, 80, 160))], image_bgr=IMAGE, origin=(0, 0), img_w=1000,
                                         image_like=[parent])
    assert out.rect == expected and out.side == "left"


def test_parent_serves_one_fragment_and_screen_rects_are_made_local():
    a, b = pic((520, 400, 580, 460)), pic((520, 465, 580, 525))   # both in the block's band
    out = cl._refine_left_media_rects([a, b], image_bgr=IMAGE, origin=(500, 300), img_w=1000,
                                      image_like=[(10, 90, 100, 170)])
    assert [it.rect for it in out] == [(510, 400, 600, 460), b.rect]


def test_nothing_happens_without_image_or_blocks():
    items = [pic((20, 100, 80, 160), side="right"), item("你好 ", (20, 170, 80, 190))]
    assert cl._refine_left_media_rects(items, image_bgr=None, origin=(0, 0), img_w=1000, image_like=[(0, 0, 9, 9)]) == items
    blank = np.full((800, 1000, 3), 237, np.uint8)
    assert cl._refine_left_media_rects(items, image_bgr=blank, origin=(0, 0), img_w=1000) == items
    assert cl._refine_left_media_rects(items, image_bgr=IMAGE, origin=(0, 0), img_w=0, image_like=[(0, 0, 9, 9)]) == items


def test_sides_and_stray_senders():
    big_left = pic((20, 100, 220, 300), sender="王芳 @ 微信")
    big_right = pic((700, 100, 980, 300), side="left", sender="王芳 @ 微信")
    text = item("你好 ", (20, 320, 80, 340), sender="王芳 @ 微信")
    out = cl._refine_left_media_rects([big_left, big_right, text], image_bgr=IMAGE, origin=(0, 0), img_w=1000,
                                      image_like=[(600, 600, 700, 700)])
    assert out[0].extras == {"sender": "王芳 @ 微信"} and out[0].side == "left"
    assert out[1].extras == {} and out[1].side == "right"
    assert out[2] == text


def test_larger_duplicate_is_dropped():
    small = pic((20, 100, 220, 300))
    large = pic((20, 100, 240, 320))
    out = cl._refine_left_media_rects([large, small, item("你好 ", (20, 120, 60, 140))], image_bgr=IMAGE,
                                      origin=(0, 0), img_w=1000, image_like=[(600, 600, 700, 700)])
    assert [it.rect for it in out] == [small.rect, (20, 120, 60, 140)]


def test_right_edge_of_the_bubble_column():
    assert cl._infer_left_bubble_right_x([], None, origin=(0, 0), img_w=1000) == pytest.approx(480)
    msgs = [item("你好 ", (30, 200, 400, 240)), item("远 ", (200, 200, 900, 240))]
    assert cl._infer_left_bubble_right_x(msgs, [], origin=(0, 0), img_w=1000) == pytest.approx(410)
    assert cl._infer_left_bubble_right_x(msgs, [box("长", 30, 10, 600, 30)], origin=(0, 0),
                                         img_w=1000) == pytest.approx(520)


@pytest.mark.parametrize("extra, expected", [
    ([], (50, 300, 410, 420)),
    ([item("很长的一句话 ", (30, 500, 600, 540))], (50, 300, 520, 420)),
])
def test_narrow_left_media_widen(extra, expected):
    items = [item("你好 ", (30, 200, 400, 240)), pic((60, 300, 200, 420)), *extra]
    assert cl._expand_narrow_left_media_rects(items, origin=(0, 0), img_w=1000)[1].rect == expected


def test_widening_in_screen_pixels_keeps_everything_else():
    items = [item("你好 ", (1030, 700, 1400, 740)), pic((1060, 800, 1200, 920), sender="王芳 @ 微信")]
    out = cl._expand_narrow_left_media_rects(items, origin=(1000, 500), img_w=1000)
    assert out[1].rect == (1050, 800, 1410, 920) and out[1].extras == {"sender": "王芳 @ 微信"}


@pytest.mark.parametrize("it", [
    pic((60, 300, 404, 420)), pic((60, 300, 440, 420)), pic((60, 300, 200, 420), side="right"),
    pic((60, 300, 200, 420), side=""), item("你好 ", (60, 300, 200, 420)),
])
def test_media_that_are_not_widened(it):
    items = [item("你好 ", (30, 200, 400, 240)), it]
    assert cl._expand_narrow_left_media_rects(items, origin=(0, 0), img_w=1000)[1] == it
    assert cl._expand_narrow_left_media_rects(items, origin=(0, 0), img_w=0) == items
