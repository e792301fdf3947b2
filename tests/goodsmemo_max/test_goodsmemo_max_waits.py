"""The pro note's waits end on time: a NaN time-out is spent at once, and
a search inside a timed loop never waits the search time-out."""
from __future__ import annotations

import math
from pathlib import Path

import pytest

from pro_module import MAX
from kestrix import sim
from kestrix.sim import scenes

TIMED_WAITS = {
    "exists": lambda window, home, t: MAX._wait_path_exists(Path(home, "none.zip"), timeout=t),
    "complete": lambda window, home, t: MAX._wait_zip_download_complete(Path(home, "none.zip"), timeout=t),
    "search": lambda window, home, t: MAX._search_miniapp_hwnd(timeout=t) and None,
    "restart-prompt": lambda window, home, t: MAX._handle_restart_update_dialog(window.hwnd, timeout=t),
    "bottom-download": lambda window, home, t: MAX._click_bottom_download(window.hwnd, timeout=t),
    "one-key-download": lambda window, home, t: MAX._click_one_key_download(window.hwnd, timeout=t),
    "close": lambda window, home, t: MAX._close_miniapp_window(window.hwnd, timeout=t),
}


@pytest.mark.parametrize("wait", TIMED_WAITS.values(), ids=TIMED_WAITS.keys())
def test_a_nan_time_out_is_spent_at_once_as_zero_is(hang_guard, home, wait):
    window = scenes.miniapp_window(hang_guard, title="产品笔记pro")
    start = hang_guard.clock.elapsed
    at_zero = wait(window, home, 0.0)
    zero_took = hang_guard.clock.elapsed - start
    assert wait(window, home, math.nan) == at_zero
    assert hang_guard.clock.elapsed - start == pytest.approx(2 * zero_took)


@pytest.mark.parametrize("timeout", [1.0, 2.5])
def test_a_restart_prompt_without_a_group_lasts_its_time_out(hang_guard, timeout):
    window = scenes.miniapp_window(hang_guard, title="产品笔记pro")
    left, top, right, _ = window.page.viewport
    window.page.add(sim.Element("TextControl", scenes.note_page.RESTART_TEXT, rect=(left, top + 200, right, top + 240)),
                    scrolls=False)
    assert MAX._handle_restart_update_dialog(window.hwnd, timeout) is False
    assert timeout <= hang_guard.clock.elapsed < timeout + 1.0  # each pass: its own pause only
