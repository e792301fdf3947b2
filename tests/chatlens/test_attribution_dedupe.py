"""Message de-duplication: which pairs are one message, and how the survivor absorbs the other."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import item, needs_binding


def dedupe(*items):
    return cl._dedupe_message_items(list(items))


def test_empty_and_single_lists():
    assert dedupe() == []
    only = item("你好")
    out = dedupe(only)
    assert out == [only] and out[0] is only


@pytest.mark.parametrize("dy, merged", [(50, True), (51, False)])
def test_same_text_within_50_px_merges_whatever_the_sides(dy, merged):
    a = item("好的 ", side="left", rect=(0, 100, 100, 120))
    b = item("好的", side="right", rect=(300, 100 + dy, 400, 120 + dy))
    assert len(dedupe(a, b)) == (1 if merged else 2)


def test_kinds_that_never_merge_and_kinds_that_do():
    pic = item("", rect=(0, 0, 200, 200), kind="image")
    inside = item("图上的字", rect=(50, 50, 100, 70))
    assert len(dedupe(pic, inside)) == 2
    other_pic = item("", rect=(0, 50, 200, 250), kind="image")
    out = dedupe(pic, other_pic)
    assert len(out) == 1 and out[0].rect == (0, 0, 200, 250)
    t1, m1 = item("10:30", side="center", rect=(0, 0, 50, 10), kind="time"), item("10:30", rect=(0, 0, 50, 10))
    assert len(dedupe(t1, m1)) == 2
    assert len(dedupe(t1, item("10:30", side="center", rect=(0, 40, 50, 50), kind="time"))) == 1


@pytest.mark.parametrize("order", [0, 1])
def test_a_file_and_its_name_fragment_merge_and_keep_the_longer_name(order):
    full = item("报告.pdf 1.2MB", rect=(0, 100, 200, 150))
    frag = item("报告.pdf", rect=(0, 180, 200, 200))
    out = dedupe(*([full, frag] if order == 0 else [frag, full]))
    assert len(out) == 1 and out[0].name == "报告.pdf 1.2MB" and out[0].rect == (0, 100, 200, 200)


def test_different_files_merge_only_as_fuzzy_readings():
    assert len(dedupe(item("a.pdf", rect=(0, 0, 100, 20)), item("b.pdf", rect=(0, 30, 100, 50)))) == 2
    out = dedupe(item("a.pdf", rect=(0, 0, 100, 20)), item("xa.pdf", rect=(0, 30, 100, 50)))
    assert len(out) == 1 and out[0].name == "a.pdf "


def test_fuzzy_readings_keep_the_better_text_with_one_blank():
    out = dedupe(item("今天下午三点开会", rect=(0, 0, 200, 20)), item("今天下午三点开会吧", rect=(0, 30, 200, 50)))
    assert out[0].name == "今天下午三点开会吧 "


def test_survivor_absorbs_in_place():
    a = item("收到", rect=(0, 0, 100, 40), sender="甲", detector="x")
    b = item("好的呀", rect=(0, 10, 120, 50), sender="乙", role="y")      # one bubble by overlap
    original_extras = a.extras
    items = [a, b]
    out = cl._dedupe_message_items(items)
    assert out == [a] and out[0] is a
    assert (a.name, a.rect) == ("好的呀", (0, 0, 120, 50))
    assert a.extras == {"sender": "乙", "detector": "x", "role": "y"} and a.extras is not original_extras
    assert original_extras == {"sender": "甲", "detector": "x"} and items[1] is b


def test_absorbing_grows_the_survivor_and_survivors_are_not_compared_again():
    first = item("一", rect=(0, 0, 100, 100))
    second = item("二", rect=(0, 40, 100, 140))        # IoU 0.43 with first
    third = item("三", rect=(0, 80, 100, 140))         # IoU 0.14 with first, 0.43 with what it grew to
    assert dedupe(first, second, third) == [first]
    a, b = item("甲乙丙", rect=(0, 0, 100, 40)), item("丁戊己", rect=(0, 60, 100, 100))
    c = item("庚辛壬", rect=(0, 5, 100, 65))            # joins a, after which a overlaps b
    assert len(dedupe(a, b, c)) == 2


@pytest.mark.parametrize("rect, area", [((10, 10, 5, 20), 0), ((0, 0, 10, 20), 200), ((5, 5, 5, 5), 0)])
def test_bbox_area(rect, area):
    assert cl._bbox_area(rect) == area


@pytest.mark.parametrize("name, key", [
    (None, ""), ("", ""), ("你好", ""), ("Q3 Plan.PPTX 2.5 MB", "q3plan.pptx"), ("Q3 Plan.PPTX", "plan.pptx"),
    ("季度 报告.docx", "报告.docx"),
])
def test_file_dedupe_key(name, key):
    assert cl._file_dedupe_key(name) == key


@needs_binding("_item_rect_iou", "the layout rules (bind_layout_support)")
@pytest.mark.parametrize("ra, rb, iou", [
    ((0, 0, 10, 10), (10, 0, 20, 10), 0.0), ((0, 0, 10, 10), (0, 0, 10, 10), 1.0), ((5, 5, 5, 5), (0, 0, 1, 1), 0.0),
])
def test_item_rect_iou(ra, rb, iou):
    assert cl._item_rect_iou(item(rect=ra), item(rect=rb)) == iou
