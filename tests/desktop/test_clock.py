import time

import pytest

from kestrix import _platform, sim


@pytest.fixture
def no_real_sleep(monkeypatch):
    """Any real sleep during the test fails it."""
    def refuse(_seconds):
        raise AssertionError("a real sleep was made")
    monkeypatch.setattr(time, "sleep", refuse)


def test_a_900_second_wait_takes_no_real_time(desk, no_real_sleep):
    dialog_seen = []
    desk.clock.after(600, lambda: desk.window("#32770", "另存为", (0, 0, 400, 300)))
    start = _platform.time()
    deadline = start + 900.0
    while _platform.time() < deadline:
        if desk.FindWindow("#32770", "另存为"):
            dialog_seen.append(_platform.time() - start)
            break
        _platform.sleep(0.2)
    assert dialog_seen and dialog_seen[0] == pytest.approx(600.0, abs=0.25)
    while _platform.time() < deadline:
        _platform.sleep(0.2)
    assert desk.clock.slept == pytest.approx(900.0)


def test_scheduled_events_run_in_order_at_their_own_time(desk):
    seen = []
    desk.clock.after(2.0, lambda: seen.append(("b", desk.clock.elapsed)))
    desk.clock.after(1.0, lambda: seen.append(("a", desk.clock.elapsed)))
    desk.clock.every(1.5, lambda: seen.append(("tick", desk.clock.elapsed)) or len(seen) < 4)
    desk.sleep(5)
    assert seen == [("a", 1.0), ("tick", 1.5), ("b", 2.0), ("tick", 3.0)]
    assert desk.clock.elapsed == 5.0


def test_clocks_move_together(desk):
    t, m, p = desk.time(), desk.monotonic(), desk.perf_counter()
    desk.sleep(2.5)
    assert (desk.time() - t, desk.monotonic() - m, desk.perf_counter() - p) == (2.5, 2.5, 2.5)


@pytest.mark.parametrize("bad", [-1.0, float("nan")])
def test_bad_sleep_lengths_are_refused(desk, bad):
    with pytest.raises(ValueError):
        desk.sleep(bad)


def test_without_a_desktop_the_clock_is_the_real_one():
    assert not _platform.installed()
    assert abs(_platform.time() - time.time()) < 60
