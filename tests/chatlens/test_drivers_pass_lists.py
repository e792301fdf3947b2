"""The two ordered pass lists of the message clean-up: how they are called, and what they keep invariant."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes.model import ChatScene, Picture, Text, Time, Video, Voice
from scenes.render import render

def test_postprocess_takes_one_positional_argument_and_requires_img_w():
    with pytest.raises(TypeError):
        cl._postprocess_message_items([], 640)
    with pytest.raises(TypeError):
        cl._postprocess_message_items([])


def test_finalize_requires_boxes_origin_and_img_w():
    for missing in ("boxes", "origin", "img_w"):
        kwargs = {"boxes": None, "origin": (0, 0), "img_w": 640}
        del kwargs[missing]
        with pytest.raises(TypeError):
            cl._finalize_message_list_items([], **kwargs)
    with pytest.raises(TypeError):
        cl._finalize_message_list_items([], None, boxes=None, origin=(0, 0), img_w=640)


def test_empty_list_runs_every_step():
    assert cl._postprocess_message_items([], img_w=640) == []
    assert cl._finalize_message_list_items([], boxes=None, origin=(0, 0), img_w=640) == []
    no_rows = np.zeros((0, 640, 3), np.uint8)
    assert cl._finalize_message_list_items([], boxes=[], origin=(0, 0), img_w=640, image_bgr=no_rows) == []


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(key="pass_lists", width=640, entries=(
        Time("10:20"), Text("left", "大家早上好，今天的物流单号我发群里了", sender="王芳 @ 微信"),
        Picture("left", 180, 135, seed=7), Video("left", duration="0:15", seed=11), Voice("left", 6),
        Text("right", "收到，我会准时到"))))


@pytest.fixture(scope="module")
def scene_boxes(scene, scene_ocr):
    rows, _ = scene_ocr(scene)
    return cl.parse_rapidocr_result(rows)


def raw_items(scene, boxes, dx, dy):
    """The items a list analysis would hand over: OCR lines and the media blocks, at a screen offset."""
    def at(rect):
        x1, y1, x2, y2 = rect
        return (int(x1) + dx, int(y1) + dy, int(x2) + dx, int(y2) + dy)
    items = [item(b.text, at((b.x1, b.y1, b.x2, b.y2)), side="") for b in boxes]
    items += [item("图片", at(scene.local_rect(t)), kind="image", side="") for t in scene.of_kind("image", "video")]
    return sorted(items, key=lambda it: (it.rect[1], it.rect[0]))


def shifted(items, dx, dy):
    return [(it.name, it.kind, it.side, tuple(v - d for v, d in zip(it.rect, (dx, dy, dx, dy)))) for it in items]


@pytest.mark.parametrize("with_image", [False, True])
def test_window_position_does_not_change_the_post_processing(scene, scene_boxes, with_image):
    """The same screenshot analysed at another screen position gives the same items, moved.

    Column tests compare local x with the screenshot width, and without an image the height
    comes from the items' extent made local.
    """
    image = scene.bgr() if with_image else None
    results = []
    for dx, dy in [(0, 0), (1500, 900)]:
        out = cl._postprocess_message_items(raw_items(scene, scene_boxes, dx, dy), img_w=scene.width,
                                            boxes=scene_boxes, origin=(dx, dy), image_bgr=image)
        results.append(shifted(out, dx, dy))
    assert results[0] == results[1]


def test_window_position_does_not_change_the_finalisation(scene, scene_boxes, ocr_engine):
    results = []
    for dx, dy in [(0, 0), (1500, 900)]:
        out = cl._finalize_message_list_items(raw_items(scene, scene_boxes, dx, dy), boxes=scene_boxes,
                                              origin=(dx, dy), img_w=scene.width, image_bgr=scene.bgr(),
                                              ocr_engine=ocr_engine)
        results.append(shifted(out, dx, dy))
    assert results[0] == results[1]


def test_badge_beside_a_thumbnail_far_right_on_the_screen_is_still_a_badge():
    """A window at x 1000 puts a left badge beyond 0.78 x the screenshot width in screen pixels."""
    thumb = item("图片", (1020, 100, 1220, 250), kind="image")
    badge = item("0:15", (1180, 230, 1210, 246))
    out = cl._finalize_message_list_items([thumb, badge], boxes=None, origin=(1000, 0), img_w=640)
    assert [(it.name, it.kind) for it in out] == [("视频 0:15 ", "video")]


class Counting:
    """Wraps an engine and counts the crops it reads."""

    def __init__(self, engine):
        self.engine, self.calls = engine, 0

    def __call__(self, image):
        self.calls += 1
        return self.engine(image)


def test_finalisation_reads_each_crop_once(scene, scene_boxes, ocr_engine):
    counting = Counting(ocr_engine)
    cl._finalize_message_list_items(raw_items(scene, scene_boxes, 0, 0), boxes=scene_boxes, origin=(0, 0),
                                    img_w=scene.width, image_bgr=scene.bgr(), ocr_engine=counting)
    once = counting.calls
    again = Counting(ocr_engine)
    items = raw_items(scene, scene_boxes, 0, 0)
    cl._finalize_message_list_items(items + items, boxes=scene_boxes, origin=(0, 0), img_w=scene.width,
                                    image_bgr=scene.bgr(), ocr_engine=again)
    assert again.calls == once  # twice the items, the same crops: no crop is read a second time
