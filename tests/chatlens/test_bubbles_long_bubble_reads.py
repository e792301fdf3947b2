"""Bubbles read by crop OCR keep their whole text unless they are short.

The short-reply cut (a known reply before a comma, or a head of at most
eight characters) is meant for short bubbles, where a crop may have
swallowed a notice or a time line; a wide bubble read whole is a message
whose tail must stay.
"""
import cv2
import numpy as np
import pytest

from bubble_helpers import CHAT_BG_BGR, WHITE, ScriptedEngine, canvas, paint, row
from kestrix import chatlens as cl
from scenes import render
from scenes.model import ChatScene, Text

LONG = "好的，明天上午发给你"


def orphan(image, engine):
    return cl._recover_orphan_short_bubbles([], image_bgr=image, boxes=[], origin=(0, 0), img_w=image.shape[1],
                                            ocr_engine=engine)


def sweep(image, engine):
    return cl._ensure_short_bubble_items([], image_bgr=image, boxes=[], origin=(0, 0), img_w=image.shape[1],
                                         ocr_engine=engine)


PASSES = [orphan, sweep]


@pytest.fixture(scope="module")
def rendered():
    scene = ChatScene(entries=(Text("left", LONG), Text("right", "好的"), Text("left", "收到"),
                               Text("right", "可以的，周五之前给你答复")), width=560, key="long_bubble_reads")
    out = render(scene)
    return cv2.cvtColor(np.asarray(out.image), cv2.COLOR_RGB2BGR), out.truth


@pytest.mark.parametrize("read", PASSES)
def test_wide_bubbles_read_by_the_real_engine_keep_their_tail(rendered, read):
    image, truth = rendered
    got = {(it.side, it.name.strip()) for it in read(image, cl._get_crop_ocr_engine())}
    assert got == {(t.side, t.text) for t in truth}


@pytest.mark.parametrize("read", PASSES)
@pytest.mark.parametrize("rect, reading, name", [
    ((20, 100, 180, 138), LONG, LONG + " "),                     # 160 x 38: a message bubble
    ((20, 100, 180, 138), LONG + " 张三邀请李四加入了群聊", LONG + " "),  # a swallowed notice still goes
    ((20, 100, 180, 138), "10:30", None),                        # a time is no message
    ((20, 100, 74, 138), LONG, "好的 "),                          # 54 x 38: a short bubble keeps its reply
    ((20, 100, 74, 138), "收到 12:30", "收到 "),
])
def test_the_short_reply_cut_applies_to_short_bubbles_only(read, rect, reading, name):
    image = paint(canvas(300, 560, CHAT_BG_BGR), rect, WHITE)
    items = read(image, ScriptedEngine([row(reading)]))
    assert [it.name for it in items] == ([name] if name else [])
