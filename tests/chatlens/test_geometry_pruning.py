"""Absurd, oversized and phantom items; a genuine long message survives."""
import pytest

import kestrix.chatlens as cl
from chat_items import item
from scenes import ChatScene, Text, render

LONG_TEXT = ("我们这次的新品一共有十二个颜色，每个颜色都有三个尺码，面料是纯棉的，"
             "洗了不会缩水也不会掉色。") * 10


def tall(name, h, *, kind="message", side="left", class_name="Vodizu::ChatTextItemView", w=200):
    return item(name, (10, 10, 10 + w, 10 + h), kind=kind, side=side, class_name=class_name)


def kept(out, items):
    return [items.index(it) for it in out]


@pytest.mark.parametrize("it, survives", [
    (tall("文字", 300), True),                       # a real text message: picture cap 720
    (tall("文字", 721), False),
    (tall("", 300), False),                          # no name: message cap 280
    (tall("[未知消息]", 281), False),
    (tall("图片", 281, kind="message"), False),
    (tall("W", 300), False),                         # noise
    (tall("12:30", 300, kind="time"), False),
    (tall("文字", 280, kind="system"), True),
    (tall("图片", 700, kind="image"), True),
    (tall("图片", 730, kind="image"), False),
    (tall("", 700, kind="media"), True),
    (tall("文字", 0), False),
    (tall("文字", 30, w=0), False),
])
def test_absurd_rects_at_img_h_800(it, survives):
    assert (cl._prune_absurd_item_rects([it], img_h=800) == [it]) is survives


def test_caps_follow_the_image_height():
    items = [tall("", 561), tall("", 560), tall("图片", 1800, kind="image"), tall("图片", 1801, kind="image")]
    assert kept(cl._prune_absurd_item_rects(items, img_h=2000), items) == [1, 2]


@pytest.mark.parametrize("it, survives", [
    (tall("文字", 400, side="right"), True),
    (tall("文字", 400), False),
    (tall("文字", 180), True),
    (tall("W", 400, class_name="Vodizu::ChatItemView"), False),
    (tall("文字", 400, class_name="Vodizu::ChatItemView"), True),
    (tall("图片", 400, kind="image"), True),
])
def test_oversized_text(it, survives):
    assert (cl._prune_oversized_text_items([it]) == [it]) is survives


@pytest.mark.parametrize("it, survives", [
    (tall("视频 0:15", 900, kind="video"), False),
    (tall("视频 0:15 下载", 900, kind="video"), True),
    (tall("1:02", 900, kind="video"), False),
    (tall(" 图片 ", 900, kind="image"), False),
    (tall("[图片]", 900, kind="image"), False),
    (tall("风景", 900, kind="image"), True),
    (tall("图片", 720, kind="image"), True),
    (tall("", 900, kind="media"), True),
])
def test_phantom_media(it, survives):
    assert (cl._prune_phantom_media_items([it], img_h=800) == [it]) is survives


@pytest.mark.parametrize("name, phantom", [
    ("视频 3:07", True), (" 视频  10:00 ", True), ("视频3:07", False), ("视频 100:00", False),
    ("视频 3:07 下载", False), (None, False),
])
def test_phantom_duration_video(name, phantom):
    assert cl._is_phantom_duration_video(name) is phantom


def test_empty_lists_give_empty_lists():
    assert cl._prune_absurd_item_rects([], img_h=800) == []
    assert cl._prune_oversized_text_items([]) == []
    assert cl._prune_phantom_media_items([], img_h=800) == []


def test_a_long_own_message_is_not_pruned_as_absurd():
    rendered = render(ChatScene((Text("left", "在吗"), Text("right", LONG_TEXT), Text("left", "好的")),
                                width=420, origin=(0, 40)))
    bubble = rendered.of_kind("message")[1]
    assert bubble.rect[3] - bubble.rect[1] > cl._max_message_blob_height(rendered.height)
    items = [item(t.text + " ", t.rect, side=t.side) for t in rendered.of_kind("message")]
    out = cl._prune_absurd_item_rects(items, img_h=rendered.height)
    assert out == items and all(a is b for a, b in zip(out, items))
