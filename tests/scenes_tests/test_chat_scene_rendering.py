"""The chat scene maker: layout, truth and the pixels it draws."""
from __future__ import annotations

from dataclasses import replace

import numpy as np
import pytest
from PIL import Image

from scene_pixels import (crop, dominant_colour, is_enterprise_orange, is_neutral, is_sent_blue, is_sent_green,
                    is_white_bubble, local, median_colour, summed_difference)
from scenes import (ChatScene, File, Notice, Picture, Quote, Text, Time, Video, Voice,
                    library_names, library_scene, render, render_demo_scene)
from scenes import style

CHAT_SCENES = [n for n in library_names() if isinstance(library_scene(n), ChatScene)]


@pytest.fixture(scope="module")
def rendered():
    return {name: render(library_scene(name)) for name in library_names()}


@pytest.mark.parametrize("name", library_names())
def test_truth_rects_lie_inside_the_image(rendered, name):
    scene = rendered[name]
    assert scene.truth
    for item in scene.truth:
        x1, y1, x2, y2 = local(scene, item)
        assert 0 <= x1 < x2 <= scene.width and 0 <= y1 < y2 <= scene.height, item


@pytest.mark.parametrize("name", library_names())
def test_rendering_is_deterministic(rendered, name):
    again = render(library_scene(name))
    assert again.digest() == rendered[name].digest()
    assert again.truth == rendered[name].truth


def test_origin_shifts_truth_to_screen_pixels_and_leaves_pixels_alone(rendered):
    moved = render(replace(library_scene("group"), origin=(100, 50)))
    plain = rendered["group"]
    assert moved.digest() == plain.digest()
    for a, b in zip(plain.truth, moved.truth):
        assert b.rect == (a.rect[0] + 100, a.rect[1] + 50, a.rect[2] + 100, a.rect[3] + 50)


@pytest.mark.parametrize("name", CHAT_SCENES)
def test_chat_background_is_the_clients_grey(rendered, name):
    rgb = rendered[name].rgb()
    assert dominant_colour(rgb) == style.CHAT_BG
    h, w = rgb.shape[:2]
    for y, x in ((2, 2), (2, w - 3), (h - 3, 2), (h // 2, 2), (h // 2, w - 3)):
        assert tuple(rgb[y, x]) == style.CHAT_BG


@pytest.mark.parametrize("name", CHAT_SCENES)
def test_bubbles_carry_the_colour_of_their_side(rendered, name):
    scene = rendered[name]
    theme = library_scene(name).theme
    for item in scene.of_kind("message", "voice"):
        if "file_name" in item.extras:
            continue
        colour = median_colour(crop(scene, local(scene, item)))
        if item.side == "left":
            assert is_white_bubble(colour, style.CHAT_BG), item
        elif theme == "wecom":
            assert is_sent_blue(colour), item
        else:
            assert is_sent_green(colour), item


@pytest.mark.parametrize("colour, rule", [
    (style.OWN_GREEN_BUBBLE, is_sent_green),
    (style.OWN_BLUE_BUBBLE, is_sent_blue),
    (style.RECEIVED_BUBBLE, lambda c: is_white_bubble(c, style.CHAT_BG)),
    (style.RECEIVED_BUBBLE, lambda c: 7 < summed_difference(c, style.CHAT_BG) <= 90),
    (style.ENTERPRISE_SUFFIX_TEXT, is_enterprise_orange),
    (style.EXTERNAL_SUFFIX_TEXT, lambda c: not is_enterprise_orange(c) and not is_neutral(c, 37)),
    (style.BODY_TEXT, lambda c: is_neutral(c, 37) and sum(c) < 620),
    (style.CHAT_BG, lambda c: max(c) < 238 and not is_sent_green(c)),
])
def test_palette_meets_the_analysers_colour_rules(colour, rule):
    assert rule(colour)


def test_pictures_are_textured_and_not_bubble_coloured(rendered):
    scene = rendered["media"]
    for item in scene.of_kind("image", "video"):
        pixels = crop(scene, local(scene, item))
        mean = tuple(int(v) for v in pixels.reshape(-1, 3).mean(axis=0))
        assert pixels.std() >= 26.0, item
        assert not is_sent_green(mean) and not is_sent_blue(mean)


def test_video_shows_a_play_mark_brighter_on_its_right_and_a_duration_badge(rendered):
    scene = rendered["media"]
    (video,) = scene.of_kind("video")
    x1, y1, x2, y2 = local(scene, video)
    cx, cy = (x1 + x2) // 2, (y1 + y2) // 2
    r = int(min(x2 - x1, y2 - y1) * style.PLAY_RADIUS_RATIO)
    grey = crop(scene, (cx - r, cy - r, cx + r, cy + r)).mean(axis=2)
    yy, xx = np.mgrid[-r:r, -r:r]
    disk = xx ** 2 + yy ** 2 <= (0.75 * r) ** 2
    assert grey[disk & (xx > 1)].mean() - grey[disk & (xx < -1)].mean() > 5.0
    ring = crop(scene, (cx + r - 1, cy - 1, cx + r + 1, cy + 1))
    assert ring.min() >= 200, "white ring at the disk's edge"
    corner = crop(scene, (x2 - 30, y2 - 20, x2 - 6, y2 - 6))
    assert (corner.min(axis=2) > 200).any() and corner.mean() < 150, "light digits on a dark badge"
    assert video.text == "视频 0:15"


def test_quote_bubble_has_a_thin_neutral_bar_beside_the_quoted_block(rendered):
    scene = rendered["media"]
    (quote,) = [t for t in scene.truth if t.extras.get("quote")]
    x1, y1, x2, y2 = local(scene, quote)
    bar_x = quote.extras["quote_bar_x"] - scene.origin[0]
    bottom = quote.extras["quote_bottom"] - scene.origin[1]
    bar = crop(scene, (bar_x, y1 + style.BUBBLE_PAD_Y, bar_x + style.QUOTE_BAR_WIDTH, bottom))
    panel = median_colour(crop(scene, (x1 + (x2 - x1) // 2, y1 + 6, x2 - 6, y1 + 12)))
    colours = {tuple(p) for p in bar.reshape(-1, 3)}
    assert len(colours) == 1
    (colour,) = colours
    assert is_neutral(colour) and 15 <= summed_difference(colour, panel) <= 110
    assert all(c <= k + 2 for c, k in zip(colour, panel)), "the bar is never lighter than the panel"
    assert (bottom - y1) / (y2 - y1) > 0.5, "the quoted block fills the bubble's upper part"
    assert quote.text == "价格没问题，明天下单 引用 王芳 的消息 : 这是最新的报价单，请确认"


def test_nickname_rows_head_each_run_of_one_senders_messages(rendered):
    scene = rendered["group"]
    senders = [t.sender for t in scene.of_kind("sender")]
    assert senders == ["王芳 @ 微信", "李强 @ 星河科技有限公司", "陈静 @ 微信",
                       "赵磊 @ 华远贸易有限公司"]
    current = ""
    for item in scene.truth:
        if item.kind == "sender":
            current = item.sender
            assert item.side == "left"
        elif item.kind == "message":
            assert item.sender == (current if item.side == "left" else "")
        if item.kind in ("time", "system") or item.side == "right":
            current = ""


@pytest.mark.parametrize("sender, orange", [("李强 @ 星河科技有限公司", True), ("王芳 @ 微信", False)])
def test_only_an_enterprise_suffix_is_drawn_orange(rendered, sender, orange):
    scene = rendered["group"]
    row = next(t for t in scene.of_kind("sender") if t.sender == sender)
    x1, y1, x2, y2 = local(scene, row)
    pixels = crop(scene, (x1, y1, x2, y2)).reshape(-1, 3)
    orange_share = float(np.mean([is_enterprise_orange(p) for p in pixels]))
    assert (orange_share > 0.05) == orange


def test_file_card_is_a_light_wide_bar_with_a_busy_icon(rendered):
    scene = rendered["media"]
    (card,) = [t for t in scene.truth if "file_name" in t.extras]
    x1, y1, x2, y2 = local(scene, card)
    w, h = x2 - x1, y2 - y1
    assert w >= 80 and 28 <= h <= 120 and w / h >= 1.8 and w <= 0.72 * scene.width
    assert 10 < summed_difference(median_colour(crop(scene, card_rect := (x1, y1, x2, y2))),
                                  style.CHAT_BG) <= 100, card_rect
    icon = crop(scene, (x1 + int(w * 0.62), y1, x2, y2))
    assert icon.std() > 30 and icon.shape[0] * icon.shape[1] > 500
    assert card.text == "报价单2024.xlsx 25.6K"


def test_long_text_wraps_inside_the_bubble_column():
    text = "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，谢谢 " * 2
    scene = render(ChatScene(entries=[Text("left", text)], width=480))
    (item,) = scene.truth
    lines = item.extras["lines"]
    x1, y1, x2, y2 = local(scene, item)
    assert len(lines) >= 3
    assert x2 - x1 <= min(480 * style.BUBBLE_MAX_WIDTH_RATIO, style.BUBBLE_MAX_WIDTH)
    assert y2 - y1 == len(lines) * style.BODY_LINE_HEIGHT + 2 * style.BUBBLE_PAD_Y
    assert "".join("".join(lines).split()) == "".join(text.split())


def test_latin_words_wrap_at_blanks():
    text = "please send the updated quotation before friday afternoon thanks"
    (item,) = render(ChatScene(entries=[Text("right", text)], width=300)).truth
    lines = item.extras["lines"]
    assert len(lines) >= 2
    assert " ".join(lines).split() == text.split()


def test_columns_hug_the_edges_and_centre_rows_sit_in_the_middle(rendered):
    scene = rendered["group"]
    w = scene.width
    for item in scene.truth:
        x1, _, x2, _ = local(scene, item)
        if item.side == "left":
            assert x1 <= max(0.05 * w, 28.0)
        elif item.side == "right":
            assert x2 >= 0.87 * w
        else:
            assert abs((x1 + x2) / 2 - w / 2) <= 2


def test_bottom_anchor_keeps_the_last_reply_at_the_bottom(rendered):
    scene = rendered["short_replies"]
    last = scene.truth[-1]
    assert last.text == "OK" and last.side == "right"
    assert scene.height - local(scene, last)[3] == style.BOTTOM_PADDING
    assert [t.text for t in scene.of_kind("message")[-3:]] == ["好", "嗯", "OK"]


@pytest.mark.parametrize("make, error", [
    (lambda: Text("middle", "x"), ValueError),
    (lambda: Text("right", "x", sender="王芳 @ 微信"), ValueError),
    (lambda: Text("left", "   "), ValueError),
    (lambda: Picture("left", 0, 10), ValueError),
    (lambda: Voice("left", 0), ValueError),
    (lambda: Quote("left", "好", "", "原文"), ValueError),
    (lambda: ChatScene(entries=[Text("left", "x")], width=100), ValueError),
    (lambda: ChatScene(entries=[Text("left", "x")], theme="dark"), ValueError),
    (lambda: ChatScene(entries=["x"]), TypeError),
    (lambda: render(ChatScene(entries=[Text("left", "x")] * 20, height=200)), ValueError),
    (lambda: render(ChatScene(entries=[File("left", "名字很长" * 10 + ".pdf", "1M")])), ValueError),
])
def test_bad_descriptions_are_refused_with_a_clear_error(make, error):
    with pytest.raises(error):
        make()


def test_every_entry_kind_gives_one_truth_item_in_order():
    entries = [Time("14:05"), Notice("张三 撤回了一条消息"), Text("left", "你好"),
               Quote("right", "好的", "张三", "明天见"), Picture("left"), Video("right"),
               Voice("left", 3), File("right", "a.pdf", "1.2M")]
    kinds = [(t.kind, t.side) for t in render(ChatScene(entries=entries)).truth]
    assert kinds == [("time", ""), ("system", "center"), ("message", "left"),
                     ("message", "right"), ("image", "left"), ("video", "right"),
                     ("voice", "left"), ("message", "right")]


def test_save_writes_a_png_that_reads_back_identical(rendered, tmp_path):
    scene = rendered["media"]
    path = scene.save(tmp_path)
    assert path == tmp_path / "media.png"
    with Image.open(path) as back:
        assert back.size == scene.image.size
        assert np.array_equal(np.asarray(back.convert("RGB")), scene.rgb())


def test_bgr_array_is_the_rgb_array_reversed(rendered):
    scene = rendered["wecom"]
    bgr = scene.bgr()
    assert bgr.dtype == np.uint8 and bgr.shape == (scene.height, scene.width, 3)
    assert bgr.flags["C_CONTIGUOUS"]
    assert np.array_equal(bgr[:, :, ::-1], scene.rgb())


def test_demo_scene_gives_an_image_and_its_truth():
    image, truth = render_demo_scene()
    assert image.mode == "RGB"
    kinds = {t.kind for t in truth}
    assert {"time", "sender", "message", "image", "system"} <= kinds
