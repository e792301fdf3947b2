"""Too-tall pictures cut back to the thumbnail: nickname rows, text lines and message gaps below it come off."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import item
from scenes.model import ChatScene, Picture, Text
from scenes.render import render


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(key="tall_picture", origin=(100, 50), entries=(
        Picture("left", 220, 300, seed=2), Text("left", "这是刚拍的样品照片，颜色还可以吗", sender="王芳 @ 微信"),
        Text("left", "另外一张晚点发"))))


@pytest.fixture(scope="module")
def scene_boxes(scene, scene_ocr):
    rows, _ = scene_ocr(scene)
    return cl.parse_rapidocr_result(rows)


def picture(rect):
    return item("图片", rect, kind="image", class_name="Vodizu::ChatBubbleReferItemView", detector="blocks")


@pytest.mark.parametrize("swallowed", [80, 120, 160])
def test_picture_that_swallowed_the_next_sender_is_cut_above_the_nickname_row(scene, scene_boxes, swallowed):
    x1, y1, x2, y2 = scene.of_kind("image")[0].rect
    nickname_top = scene.of_kind("sender")[0].rect[1]
    (out,) = cl._trim_tall_media_bottom_gaps([picture((x1, y1, x2, y2 + swallowed))], image_bgr=scene.bgr(),
                                             origin=scene.origin, boxes=scene_boxes, img_w=scene.width)
    assert (out.rect[:3], out.extras) == ((x1, y1, x2), {"detector": "blocks"})
    assert y2 <= out.rect[3] < nickname_top


def test_without_ocr_lines_the_pixels_still_cut_the_gap(scene):
    x1, y1, x2, y2 = scene.of_kind("image")[0].rect
    first_bubble_top = scene.of_kind("message")[0].rect[1]
    (out,) = cl._trim_tall_media_bottom_gaps([picture((x1, y1, x2, y2 + 80))], image_bgr=scene.bgr(),
                                             origin=scene.origin, boxes=None, img_w=scene.width)
    assert y2 <= out.rect[3] <= first_bubble_top


def test_untouched_items(scene, scene_boxes):
    x1, y1, x2, y2 = scene.of_kind("image")[0].rect
    items = [picture((x1, y1, x2, y2)),                       # the thumbnail itself: nothing below to cut
             picture((x1, y1, x1 + 300, y1 + 300)),           # not taller than wide
             picture((x1, y1, x1 + 200, y1 + 239)),           # under 240 px
             item("很长的消息 ", (x1, y1, x2, y2 + 160))]      # not a picture or video
    assert cl._trim_tall_media_bottom_gaps(items, image_bgr=scene.bgr(), origin=scene.origin, boxes=scene_boxes,
                                           img_w=scene.width) == items
    assert cl._trim_tall_media_bottom_gaps(items, image_bgr=None, origin=scene.origin) == items


def banded(height, textured_rows, width=200, seed=1):
    image = np.full((height, width, 3), 240, np.uint8)
    image[:textured_rows] = np.random.default_rng(seed).integers(0, 256, (textured_rows, width, 3), dtype=np.uint8)
    return image


@pytest.mark.parametrize("height, textured, bottom", [
    (300, 200, 205),      # content ends at row 199; six rows of margin
    (300, 300, None),     # no gap under the content
    (300, 100, None),     # the content lies in the upper part only
    (179, 100, None),     # too low to scan
])
def test_content_bottom(height, textured, bottom):
    assert cl._find_media_content_bottom_local(banded(height, textured), 0, 0, 200, height) == bottom


def test_content_bottom_without_image_or_width():
    assert cl._find_media_content_bottom_local(None, 0, 0, 200, 300) is None
    assert cl._find_media_content_bottom_local(banded(300, 200), 0, 0, 39, 300) is None
    assert cl._find_media_content_bottom_local(banded(300, 200), -50, -10, 400, 300) == 205
