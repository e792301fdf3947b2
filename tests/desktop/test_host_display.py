"""Without a simulated desktop, system metrics come from the X display (the
one thing the default backend reads from the machine)."""

import os
import shutil
import subprocess

import pytest

from kestrix import _platform, _winapi as w, sim


@pytest.fixture
def xvfb(monkeypatch):
    if shutil.which("Xvfb") is None:
        pytest.skip("Xvfb is not installed")
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        display = pipe.readline().strip()
    monkeypatch.setenv("DISPLAY", f":{display}")
    _wait_until_it_accepts_clients()
    yield
    server.terminate()
    server.wait()


def _wait_until_it_accepts_clients(tries: int = 50) -> None:
    import time

    import mss
    for _ in range(tries):
        try:
            with mss.MSS():
                return
        except Exception:
            time.sleep(0.1)
    pytest.fail("the X server never accepted a client")


def test_metrics_come_from_the_x_display(xvfb):
    assert not _platform.installed()
    assert [w.GetSystemMetrics(i) for i in (76, 77, 78, 79, 0, 1)] == [0, 0, 1280, 720, 1280, 720]
    monitor = w.EnumDisplayMonitors()[0]
    assert w.GetMonitorInfo(monitor)["Monitor"] == (0, 0, 1280, 720)


def test_a_simulated_desktop_overrides_the_display(xvfb):
    with sim.installed(sim.Desktop(monitors=[sim.Monitor((0, 0, 2560, 1440))])):
        assert w.GetSystemMetrics(sim.SM_CXVIRTUALSCREEN) == 2560


def test_without_any_display_metrics_refuse(monkeypatch):
    monkeypatch.delenv("DISPLAY", raising=False)
    with pytest.raises(_platform.NoDesktopError, match="no X display"):
        w.GetSystemMetrics(sim.SM_CXSCREEN)
