"""Quote-bar questions about items: one item, a group of items, a message's
quote block, the picture test of the quote zone and an item's OCR lines."""
import numpy as np
import pytest

from kestrix import chatlens as cl
from quote_scene import BAR, BUBBLE, box, fill, item, screen

ORIGIN = (100, 50)


def bubble_with_bar(bubble=(50, 100, 250, 220), bar_rows=(104, 200), bar_x=60):
    img = fill(screen(), bubble, BUBBLE)
    fill(img, (bar_x, bar_rows[0], bar_x + 3, bar_rows[1]), BAR)
    return img


def on_screen(rect):
    """A local rect as the screen rect of an item captured at ORIGIN."""
    x1, y1, x2, y2 = rect
    return (x1 + ORIGIN[0], y1 + ORIGIN[1], x2 + ORIGIN[0], y2 + ORIGIN[1])


@pytest.mark.parametrize("kind, found", [
    ("message", True), ("image", True), ("video", True), ("media", True),
    ("voice", False), ("time", False), ("system", False), ("sender", False), ("", False)])
def test_item_bar_only_for_message_and_picture_kinds(kind, found):
    img = bubble_with_bar()
    it = item("你好", on_screen((50, 100, 250, 220)), kind=kind)
    assert (cl._item_has_quote_vertical_bar(it, img, ORIGIN) is not None) is found


SHORT_LINE = (50, 100, 250, 116)   # 16 px: too low for the detector by itself


@pytest.mark.parametrize("name, kind, found", [
    ("店长：", "message", True),          # an author line: the grown rect shows the bar
    ("好的）：行", "message", True),       # a closing parenthesis before a colon
    ("今天天气不错", "message", False),    # no quote line: no grown rect
    ("店长：", "image", False),            # pictures get no grown rect
])
def test_short_author_line_probes_the_bubble_below(name, kind, found):
    img = bubble_with_bar()
    it = item(name, on_screen(SHORT_LINE), kind=kind)
    bar = cl._item_has_quote_vertical_bar(it, img, ORIGIN)
    assert (bar is not None) is found
    if found:
        assert bar.bar_x_local == 60


def test_tall_item_without_a_bar_gets_none_from_the_grown_rect_either():
    img = fill(screen(), (50, 100, 250, 220), BUBBLE)
    assert cl._item_has_quote_vertical_bar(item("店长：", on_screen((50, 100, 250, 160))), img, ORIGIN) is None


def test_no_screenshot_no_bar():
    it = item("店长：", on_screen((50, 100, 250, 220)))
    assert cl._item_has_quote_vertical_bar(it, None, ORIGIN) is None
    assert cl._group_has_quote_vertical_bar([it], None, ORIGIN) is None
    assert cl._group_has_quote_vertical_bar([], bubble_with_bar(), ORIGIN) is None


def test_group_finds_the_bar_over_the_union_of_its_parts():
    img = bubble_with_bar()
    parts = [item("店长：", on_screen((50, 100, 250, 112))), item("好的", on_screen((50, 150, 200, 220)))]
    assert cl._group_has_quote_vertical_bar(parts, img, ORIGIN).bar_x_local == 60


def test_group_tries_the_upper_part_of_a_tall_union():
    # over the whole 200 px union the bar covers too little of the band;
    # over the upper 130 px it covers enough
    img = bubble_with_bar(bubble=(50, 100, 250, 300), bar_rows=(112, 161))
    parts = [item("图片", on_screen((50, 100, 250, 200)), kind="voice"), item("好", on_screen((50, 200, 250, 300)))]
    assert cl._detect_quote_vertical_bar(img, (50, 100, 250, 300)) is None
    assert cl._group_has_quote_vertical_bar(parts, img, ORIGIN) is not None


def test_group_of_a_low_union_probes_48_rows_below_its_top():
    img = fill(screen(), (50, 100, 250, 160), BUBBLE)
    fill(img, (60, 104, 63, 140), BAR)   # runs on below the 15 px union, within its first 48 rows
    union_only = [item("今天天气不错", on_screen((50, 100, 250, 115)))]
    assert cl._group_has_quote_vertical_bar(union_only, img, ORIGIN) is not None


@pytest.mark.parametrize("head, found", [("店长：", True), ("今天天气不错", False)])
def test_group_text_gate_looks_at_the_first_item_only(head, found):
    # a bar too short for the 296 px union and for its upper part, long
    # enough for the first item's grown rect
    img = bubble_with_bar(bubble=(50, 100, 250, 400), bar_rows=(120, 166))
    parts = [item(head, on_screen(SHORT_LINE)), item("店长：", on_screen((50, 380, 250, 396)))]
    assert cl._detect_quote_vertical_bar(img, (50, 100, 250, 396)) is None
    assert cl._detect_quote_vertical_bar(img, (50, 100, 250, 100 + int(296 * 0.65))) is None
    assert (cl._group_has_quote_vertical_bar(parts, img, ORIGIN) is not None) is found


# -- a message's quote block ----------------------------------------------------

@pytest.mark.parametrize("item_rect, bar_rows, found", [
    ((50, 250, 250, 290), (115, 240), True),    # 40 px item, bar in the 140 px above
    ((50, 250, 250, 290), (80, 105), False),    # the bar lies further up than 140 px
    ((50, 250, 250, 322), (115, 240), False),   # 72 px: only its own rect
])
def test_quote_block_seen_above_a_low_message(item_rect, bar_rows, found):
    img = bubble_with_bar(bubble=(50, 60, 250, 330), bar_rows=bar_rows)
    assert cl._message_name_has_quote_block("好的", bgr=img, local_rect=item_rect) is found


def test_quote_block_probe_stops_at_the_screenshot_top():
    img = bubble_with_bar(bubble=(50, 0, 250, 50), bar_rows=(2, 30))
    assert cl._message_name_has_quote_block("好的", bgr=img, local_rect=(50, 30, 250, 50)) is True


@pytest.mark.parametrize("name, want", [
    ("好的 引用 项目助理 的消息 : 明天见 ", True),
    ("项目助理：明天几点开会 什么时候到", True),
    ("店长（售后）：已发货", True),
    ("项目助理（市场部）明天开会", False),
    ("你好", False),
    ("", False),
    ("3条新消息", False),
    ("项目助理：明天几点开会 " + "一" * 85, False),    # 97 characters without 引用
])
def test_quote_block_from_the_name(name, want):
    assert cl._message_name_has_quote_block(name) is want


# -- the quote zone and the item's lines ----------------------------------------

def zone_image(patch_fn):
    img = fill(screen(), (50, 100, 350, 200), BUBBLE)
    patch_fn(img[112:182, 64:348])
    return img


BAR_INFO = cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=140, score=0.9)


def test_zone_with_a_picture_edges_or_contrast():
    rng = np.random.default_rng(1)
    noisy = zone_image(lambda p: p.__setitem__(slice(None), rng.integers(0, 256, p.shape, dtype=np.uint8)))
    assert cl._quote_zone_has_image_content(noisy, (50, 100, 350, 200), BAR_INFO) is True
    flat = zone_image(lambda p: None)
    assert cl._quote_zone_has_image_content(flat, (50, 100, 350, 200), BAR_INFO) is False
    # a smooth gradient: no edges, but a wide spread of grey values
    ramp = np.linspace(90, 250, 284).astype(np.uint8)
    smooth = zone_image(lambda p: p.__setitem__(slice(None), ramp[None, :, None]))
    assert cl._quote_zone_has_image_content(smooth, (50, 100, 350, 200), BAR_INFO) is True


def test_zone_too_narrow_or_too_low_reads_no_pixels():
    rng = np.random.default_rng(2)
    img = rng.integers(0, 256, (480, 640, 3), dtype=np.uint8)
    narrow_bar = cl.QuoteBarInfo(bar_x_local=10, quote_y2_local=140, score=0.9)
    assert cl._quote_zone_has_image_content(img, (0, 100, 29, 200), narrow_bar) is False   # 13 px wide
    low = cl.QuoteBarInfo(bar_x_local=10, quote_y2_local=104, score=0.9)
    assert cl._quote_zone_has_image_content(img, (0, 100, 300, 110), low) is False
    assert cl._quote_zone_has_image_content(None, (0, 100, 300, 200), BAR_INFO) is False


def test_boxes_on_an_item_touch_its_grown_rect_and_come_in_reading_order():
    it = item("x", on_screen((100, 100, 300, 150)))
    boxes = [
        box("right", 200, 120, 260, 130), box("left", 110, 120, 190, 130),
        box("touch-left", 60, 100, 94, 110), box("off-left", 60, 100, 93.5, 110),
        box("below", 110, 154, 190, 170), box("too-low", 110, 154.5, 190, 170),
        box("first", 110, 90, 190, 96),
    ]
    got = [b.text for b in cl._boxes_in_item_rect(boxes, it, ORIGIN)]
    assert got == ["first", "touch-left", "left", "right", "below"]
    assert [b.text for b in cl._boxes_in_item_rect(boxes, it, ORIGIN, y_slack=0)] == ["touch-left", "left", "right"]
    assert cl._boxes_in_item_rect(None, it, ORIGIN) == [] and cl._boxes_in_item_rect([], it, ORIGIN) == []


def test_boxes_with_equal_tops_and_lefts_keep_their_input_order():
    it = item("x", on_screen((100, 100, 300, 150)))
    boxes = [box("b", 110, 120, 190, 130), box("a", 110, 120, 150, 130)]
    assert [b.text for b in cl._boxes_in_item_rect(boxes, it, ORIGIN)] == ["b", "a"]
