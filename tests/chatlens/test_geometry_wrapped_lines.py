"""Wrapped lines of one bubble merged; the pair merge; the line merge gap."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Text, render

W = 640
LINE1 = "我们这次的新品一共有十二个颜色每个颜色"
LINE2 = "都有三个尺码面料是纯棉的"


def line(name, x1, y1, x2, y2, **kw):
    return item(name, (x1, y1, x2, y2), **kw)


def merge(items, **kw):
    return cl._merge_wrapped_message_items(items, img_w=W, **kw)


# --- the pass ------------------------------------------------------------------
def test_short_lists_come_back_themselves():
    for items in ([], [line("a", 0, 0, 10, 10)]):
        assert merge(items) is items


def test_three_lines_of_one_bubble_become_one_item():
    items = [line(LINE1, 70, 100, 400, 120), line(LINE2, 70, 126, 300, 146), line("大家都说好看", 70, 152, 200, 172)]
    out = merge(items)
    assert len(out) == 1 and out[0].rect == (70, 100, 400, 172)
    assert out[0].name.startswith(LINE1) and out[0].name.endswith("好看 ")


def test_a_time_row_stops_the_merge():
    items = [line(LINE1, 70, 100, 400, 120), line("12:30", 280, 124, 340, 136, kind="time"),
             line(LINE2, 70, 140, 300, 160)]
    assert merge(items) == items


@pytest.mark.parametrize("top, merged", [(148, True), (149, False)])
def test_the_line_gap_limit(top, merged):
    items = [line(LINE1, 70, 100, 400, 120), line(LINE2, 70, top, 300, top + 20)]
    assert (len(merge(items)) == 1) is merged


@pytest.mark.parametrize("top, merged", [(96, True), (95, False)])
def test_a_lower_item_may_start_4_px_higher(top, merged):
    prev, cur = line(LINE1, 70, 100, 400, 120), line(LINE2, 70, top, 300, top + 20)
    assert cl._should_merge_wrapped_message(prev, cur, img_w=W) is merged


def test_a_nickname_line_never_merges():
    items = [line("小明 @ 微信", 70, 80, 200, 96), line(LINE1, 70, 100, 400, 120)]
    assert merge(items) == items


def test_a_file_name_and_its_size_merge():
    out = merge([line("report.pdf", 70, 100, 250, 120), line("1.2MB", 70, 124, 130, 140)])
    assert [(it.name, it.kind) for it in out] == [("report.pdf 1.2MB ", "media")]


# --- column test ---------------------------------------------------------------
@pytest.mark.parametrize("prev_x, cur_x, same", [
    ((0, 100), (78, 178), True),         # overlap 22 % of the narrower
    ((0, 100), (79, 179), False),        # 21 %, centres 79 apart
    ((100, 110), (148, 158), False),     # centres exactly 48 apart
    ((100, 110), (147, 157), True),
])
def test_same_bubble_column_limits(prev_x, cur_x, same):
    prev = line("a", prev_x[0], 0, prev_x[1], 10, side="left")
    cur = line("b", cur_x[0], 20, cur_x[1], 30, side="right")
    if same and prev_x == (100, 110):
        cur = line("b", cur_x[0], 20, cur_x[1], 30, side="left")
    assert cl._same_bubble_column(prev, cur, img_w=W) is same


def test_the_column_test_compares_local_x():
    """A capture far right on the desktop: screen x all lie right of the middle."""
    ox = 1000
    prev = line("a", ox + 280, 0, ox + 320, 10, side="")
    cur = line("b", ox + 330, 20, ox + 362, 30, side="")
    assert cl._same_bubble_column(prev, cur, img_w=W, origin=(ox, 0)) is False
    assert cl._same_bubble_column(prev, cur, img_w=W) is True  # the same rects taken as local


def test_the_merge_pass_hands_the_origin_down():
    ox = 1000
    prev = line(LINE1, ox + 280, 100, ox + 320, 120, side="")
    cur = line(LINE2, ox + 330, 124, ox + 362, 144, side="")
    assert len(merge([prev, cur], origin=(ox, 0))) == 2
    assert len(merge([prev, cur])) == 1


@pytest.mark.parametrize("prev, cur, wrapped", [
    ("report.pdf", "1.2MB", True), ("report.pdf", "第二行", False), ("季度报告最终", ".xlsx 29KB", True),
    ("季度报告", "29KB", True), ("季度 报告", "29KB", False), ("a very long name", "29KB", True),
    ("", "29KB", False), (None, "1.2MB", False),
])
def test_looks_like_wrapped_filename(prev, cur, wrapped):
    assert cl._looks_like_wrapped_filename(prev, cur) is wrapped


def test_a_long_wrapped_message_read_line_by_line_merges(scene_ocr):
    text = ("我们这次的新品一共有十二个颜色，每个颜色都有三个尺码，面料是纯棉的，"
            "洗了不会缩水也不会掉色，欢迎大家下单选购，周末还有满减活动。")
    scene = ChatScene((Text("left", "在吗"), Text("right", text), Text("left", "好的")), width=W, origin=(700, 80))
    rendered = render(scene)
    truth = rendered.of_kind("message")[1]
    assert len(truth.extras["lines"]) >= 3
    ox, oy = scene.origin
    lines = [line(b.text + " ", int(b.x1) + ox, int(b.y1) + oy, int(b.x2) + ox, int(b.y2) + oy, side="right")
             for b in cl.parse_rapidocr_result(scene_ocr.rows(rendered))
             if truth.rect[1] <= b.cy + oy <= truth.rect[3]]
    assert len(lines) >= 3
    out = merge(lines, origin=scene.origin)
    assert len(out) == 1
    merged = out[0].name.replace(" ", "")
    assert merged.startswith(truth.extras["lines"][0][:6]) and merged.rstrip().endswith("活动。")


# --- pair merge ----------------------------------------------------------------
def test_pair_merge_fields():
    prev = item("好的", (10, 100, 200, 130), side="", class_name="Vodizu::ChatItemView", kind="", aid="",
                sender="甲 @ 微信")
    cur = item("好的", (12, 134, 150, 160), side="left", class_name="Vodizu::ChatBubbleItemView", kind="",
               aid="a2", sender="乙 @ 微信", detector="d")
    m = cl._merge_message_pair(prev, cur)
    assert (m.name, m.side, m.class_name, m.kind, m.aid, m.rect) == (
        "好的 ", "left", "Vodizu::ChatBubbleItemView", "message", "a2", (10, 100, 200, 160))
    assert m.extras == {"sender": "乙 @ 微信", "detector": "d"}
    assert prev.extras == {"sender": "甲 @ 微信"} and m.selected is False


@pytest.mark.parametrize("a, b, name", [
    ("今天天气很好我们出去玩吧", "出去玩吧", "今天天气很好我们出去玩吧 "),
    ("", "", ""),
    ("a", "b", "a b "),
])
def test_pair_merge_texts(a, b, name):
    assert cl._merge_message_pair(item(a), item(b)).name == name


@pytest.mark.parametrize("c1, c2, side1, side2, cls, side", [
    ("Vodizu::ChatBubbleReferItemView", "Vodizu::ChatTextItemView", "center", "center",
     "Vodizu::ChatBubbleReferItemView", ""),
    ("Vodizu::ChatItemView", "Vodizu::ChatTextItemView", "right", "left", "Vodizu::ChatTextItemView", "right"),
])
def test_pair_merge_class_and_side(c1, c2, side1, side2, cls, side):
    m = cl._merge_message_pair(item("a", class_name=c1, side=side1), item("b", class_name=c2, side=side2))
    assert (m.class_name, m.side) == (cls, side)


def test_pair_merge_of_file_pieces_is_a_file_name():
    m = cl._merge_message_pair(item("季度报告.pdf", kind=""), item("1.2MB", kind=""))
    assert (m.name, m.kind) == ("季度报告.pdf 1.2MB ", "media")


# --- merge gap -----------------------------------------------------------------
def heights(*hs):
    return [box("x", 0, 0, 10, h) for h in hs]


@pytest.mark.parametrize("boxes, args, gap", [
    (None, (), 28.0), ([], (14.0,), 14.0), (heights(3, 4), (), 28.0), (heights(20), (), 31.0),
    (heights(10, 12, 14, 30), (), 28.0), (heights(10, 12, 14, 30), (14.0,), pytest.approx(21.7)),
    (heights(16, 18, 20, 22), (), 31.0), (heights(4.5), (5.0,), pytest.approx(6.975)),
])
def test_estimate_merge_gap(boxes, args, gap):
    assert cl._estimate_merge_gap(boxes, *args) == gap
    if args:
        assert cl._estimate_merge_gap(boxes, fallback=args[0]) == gap
