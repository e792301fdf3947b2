"""Filling short bubbles that whole-image OCR missed, within the crop OCR
budget; a scripted engine counts every crop read."""
import pytest

from bubble_helpers import ScriptedEngine, box, canvas, item, paint, row
from kestrix import chatlens as cl

BLUE = (240, 200, 180)


def bubbles(img, rects):
    for r in rects:
        paint(img, r, BLUE)
    return img


def fill(items, img, engine, boxes=(), origin=(0, 0), covered=None, **kw):
    covered = [] if covered is None else covered
    used = []
    cl._fill_short_text_bubbles(items, image_bgr=img, boxes=list(boxes), origin=origin,
                                img_w=640 if img is None else img.shape[1], covered_rects=covered,
                                used_box_ids=set(), mark_used=used.append, ocr_engine=engine, **kw)
    return covered, used


def grid(n, size=30, top=100):
    """n separate bubbles in rows of five."""
    return [(20 + 110 * (i % 5), top + 60 * (i // 5), 20 + 110 * (i % 5) + size, top + 60 * (i // 5) + size)
            for i in range(n)]


def test_without_an_image_nothing_happens():
    items, covered = [item("图片", kind="image")], [(1, 2, 3, 4)]
    eng = ScriptedEngine([row("好")])
    _, used = fill(items, None, eng, covered=covered)
    assert (len(items), covered, used, eng.calls) == (1, [(1, 2, 3, 4)], [], 0)


@pytest.mark.parametrize("height, max_crop_ocr, runs", [(1000, 10, 12), (800, 10, 10), (1000, 14, 14), (79, 0, 0)])
def test_crop_budget_counts_every_run_even_when_it_reads_nothing_useful(height, max_crop_ocr, runs):
    img = bubbles(canvas(height, 640), grid(15, size=30, top=10) if height > 100 else [(20, 20, 50, 50)])
    eng = ScriptedEngine([row("12:30")])
    items = []
    covered, used = fill(items, img, eng, max_crop_ocr=max_crop_ocr)
    assert eng.calls == runs
    assert (items, covered, used) == ([], [], [])


def test_bubbles_without_ocr_text_are_read_smallest_first():
    img = bubbles(canvas(600, 640), [(20, 100, 60, 140), (20, 300, 40, 320), (20, 200, 50, 230)])
    eng = ScriptedEngine([row("12:30")])
    fill([], img, eng)
    assert [im.shape[0] for im in eng.images] == [90, 105, 140]


@pytest.mark.parametrize("reading", ["12:30", "昨天 12:30", "星期三 9:05", "123 @ 微信", ""])
def test_times_and_digit_nicknames_add_nothing(reading):
    img = bubbles(canvas(600, 640), [(20, 100, 50, 130)])
    items = []
    covered, used = fill(items, img, ScriptedEngine([row(reading)] if reading else []))
    assert (items, covered, used) == ([], [], [])


def test_placeholder_item_is_rewritten_in_place_with_the_reading():
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130)])
    pic = item("图片", kind="image", side="left", rect=(108, 118, 140, 150), aid="pic", extras={"count": 2},
               class_name="Vodizu::ChatImageItemView")
    inside = box("12", 101, 110, 113, 120)   # a count badge: not the bubble's own text
    items = [pic]
    covered, used = fill(items, img, ScriptedEngine([row("好")]), boxes=[inside], origin=(10, 20))
    assert items == [pic] and items[0] is pic
    assert (pic.name, pic.kind, pic.class_name, pic.rect) == ("好 ", "message", "Vodizu::ChatTextItemView",
                                                              (110, 120, 140, 150))
    assert (pic.side, pic.aid, pic.extras) == ("left", "pic", {"count": 2})
    assert covered == [(100, 100, 130, 130)]
    assert len(used) == 1 and len(used[0]) == 1 and used[0][0] is inside


@pytest.mark.parametrize("name, rewritten", [("3", True), ("好", False)])
def test_video_named_by_a_stray_badge_number_takes_the_reading(name, rewritten):
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130)])
    video = item(name, kind="video", rect=(100, 100, 130, 130))
    items = [video]
    covered, used = fill(items, img, ScriptedEngine([row("好")]))
    assert len(items) == 1 and items[0] is video
    assert (video.name, video.kind) == (("好 ", "message") if rewritten else ("好", "video"))
    assert covered == [(100, 100, 130, 130)] and used == [[]]


def test_notice_close_enough_settles_the_bubble_unchanged():
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130)])
    notice = item("欢迎新同事", kind="system", side="center", rect=(100, 100, 130, 130 + 20))  # IoU 0.6
    items = [notice]
    covered, _ = fill(items, img, ScriptedEngine([row("好")]))
    assert items == [notice] and notice.name == "欢迎新同事"
    assert covered == [(100, 100, 130, 130)]


@pytest.mark.parametrize("covered_rect, skipped", [
    ((100, 100, 130, 200), True),    # IoU 900 / 3000: exactly 0.3
    ((100, 100, 130, 201), False),   # 900 / 3030
])
def test_bubble_overlapping_a_settled_rect_by_three_tenths_is_skipped(covered_rect, skipped):
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130)])
    eng = ScriptedEngine([row("12:30")])
    fill([], img, eng, covered=[covered_rect])
    assert eng.calls == (0 if skipped else 1)


@pytest.mark.parametrize("kind, calls", [("message", 0), ("sender", 0), ("time", 1), ("image", 1)])
def test_readable_items_over_the_bubble_save_the_crop(kind, calls):
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130)])
    eng = ScriptedEngine([row("12:30")])
    fill([item("你好", kind=kind, rect=(100, 100, 130, 130))], img, eng)
    assert eng.calls == calls


def test_file_cards_and_file_messages_are_not_read():
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130), (100, 300, 130, 330)])
    eng = ScriptedEngine([row("3")])
    file_item = item("报价单2024.xlsx 25.6K", rect=(0, 280, 140, 350))
    covered, used = fill([file_item], img, eng, file_cards=[(40, 80, 120, 150)])
    assert (eng.calls, covered, used) == (0, [], [])


def test_required_options_are_named_in_the_error():
    with pytest.raises(TypeError, match="mark_used"):
        cl._fill_short_text_bubbles([], image_bgr=None, boxes=[], origin=(0, 0), img_w=640, covered_rects=[],
                                    used_box_ids=set())


def test_new_bubble_gets_a_message_item():
    img = bubbles(canvas(600, 640), [(500, 100, 530, 130)])
    items = []
    covered, _ = fill(items, img, ScriptedEngine([row("好")]))
    assert [it.name for it in items] == ["好 "] and covered == [(500, 100, 530, 130)]


def test_an_error_of_the_callback_leaves_what_was_done_so_far_in_place():
    img = bubbles(canvas(600, 640), [(100, 100, 130, 130), (100, 300, 140, 340)])
    first = item("图片", kind="image", rect=(100, 100, 130, 130))
    second = item("[图片]", kind="image", rect=(100, 300, 140, 340))
    calls = []

    def mark_used(boxes):
        calls.append(boxes)
        if len(calls) == 2:
            raise ValueError("bookkeeping failed")

    items, covered = [first, second], []
    with pytest.raises(ValueError, match="bookkeeping failed"):
        cl._fill_short_text_bubbles(items, image_bgr=img, boxes=[], origin=(0, 0), img_w=640, covered_rects=covered,
                                    used_box_ids=set(), mark_used=mark_used, ocr_engine=ScriptedEngine([row("好")]))
    assert (first.name, second.name) == ("好 ", "好 ")
    assert covered == [(100, 100, 130, 130), (100, 300, 140, 340)]


REREAD_SIDE, REREAD_AREA = 960, 160_000  # px: the most a second, larger reading takes


@pytest.mark.parametrize("rect, second_input", [
    ((20, 300, 60, 340), (180, 180)),        # a short bubble at 100 %: 4.5 times, within the re-read's bound
    ((20, 300, 179, 451), (390, 410)),       # 159 x 151 px: held to the bound's area
    ((20, 300, 250, 330), (125, 960)),       # 230 x 30 px: held to the bound's side
])
def test_a_bubble_read_empty_is_read_again_larger_within_the_rereads_bound(rect, second_input):
    img = bubbles(canvas(1000, 640), [rect])
    eng = ScriptedEngine([])
    fill([], img, eng)
    first, second = (image.shape[:2] for image in eng.images)
    assert eng.calls == 2 and second == second_input and second[0] > first[0]
    assert max(second) <= REREAD_SIDE and second[0] * second[1] <= REREAD_AREA
