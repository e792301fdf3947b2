"""The session-list scene maker: rows, badges, mute hints, pinned and selected rows."""
from __future__ import annotations

import numpy as np
import pytest

from scene_pixels import crop, local
from scenes import SessionListScene, SessionRow, StickyFold, render, render_library_scene
from scenes import style


@pytest.fixture(scope="module")
def sessions():
    return render_library_scene("session_list")


def _mean_rgb(pixels):
    return pixels.reshape(-1, 3).mean(axis=0)


def test_rows_span_the_list_width_and_follow_each_other(sessions):
    bottom = 0
    for item in sessions.truth:
        x1, y1, x2, y2 = local(sessions, item)
        assert (x1, x2) == (0, sessions.width) and y1 == bottom
        bottom = y2
    assert bottom <= sessions.height


def test_folded_pinned_row_is_a_sticky_item(sessions):
    first = sessions.truth[0]
    assert (first.kind, first.side, first.text) == ("sticky", "", "3个置顶聊天")
    assert all(t.kind == "session" and t.side == "" for t in sessions.truth[1:])


def test_only_the_selected_row_is_green_tinted(sessions):
    """Mean over 35-85 % of the width: green clearly above red and blue."""
    w = sessions.width
    for item in sessions.of_kind("session"):
        _, y1, _, y2 = local(sessions, item)
        r, g, b = _mean_rgb(crop(sessions, (int(w * 0.35), y1, int(w * 0.85), y2)))
        tinted = g > 120 and g > r + 25 and g > b + 15
        assert tinted == item.extras["selected"], item.text


def test_unread_badges_sit_red_over_the_avatar(sessions):
    w = sessions.width
    for item in sessions.of_kind("session"):
        _, y1, _, y2 = local(sessions, item)
        avatar_column = crop(sessions, (0, y1, int(w * 0.32), y2)).reshape(-1, 3)
        red = (avatar_column == np.array(style.BADGE_RED)).all(axis=1).sum()
        assert (red > 0) == (item.extras["unread"] > 0), item.text


def test_muted_row_shows_its_unread_count_in_the_preview(sessions):
    muted = [t for t in sessions.of_kind("session") if t.extras["mute"]]
    assert muted
    for item in muted:
        unread = item.extras["unread"]
        shown = item.extras["shown_preview"]
        assert shown.startswith(f"[{unread}条]") if unread else shown == item.extras["preview"]


def test_pinned_rows_are_darker_than_the_list(sessions):
    w = sessions.width
    for item in sessions.of_kind("session"):
        if item.extras["selected"]:
            continue
        _, y1, _, y2 = local(sessions, item)
        edge = tuple(int(v) for v in crop(sessions, (w - 4, y1 + 2, w - 1, y2 - 2))[0, 0])
        assert edge == (style.SESSION_PINNED_BG if item.extras["pinned"] else style.SESSION_BG)


def test_long_titles_and_previews_are_cut_with_an_ellipsis():
    row = SessionRow("一个名字特别特别特别长的客户交流群", "预览" * 40, "12:30")
    (item,) = render(SessionListScene(rows=[row])).truth
    assert item.extras["shown_preview"].endswith("…")
    assert item.extras["title"] == row.title


@pytest.mark.parametrize("make", [
    lambda: SessionRow(""),
    lambda: SessionRow("甲", unread=1000),
    lambda: StickyFold(0),
    lambda: SessionListScene(rows=[SessionRow("甲")], width=100),
    lambda: render(SessionListScene(rows=[SessionRow("甲")] * 5, height=100)),
])
def test_bad_session_descriptions_are_refused(make):
    with pytest.raises(ValueError):
        make()


def test_a_session_look_sets_the_rows_height_avatar_and_colours():
    from scenes.model import SessionLook
    look = SessionLook(row_height=52, avatar_size=20, background=(250, 250, 250), selected=(200, 220, 245),
                       badge=(244, 67, 54))
    shown = render(SessionListScene(rows=[SessionRow("张三", "好的", "10:15", unread=3, selected=True),
                                          SessionRow("李四", "收到", "昨天")], look=look))
    rows = shown.of_kind("session")
    assert [r.rect[3] - r.rect[1] for r in rows] == [52, 52]
    assert tuple(np.asarray(shown.image)[60, 5]) == (250, 250, 250)
    assert tuple(np.asarray(shown.image)[5, 5]) == (200, 220, 245)
    reds = np.all(np.asarray(shown.image)[:52, :60] == (244, 67, 54), axis=-1)
    assert reds.any()
    with pytest.raises(ValueError):
        SessionLook(row_height=40, avatar_size=48)


WIDER_ROWS = [SessionRow("张三", "好的", "上午 9:05", unread=3, seed=1),
              SessionRow("李四", "收到", "2024/3/10", mute=True, seed=2),
              SessionRow("王五", "明天见", "昨天", seed=3, mark="[草稿]")]


@pytest.mark.parametrize("header, names", [("search", ["搜索"]), ("title", ["搜索"])])
def test_a_header_above_the_rows_is_read_but_is_no_row(header, names):
    shown = render(SessionListScene(WIDER_ROWS, header=header))
    texts = [b.text for b in shown.text_boxes]
    assert all(n in texts for n in names)
    assert [t.text for t in shown.truth] == [r.title for r in WIDER_ROWS]
    first = shown.truth[0].rect[1]
    assert first > 0 and all(b.rect[3] <= first for b in shown.text_boxes if b.text in names)


def test_a_scrolled_view_keeps_the_rows_whose_title_shows_whole():
    whole = render(SessionListScene(WIDER_ROWS))
    title = next(b.rect for b in whole.text_boxes if b.text == "张三")
    shown = render(SessionListScene(WIDER_ROWS, scroll=title[1] + 1, height=whole.height - 20))
    assert [t.text for t in shown.truth] == ["李四", "王五"]
    assert shown.truth[-1].rect[3] == shown.height
    assert all(0 <= b.rect[1] and b.rect[3] <= shown.height for b in shown.text_boxes)
    assert "张三" not in {b.text for b in shown.text_boxes}


def test_another_look_draws_a_right_badge_a_bell_and_a_red_mark():
    from scenes.model import SessionLook
    look = SessionLook(badge_place="right", mute_mark="icon", title_font=16, avatar_left=20)
    shown = render(SessionListScene(WIDER_ROWS, look=look))
    texts = [b.text for b in shown.text_boxes]
    assert "免打扰" not in texts and "[草稿]" in texts and "3" in texts
    badge = next(b.rect for b in shown.text_boxes if b.text == "3")
    assert badge[0] > shown.width // 2      # at the right end of the preview line
    with pytest.raises(ValueError):
        SessionLook(badge_place="left")
