import pytest

from moment_support import friends
from kestrix import sim
from kestrix.sim import scenes
from kestrix.ui.moment import Moments, MomentsWnd

GROUP_GAP = 0.3  # notches of one wheel step come 0.05 s apart, steps further


def wheel_steps(desk):
    """The notches of each wheel step, in order, read from the input log."""
    steps, last = [], None
    for event in desk.log.of("wheel"):
        if last is None or event.time - last > GROUP_GAP:
            steps.append(0)
        steps[-1] += 1
        last = event.time
    return steps


def senders(posts):
    return [p.sender for p in posts]


def test_binds_the_window_and_lists_the_posts_in_view(desk, feed_of, main):
    feed = feed_of(friends(20))
    wnd = MomentsWnd(main)
    assert wnd.control.NativeWindowHandle == feed.window.hwnd
    assert wnd.parent is main and wnd.root is main.root
    # the main control is the first child without a class name (a classed title bar comes first)
    assert (wnd.ToolsBox.ControlTypeName, wnd.SnsBox.ControlTypeName) == ("ToolBarControl", "PaneControl")
    assert wnd.t_refresh.Name == "刷新"
    shown = feed.shown_posts()
    assert 1 < len(shown) < 20
    assert wnd._ids == [feed.item_of(p).runtime_id for p in shown]  # the scroll bar child is skipped

    posts = wnd.GetMoments()
    assert all(isinstance(p, Moments) and p.parent is wnd for p in posts)
    assert senders(posts) == [p.sender for p in shown]
    again = wnd.GetMoments()
    assert senders(again) == senders(posts) and wnd._ids == [p.info["id"] for p in again]
    assert not desk.log.of("wheel")


@pytest.mark.parametrize("other_class", [None, "WeChatMainWndForPC"])
def test_no_moments_window_leaves_the_object_unbound(desk, main, other_class):
    if other_class:
        desk.window(other_class, "微信", (0, 0, 800, 600))
    wnd = MomentsWnd(main, timeout=2)
    assert vars(wnd) == {}
    assert desk.clock.elapsed == pytest.approx(2.0)
    assert repr(wnd) == f"<WeChat Moments object at {hex(id(wnd))}>"
    with pytest.raises(AttributeError):
        wnd.Refresh()
    with pytest.raises(AttributeError):
        wnd.GetMoments()


def test_window_without_an_unclassed_child_is_an_index_error(desk, main):
    window = desk.window("SnsWnd", "朋友圈", (0, 0, 400, 800))
    window.add(sim.Element("PaneControl", "", class_name="SnsTitleBar", rect=(0, 0, 400, 30)))
    with pytest.raises(IndexError):
        MomentsWnd(main)


def test_refresh_clicks_the_button_once_and_keeps_the_listing(desk, feed_of, main):
    feed = feed_of(friends(5))
    wnd = MomentsWnd(main)
    ids = list(wnd._ids)
    wnd.Refresh()
    assert feed.refreshes == 1 and wnd._ids == ids


@pytest.mark.parametrize("speed1, speed2", [(3, 1), (5, 2)])
def test_next_page_starts_after_the_last_post_listed(desk, feed_of, main, speed1, speed2):
    posts = friends(12, pictures=1, likes=["甲"])
    feed = feed_of(posts)
    wnd = MomentsWnd(main)
    last = feed.shown_posts()[-1]
    desk.log.clear()
    page = wnd.GetMoments(next_page=True, speed1=speed1, speed2=speed2)
    assert senders(page)[0] == posts[posts.index(last) + 1].sender
    assert wnd._ids == [p.info["id"] for p in page]
    steps = wheel_steps(desk)
    coarse = steps.index(speed2) if speed2 in steps else len(steps)
    assert coarse >= 1 and steps == [speed1] * coarse + [speed2] * (len(steps) - coarse)
    assert len(steps) > coarse


def test_next_page_when_a_step_carries_the_post_past_the_top(desk, feed_of, main):
    posts = friends(40)
    feed = feed_of(posts)
    wnd = MomentsWnd(main)
    last = feed.shown_posts()[-1]
    page = wnd.GetMoments(next_page=True, speed1=40, speed2=1)
    assert feed.offset < feed.max_offset()
    assert last.sender not in senders(page)
    assert wheel_steps(desk) == [40, 1]


def test_next_page_at_the_end_of_the_feed_returns_what_it_shows(desk, feed_of, main):
    feed = feed_of(friends(6, likes=["甲"], comments=["好"]))
    wnd = MomentsWnd(main)
    page = wnd.GetMoments(next_page=True)
    assert feed.offset == feed.max_offset() > 0
    assert senders(page) == [p.sender for p in feed.shown_posts()] and page[-1].sender == "友5"
    assert len(wheel_steps(desk)) < 10  # the phases ended when the feed stopped moving


def test_next_page_after_an_empty_listing_is_an_index_error(desk, feed_of, main):
    feed_of([])
    wnd = MomentsWnd(main)
    assert wnd._ids == []
    with pytest.raises(IndexError):
        wnd.GetMoments(next_page=True)


@pytest.mark.parametrize("esc_closes", [False, True])
def test_next_page_sends_esc_to_an_open_comment_box_before_each_step(desk, feed_of, main, esc_closes):
    feed = feed_of(friends(12), open_comment_box=True, esc_closes_comment_box=esc_closes)
    wnd = MomentsWnd(main)
    desk.log.clear()
    wnd.GetMoments(next_page=True)
    order = [e.kind for e in desk.log.events
             if e.kind == "wheel" or (e.kind == "key_down" and e.combo == "Esc" and e.target is feed.comment_box)]
    steps = len(wheel_steps(desk))
    if esc_closes:  # the first Esc closes the box; no later step finds it
        assert order.count("key_down") == 1 and order[0] == "key_down" and not feed.comment_bar.visible
    else:
        assert order.count("key_down") == steps > 1
        runs = "".join("k" if kind == "key_down" else "w" for kind in order)
        assert all(chunk.startswith("k") for chunk in runs.replace("kw", "|kw").split("|")[1:])
        assert runs.startswith("kw")


def test_a_language_without_the_window_texts_is_a_clear_error(desk, feed_of, main, monkeypatch):
    from kestrix.param import ZoParam

    feed_of(friends(3))
    monkeypatch.setattr(ZoParam, "LANGUAGE", "fr")
    with pytest.raises(ValueError, match="'刷新'"):
        MomentsWnd(main)
