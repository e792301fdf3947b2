"""Message content and OCR coverage: what recovery may add, and what is already there."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Text, render


@pytest.mark.parametrize("text, content", [
    ("", False), ("   ", False), (None, False), ("好", True), ("ok", True), ("OK", True), ("收到", True),
    ("10:30", False), ("昨天 18:05", False), ("星期三", False), ("小明 @ 微信", False),
    ("张三 撤回了一条消息", False), ("你好，这个还有货吗", True),
    ("邀请你来我们公司看看呀啊", False),         # 12 characters with 邀请 and 公司
    ("邀请你来我们公司看看呀", True),             # 11 characters: no invitation notice
])
def test_content_without_pixels(text, content):
    assert cl._looks_like_message_content(text) is content


@pytest.fixture(scope="module")
def bubble_scene():
    rendered = render(ChatScene((Text("left", "10:30"), Text("left", "小明 @ 微信"),
                                 Text("left", "这是一段九个字的消息")), width=640))
    return rendered


def local_rect(rendered, index):
    t = rendered.of_kind("message")[index]
    x1, y1, x2, y2 = rendered.local_rect(t)
    return (x1 + 6, y1 + 6, x2 - 6, y2 - 6)


def test_a_short_text_on_a_bubble_body_counts(bubble_scene):
    rect = local_rect(bubble_scene, 0)
    assert cl._looks_like_message_content("10:30", bgr=bubble_scene.bgr(), rect=rect) is True
    assert cl._looks_like_message_content("10:30", bgr=bubble_scene.bgr(), rect=(600, 5, 630, 25)) is False


def test_a_nickname_never_counts_even_on_a_bubble(bubble_scene):
    assert cl._looks_like_message_content("小明 @ 微信", bgr=bubble_scene.bgr(), rect=local_rect(bubble_scene, 1)) is False


def test_nine_characters_go_on_to_the_time_and_notice_rules(bubble_scene):
    rect = local_rect(bubble_scene, 2)
    assert cl._looks_like_message_content("张三 撤回了一条消息", bgr=bubble_scene.bgr(), rect=rect) is False
    assert cl._looks_like_message_content("撤回了一条消息", bgr=bubble_scene.bgr(), rect=rect) is True


def test_pixel_rule_needs_both_image_and_rect():
    image = np.full((100, 100, 3), 255, np.uint8)
    assert cl._looks_like_message_content("10:30", bgr=image) is False
    assert cl._looks_like_message_content("10:30", rect=(0, 0, 50, 50)) is False


# --- coverage ------------------------------------------------------------------
LINE = [box("你好呀", 10, 100, 80, 120)]  # centre y 110 local, 160 on screen with origin y 50


@pytest.mark.parametrize("joined, name, covered", [
    ("", "随便", True),
    ("好的", "好 的", True),
    ("好的", "好的呀呀", True),
    ("好", "你好", True),
    ("你好呀", "你好呀朋友们", True),
    ("你好呀朋友们", "你好呀", True),
    ("今天的价格是多少呢", "今天的价格是多少", True),
    ("你好呀", "再见", False),
    # a quote bubble's raw lines are covered by its quote-reply item
    ("我： 这是我们这边的样品 颜色再深一点会更好", "颜色再深一点会更好 引用 我 的消息 : 这是我们这边的样品", True),
    ("王芳: 样品 可以", "可以 引用 王芳 的消息 : 样品", True),
    ("我： 这是我们这边的样品 另一句话说完了", "颜色再深一点会更好 引用 我 的消息 : 这是我们这边的样品", False),
])
def test_coverage_by_text(joined, name, covered):
    items = [item(name, (0, 150, 100, 170))]
    assert cl._ocr_cluster_covered_by_items(LINE, joined, items, (0, 50)) is covered


@pytest.mark.parametrize("h, covered", [(20, False), (30, True)])
def test_coverage_window_grows_with_the_item(h, covered):
    cy = 160 - 45
    items = [item("你好呀", (0, cy - h // 2, 100, cy + h // 2))]
    assert cl._ocr_cluster_covered_by_items(LINE, "你好呀", items, (0, 50)) is covered


@pytest.mark.parametrize("kind", ["time", "sender", "image", "video", "system"])
def test_rows_and_pictures_never_cover(kind):
    items = [item("你好呀", (0, 150, 100, 170), kind=kind)]
    assert cl._ocr_cluster_covered_by_items(LINE, "你好呀", items, (0, 50)) is False


def test_y_slack_defaults_to_28_and_can_be_given():
    items = [item("你好呀", (0, 188, 100, 192))]  # 30 px below, 4 px high
    assert cl._ocr_cluster_covered_by_items(LINE, "你好呀", items, (0, 50)) is False
    assert cl._ocr_cluster_covered_by_items(LINE, "你好呀", items, (0, 50), y_slack=30) is True


def test_an_empty_cluster_is_a_clear_error():
    with pytest.raises(ValueError, match="OcrBox"):
        cl._ocr_cluster_covered_by_items([], "好", [], (0, 0))
