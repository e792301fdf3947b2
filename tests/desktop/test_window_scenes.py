"""The Moments window and built-in browser scenes behave as the client does."""

from kestrix import sim, uia
from kestrix.sim import scenes


def test_moments_feed_scrolls_with_stable_ids_and_stops_at_its_end(desk, tmp_path):
    feed = scenes.moments_window(desk, [scenes.Post(f"友{i}", "内容") for i in range(20)], picture_dir=tmp_path)
    first = feed.shown_posts()
    ids = {p.sender: feed.item_of(p).runtime_id for p in feed.posts}
    uia.ControlFromHandle(feed.window.hwnd).WheelDown(wheelTimes=5)
    assert feed.offset == 5 * scenes.WHEEL_STEP_PX and feed.shown_posts() != first
    assert {p.sender: feed.item_of(p).runtime_id for p in feed.posts} == ids
    feed.scroll_by(10_000)
    end = feed.offset
    uia.ControlFromHandle(feed.window.hwnd).WheelDown(wheelTimes=3)
    assert feed.offset == end == feed.max_offset() and feed.shown_posts()[-1].sender == "友19"


def test_moments_comment_box_shows_a_paste_after_its_latency(desk, tmp_path):
    feed = scenes.moments_window(desk, [scenes.Post("张三", "早安")], picture_dir=tmp_path, paste_latency=1.0,
                                 open_comment_box=True)
    desk.app_copy("你好")
    uia.Control(feed.comment_box).SendKeys("{Ctrl}v", waitTime=0)
    assert feed.comment_box.value is None
    desk.sleep(1.0)
    assert feed.comment_box.value == "你好"


def test_browser_records_the_address_and_forwards_through_the_picker(desk):
    page = scenes.browser_window(desk, friends=["张三"])
    address = uia.Control(page.address)
    address.SendKeys("abc{Enter}")
    assert page.opened == ["abc"]
    uia.Control(page.more).Click()
    forward = uia.ControlFromHandle(page.window.hwnd).MenuItemControl(Name="转发给朋友")
    forward.Click()
    picker = uia.ControlFromHandle(desk.FindWindow("SelectContactWnd", None))
    picker.ListItemControl(Name="张三").Click()
    picker.ButtonControl(Name="发送").Click()
    assert page.forwarded == [("张三", None)] and not desk.FindWindow("SelectContactWnd", None)
    assert isinstance(page.window, sim.Window)
