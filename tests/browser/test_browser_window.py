import inspect

import pytest

from kestrix.param import ZoResponse
from kestrix.sim import scenes
from kestrix.ui.browser import ZoBrowser

E = inspect.Parameter.empty
URL = "https://example.invalid/card?id=1"


@pytest.mark.parametrize("function, expected", [
    (ZoBrowser.__init__, [("self", E)]),
    (ZoBrowser.search, [("self", E), ("url", E)]),
    (ZoBrowser.forward, [("self", E), ("friend", E), ("message", None)]),
    (ZoBrowser.send_card, [("self", E), ("url", E), ("friend", E)]),
    (ZoBrowser.close, [("self", E)]),
])
def test_signatures(function, expected):
    params = inspect.signature(function).parameters.values()
    assert [(p.name, p.default) for p in params] == expected
    assert all(p.kind is inspect.Parameter.POSITIONAL_OR_KEYWORD for p in params)


def test_class():
    assert ZoBrowser.__bases__ == (object,) and ZoBrowser._cls_name == "Chrome_WidgetWin_0"
    assert (ZoBrowser.__module__, ZoBrowser.__qualname__) == ("kestrix.ui.browser", "ZoBrowser")


def test_send_card_opens_the_url_forwards_it_and_closes(desk):
    page = scenes.browser_window(desk, friends=["文件传输助手", "张三"])
    browser = ZoBrowser()
    assert (browser.more_button.Name, browser.close_button.Name) == ("更多", "关闭")
    result = browser.send_card(URL, "张三")
    assert result == ZoResponse.success()
    assert page.opened == [URL] and page.tab_clicks == 1
    assert page.forwarded == [("张三", None)]
    assert page.window.destroyed


def test_forward_passes_the_message_to_the_picker(desk):
    page = scenes.browser_window(desk, friends=["张三"])
    assert ZoBrowser().forward("张三", message="看看这个")
    assert page.forwarded == [("张三", "看看这个")] and not page.window.destroyed


@pytest.mark.parametrize("square, opened", [(True, True), (False, False)], ids=["32x32", "32x33"])
def test_search_needs_a_square_tab_strip_button(desk, square, opened):
    page = scenes.browser_window(desk, square_tab=square)
    start = desk.clock.elapsed
    assert ZoBrowser().search(URL) is opened
    assert page.opened == ([URL] if opened else [])
    if not opened:
        assert desk.clock.elapsed - start == pytest.approx(10, abs=0.2)


def test_send_card_without_a_square_button_is_none_and_closes(desk):
    page = scenes.browser_window(desk, square_tab=False)
    assert ZoBrowser().send_card(URL, "文件传输助手") is None
    assert page.window.destroyed and page.forwarded == [] and page.menu_opens == 0


def test_send_card_without_the_forward_item_fails_with_the_time_out_text(desk):
    page = scenes.browser_window(desk, forward_item=False)
    with pytest.raises(TimeoutError) as timeout:
        ZoBrowser().forward("文件传输助手")
    assert "转发给朋友" in str(timeout.value)
    assert not page.menu.visible  # each opened menu was dismissed with Esc
    opens = page.menu_opens
    assert 5 <= opens <= 20
    result = ZoBrowser().send_card(URL, "文件传输助手")
    assert result == ZoResponse.failure(msg=str(timeout.value))
    assert page.window.destroyed and page.forwarded == []


def test_search_without_a_tab_strip_asks_again_until_its_ten_seconds_are_up(hang_guard):
    page = scenes.browser_window(hang_guard)
    page.tab_button.parent.remove()
    browser = ZoBrowser()
    start = hang_guard.clock.elapsed
    assert browser.search(URL) is False
    assert hang_guard.clock.elapsed - start == pytest.approx(10, abs=0.2)


def test_forward_whose_menu_never_opens_times_out_on_its_own_budget(hang_guard):
    page = scenes.browser_window(hang_guard)
    page.menu.remove()
    browser = ZoBrowser()
    start = hang_guard.clock.elapsed
    with pytest.raises(TimeoutError, match="转发给朋友"):
        browser.forward("文件传输助手")
    assert 10 <= hang_guard.clock.elapsed - start < 11  # the budget and the last pass's pause
    assert page.menu_opens >= 10


@pytest.mark.parametrize("other", [None, "WeChatMainWndForPC"])
def test_no_browser_window_is_an_attribute_error(desk, other):
    if other:
        desk.window(other, "微信", (0, 0, 800, 600))
    with pytest.raises(AttributeError, match="control"):
        ZoBrowser()


def test_close_never_raises(desk):
    page = scenes.browser_window(desk)
    browser = ZoBrowser()
    assert browser.close() is None
    desk.sleep(0.1)
    assert page.window.destroyed
    assert browser.close() is None
