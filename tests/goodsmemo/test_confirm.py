"""The download confirmation on the select page: outcome, retry, save."""
import os
from pathlib import Path

import pytest

from kestrix import sim
from kestrix.sim import scenes

ARCHIVE = scenes.zip_bytes({"1.png": scenes.image_bytes()})


def select_page(desk, outcome, delay=6.0, rect=(1200, 40, 1620, 1000)):
    app = scenes.miniapp_window(desk, rect=rect)
    sp = scenes.select_page(desk, app, ["photo", "ticked", "photo"], outcome=outcome, dialog_delay=delay,
                            dialog_options=dict(folder="下载", file_name="批次1.zip", content=ARCHIVE))
    sp.enter_multi()
    sp.open_sheet()
    return app, sp


@pytest.mark.parametrize("delay, retried", [(6.0, False), (40.0, True)])
def test_save_dialog_after_a_delay(gm, desk, home, lines, delay, retried):
    # The header stays while the archive is built: the first look must not
    # take the select page for a confirmation that went nowhere.
    app, sp = select_page(desk, "save_as", delay)
    start = desk.time()
    got = gm._confirm_miniapp_download_then_save(app.hwnd, start, label="batch1")
    assert got == Path(home, "Downloads", "批次1.zip")
    assert sp.confirmations == 1
    out = lines()
    assert out[0] == "[Select] 点击「确认下载」 batch1"
    assert ("[Select] 仍在选择页，重试「确认下载」一次" in out) is retried
    if not retried:
        assert "[Select] 确认下载后状态: save_dialog" in out


def test_a_dialog_later_than_both_looks_drops_the_batch(gm, desk, home, lines):
    app, sp = select_page(desk, "save_as", 120.0)
    assert gm._confirm_miniapp_download_then_save(app.hwnd, 0.0) is None
    out = lines()
    assert out.count("[Select] 仍在选择页，重试「确认下载」一次") == 1
    assert out[-1] == "[Select] 仍未出现保存框，放弃本批 zip"


def test_notice_is_dismissed_and_the_batch_has_no_archive(gm, desk, home, lines):
    app, sp = select_page(desk, "notice")
    assert gm._confirm_miniapp_download_then_save(app.hwnd, 0.0) is None
    assert sp.notice == []
    out = lines()
    assert out[0] == "[Select] 点击「确认下载」"
    assert "[Select] 确认下载后状态: over_100m" in out and "[Select] 检测到100M限制提示弹窗" in out
    assert out[-1] == "[Select] 出现100M限制，本批保存中止"


def test_nothing_happens_one_retry_then_none(gm, desk, home, lines):
    app, sp = select_page(desk, "nothing")
    assert gm._confirm_miniapp_download_then_save(app.hwnd, 0.0, True, "batch2") is None
    out = lines()
    assert out.count("[Select] 仍在选择页，重试「确认下载」一次") == 1
    assert out[-1] == "[Select] 仍未出现保存框，放弃本批 zip"


def test_classification(gm, desk, home):
    app, sp = select_page(desk, "nothing")
    assert gm._wait_post_confirm_download_state(app.hwnd, timeout=5) == "select_page"
    start = desk.time()
    assert gm._wait_post_confirm_download_state(app.hwnd, timeout=5, select_page_grace=3) == "select_page"
    assert 3.0 <= desk.time() - start < 3.3
    sp.confirm()  # "nothing" again
    sp.show_notice()
    scenes.save_as_dialog(desk)
    assert gm._wait_post_confirm_download_state(app.hwnd, select_page_grace=20) == "save_dialog"
    other = scenes.miniapp_window(desk)
    assert gm._wait_post_confirm_download_state(other.hwnd, timeout=1) == "save_dialog"


def test_notice_wins_over_the_select_page_at_once(gm, desk, home):
    app, sp = select_page(desk, "notice")
    sp.confirm()
    start = desk.time()
    assert gm._wait_post_confirm_download_state(app.hwnd, select_page_grace=20) == "over_100m"
    assert desk.time() == start


def test_notice_button_is_found_by_its_place_in_the_window(gm, home):
    # A window low on a tall screen: the page title "选择下载" lies below
    # y=500 on the screen, but near the window's top; only the notice's own
    # button, low in the window, may be pressed.
    desk = sim.Desktop(monitors=[sim.Monitor((0, 0, 1920, 2000), primary=True)])
    with sim.installed(desk):
        app, sp = select_page(desk, "notice", rect=(1200, 600, 1620, 1800))
        sp.confirm()
        assert sp.notice
        assert gm._dismiss_100m_limit_dialog(app.hwnd) is True
        assert sp.notice == []


def test_dismiss_without_notice_or_button(gm, desk, home, lines):
    app, sp = select_page(desk, "nothing")
    assert gm._dismiss_100m_limit_dialog(app.hwnd) is False and lines() == []
    app.page.text("温馨提示", (1220, 500, 1400, 530))
    assert gm._dismiss_100m_limit_dialog(app.hwnd) is False
    assert lines() == ["[Select] 检测到100M限制提示弹窗", "[Select] 警告：检测到弹窗但未找到「选择下载」按钮"]
