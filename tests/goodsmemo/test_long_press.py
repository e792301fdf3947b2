"""The long press that switches the select page into multi-select."""
import pytest

from kestrix import sim, uia
from kestrix.sim import scenes


@pytest.fixture
def page(desk):
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))
    sp = scenes.select_page(desk, app, ["photo", "photo", "video"])
    return app, sp


def first_photo(gm, app):
    return gm._collect_select_page_media_images(app.hwnd)[0]


def hold_span(desk):
    downs = [e for e in desk.log.of("down") if e.button == "left"]
    ups = [e for e in desk.log.of("up") if e.button == "left"]
    return downs, ups


def test_long_press_enters_multi_select(gm, desk, page, lines):
    app, sp = page
    photo = first_photo(gm, app)
    lines()
    assert gm._long_press_control(photo, app.hwnd, 1.25) is True
    downs, ups = hold_span(desk)
    assert len(downs) == len(ups) == 1
    held = ups[0].time - downs[0].time
    assert 1.25 <= held <= 1.35 + 2 * 0.08 + 1e-9
    assert (downs[0].x, downs[0].y) == (1330, 192)
    assert sp.multi and sp.ticked == []  # the press's trailing click ticks nothing
    assert gm._is_select_download_multi_mode(app.hwnd) is True
    out = lines()
    assert out[0] == "[Select] 开始左键长按 1.25s, 坐标=(1330,192), rect=(1280, 142, 1380, 242)"
    assert out[-1] == "[Select] 长按完成 1.25s"
    assert desk.held_buttons == set()


def test_default_hold_is_the_setting(gm, desk, page, lines, monkeypatch):
    app, sp = page
    monkeypatch.setattr(gm, "SELECT_LONG_PRESS_SECONDS", 2.0)
    photo = first_photo(gm, app)
    lines()
    start = desk.time()
    assert gm._long_press_control(photo, app.hwnd) is True
    assert lines()[0].startswith("[Select] 开始左键长按 2.0s")
    assert desk.time() - start >= 2.0 + 0.2 + 0.4


@pytest.mark.parametrize("faults, result, multi", [
    (["uia.MoveCursorToInnerPos"], True, True),
    (["uia.PressMouse"], True, True),
    (["uia.ReleaseMouse"], True, True),
    (["uia.MoveCursorToInnerPos", "uia.PressMouse"], True, True),
    (["uia.PressMouse", "mouse_event:down"], False, False),
    (["uia.ReleaseMouse", "mouse_event:up"], False, True),
])
def test_fall_backs(gm, desk, page, faults, result, multi):
    app, sp = page
    photo = first_photo(gm, app)
    for name in faults:
        if name == "mouse_event:down":
            desk.faults.inject("mouse_event", when=lambda flags, *r: flags == sim.MOUSEEVENTF_LEFTDOWN)
        elif name == "mouse_event:up":
            desk.faults.inject("mouse_event", when=lambda flags, *r: flags == sim.MOUSEEVENTF_LEFTUP, times=1)
        else:
            desk.faults.inject(name)
    assert gm._long_press_control(photo, app.hwnd, 1.25) is result
    assert sp.multi is multi
    assert desk.held_buttons == set()


def test_cursor_set_twice_when_placement_and_press_fail(gm, desk, page):
    app, _ = page
    desk.faults.inject("uia.MoveCursorToInnerPos")
    desk.faults.inject("uia.PressMouse")
    gm._long_press_control(first_photo(gm, app), app.hwnd, 0)
    moves = [(e.x, e.y) for e in desk.log.of("move")]
    assert moves[-2:] == [(1330, 192), (1330, 192)]


def test_an_error_after_the_press_still_releases(gm, desk, page, lines, monkeypatch):
    # A log line that cannot be written after the press: the error reaches
    # the caller, and the button does not stay down.
    app, _ = page
    photo = first_photo(gm, app)
    desk.faults.inject("uia.ReleaseMouse")

    import io
    import sys

    class FailsOn(io.StringIO):
        def write(self, text):
            if "ReleaseMouse 失败" in text:
                raise OSError("pipe closed")
            return super().write(text)

    monkeypatch.setattr(sys, "stdout", FailsOn())
    with pytest.raises(OSError, match="pipe closed"):
        gm._long_press_control(photo, app.hwnd, 1.0)
    assert desk.held_buttons == set()


def test_unreadable_control_touches_nothing(gm, desk, page, lines):
    app, _ = page
    photo = first_photo(gm, app)
    desk.faults.inject("uia.BoundingRectangle")
    lines()
    assert gm._long_press_control(photo, app.hwnd, 1.0) is False
    assert not desk.log.of("down", "move")
    (line,) = lines()
    assert line.startswith("[Select] 长按失败-无法读取区域: ")


def test_a_zero_hold_releases_at_once(gm, desk, page):
    app, sp = page
    gm._long_press_control(first_photo(gm, app), app.hwnd, 0)
    downs, ups = hold_span(desk)
    assert ups[0].time - downs[0].time == pytest.approx(0.08, abs=1e-6)
    assert not sp.multi
