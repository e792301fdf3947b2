"""The session-list analyser: rows, titles, previews, times, badges, mute
state, the sticky fold row and the selected row."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box

W, H = 360, 480


def analyse(boxes, **kw):
    kw.setdefault("image_size", (W, H))
    return cl.analyze_session_list(boxes, **kw)


def project_row(top=10):
    return [box("项目群", 60, top, 120, top + 18), box("12:30", 300, top + 1, 340, top + 16),
            box("你好", 60, top + 36, 90, top + 52), box("免打扰", 300, top + 36, 340, top + 52)]


def test_no_lines_or_only_badges_give_no_items():
    assert analyse([]) == []
    assert analyse([box("3", 30, 10, 44, 24)]) == []


def test_full_row_with_badge_mute_and_time():
    items = analyse(project_row() + [box("3", 34, 8, 48, 22)])
    assert len(items) == 1
    it = items[0]
    assert it.name == "项目群 [3条] 你好 免打扰 12:30 消息免打扰 "
    assert it.extras == {"title": "项目群", "preview": "你好 免打扰", "time": "12:30", "mute": True, "unread": 3}
    assert (it.aid, it.kind, it.class_name, it.side) == ("session_item_项目群", "session", "Vodizu::ChatSessionCell", "")
    assert it.rect == (0, 6, W, 66)


def test_rows_far_enough_apart_are_separate_items():
    items = analyse(project_row(10) + [box("李强", 60, 110, 100, 128), box("合同寄出", 60, 146, 130, 162)])
    assert [it.extras["title"] for it in items] == ["项目群", "李强"]


def test_a_time_alone_is_title_and_time():
    [it] = analyse([box("12:30", 300, 10, 340, 26)])
    assert it.name == "12:30 12:30 " and it.aid == "session_item_12:30" and it.extras["time"] == "12:30"


def test_of_two_right_times_the_rightmost_wins_and_the_other_leaves_the_texts():
    [it] = analyse([box("项目群", 60, 10, 120, 28), box("11:00", 250, 10, 290, 26), box("12:30", 300, 10, 340, 26)])
    assert it.extras["time"] == "12:30" and it.name == "项目群 12:30 "


def test_width_zero_takes_a_left_time_and_the_rows_own_extent():
    [it] = cl.analyze_session_list([box("项目群", 60, 10, 120, 28), box("12:30", 130, 10, 170, 26)])
    assert it.extras["time"] == "12:30" and it.rect == (60, 6, 170, 32)


def test_time_on_the_title_line_left_of_the_cut_is_taken_from_the_title():
    [it] = analyse([box("项目群", 60, 10, 120, 28), box("12:30", 165, 10, 195, 26), box("你好", 60, 36, 90, 52)])
    assert it.extras["time"] == "12:30" and it.extras["title"] == "项目群"


@pytest.mark.parametrize("badge, unread, preview", [(True, 5, "在吗"), (False, 2, "在吗")])
def test_unread_is_the_largest_of_badge_and_markers(badge, unread, preview):
    boxes = [box("陈静", 60, 10, 100, 28), box("[2条] 在吗", 60, 36, 140, 52)]
    if badge:
        boxes.append(box("5", 34, 8, 48, 22))
    [it] = analyse(boxes)
    assert it.extras["unread"] == unread and it.extras["preview"] == preview and f"[{unread}条]" in it.name


def test_title_of_only_a_marker_leaves_the_aid_empty():
    [it] = analyse([box("[4条]", 130, 10, 180, 28)])  # right of the avatar column: no badge box
    assert it.aid == "" and it.name == "[4条] " and it.extras["unread"] == 4 and it.extras["title"] == ""


def test_sticky_fold_row():
    items = analyse([box("3个置顶聊天", 60, 10, 160, 28), box("5", 34, 8, 48, 22)] + project_row(110))
    fold, cell = items
    assert (fold.kind, fold.class_name, fold.name, fold.aid, fold.extras) == (
        "sticky", "Vodizu::ChatStickyFoldCell", "3个置顶聊天", "", {})
    assert cell.extras["unread"] == 0  # the badge beside the fold stays free, but lies far from this row


def test_row_band_is_clipped_to_the_image_and_origin_added():
    [top] = analyse([box("项目群", 60, 2, 120, 20)])
    assert top.rect[1] == 0
    [bottom] = analyse([box("项目群", 60, 460, 120, 478)])
    assert bottom.rect[3] == H
    [moved] = analyse([box("项目群", 60, 10, 120, 30), box("你好", 60, 50, 90, 70)], origin=(100, 50))
    assert moved.rect == (100, 56, 460, 124)


def test_selected_row_from_the_image_decides_the_size_too():
    img = np.full((H, W, 3), 240, np.uint8)
    img[0:80, :] = (100, 150, 120)
    [it] = cl.analyze_session_list(project_row(), image_bgr=img, image_size=(10, 10))
    assert it.selected and it.rect[2] == W


@pytest.mark.parametrize("image", [np.zeros((H, W), np.uint8), np.zeros((H, W, 4), np.uint8)])
def test_image_must_be_three_channel_bgr(image):
    with pytest.raises(ValueError, match="image_bgr"):
        cl.analyze_session_list(project_row(), image_bgr=image)


def test_a_line_of_texts_reads_left_to_right():
    # The mute mark at the right end of the preview line stands a pixel higher.
    boxes = [box("项目群", 64, 13, 120, 29), box("12:30", 300, 15, 340, 28),
             box("免打扰", 300, 36, 340, 50), box("王芳: 你好", 64, 37, 140, 51)]
    [item] = analyse(boxes)
    assert item.extras["preview"] == "王芳: 你好 免打扰"
    assert item.name == "项目群 王芳: 你好 免打扰 12:30 消息免打扰 "


@pytest.mark.parametrize("reading, title, time", [
    ("2.3:22", "项目组", "23:22"),      # a dot read among the digits of the row's time
    ("23:22", "项目组", "23:22"),
    ("2.3:2x", "项目组 2.3:2x", ""),    # no clock time: stays in the title
])
def test_a_clock_time_read_with_a_stray_dot_is_the_rows_time(reading, title, time):
    boxes = [box("项目组", 64, 13, 120, 29), box(reading, 300, 15, 340, 28), box("你好", 64, 37, 100, 51)]
    [item] = analyse(boxes)
    assert (item.extras["title"], item.extras["time"]) == (title, time)


@pytest.mark.parametrize("reading, unread", [("99+", 99), ("+99", 99), ("+66", 99), ("66", 66), ("12", 12)])
def test_a_badge_read_with_the_cap_mark_counts_as_the_cap(reading, unread):
    # The client draws the cap mark on its "99+" badge alone.
    [item] = analyse(project_row(top=20) + [box(reading, 40, 10, 60, 24)])
    assert item.extras["unread"] == unread and item.extras["title"] == "项目群"
