"""Nothing the modules do on the simulated desktop reaches the machine: no
real process is named or ended, no real clipboard, window or display used."""

import ctypes
import os
import subprocess
import sys

import psutil
import pytest

from kestrix import _winapi as w, sim, uia
from kestrix.sim import scenes


@pytest.fixture
def real_child():
    child = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(60)"])
    yield child
    child.kill()
    child.wait()


@pytest.fixture
def sealed(monkeypatch):
    """Every way to reach a real process, library or program fails the test."""
    def refuse(*_args, **_kwargs):
        raise AssertionError("the simulated desktop reached the real machine")
    for target, name in ((os, "kill"), (os, "system"), (subprocess, "Popen"), (psutil, "Process"),
                         (ctypes, "CDLL"), (ctypes.cdll, "LoadLibrary")):
        monkeypatch.setattr(target, name, refuse)


def test_simulated_process_ids_can_never_be_real():
    with open("/proc/sys/kernel/pid_max") as f:
        pid_max = int(f.read())
    desk = sim.Desktop()
    assert min(p.pid for p in (desk.shell, desk.host, desk.process("WeChat.exe"))) > max(pid_max, 2 ** 22)


def test_terminating_a_real_pid_does_nothing(desk, real_child):
    assert desk.TerminateProcess(real_child.pid) is False
    assert w.TerminateProcess(real_child.pid) is False
    assert w.ProcessName(real_child.pid) is None
    assert real_child.poll() is None


def test_a_whole_scene_runs_sealed_off_from_the_machine(desk, home, sealed):
    album = scenes.miniapp_window(desk, title="相册")
    album.page.button("保存", (1300, 500, 1400, 540), on_click=lambda e: scenes.save_as_dialog(
        desk, file_name="a.zip", content=scenes.zip_bytes({"a.jpg": b"x"})))
    root = uia.ControlFromHandle(album.hwnd)
    root.ButtonControl(Name="保存").Click()
    dialog = w.FindWindow("#32770", "另存为")
    w.OpenClipboard(0)
    w.EmptyClipboard()
    w.CloseClipboard()
    for vk, flags in ((sim.VK_CONTROL, 0), (67, 0), (67, 2), (sim.VK_CONTROL, 2)):
        w.keybd_event(vk, 0, flags, 0)
    w.PostMessage(w.GetDlgItem(dialog, 1), sim.BM_CLICK, 0, 0)
    w.sleep(1.0)
    assert os.path.isfile(os.path.join(home, "Desktop", "a.zip"))
    tid, pid = w.GetWindowThreadProcessId(album.hwnd)
    assert w.ProcessName(pid) == scenes.MINIAPP_EXE
    assert w.TerminateProcess(pid) is True
    assert not w.IsWindow(album.hwnd)
    assert desk.clipboard.text() == "a.zip"


def test_without_a_desktop_nothing_real_is_driven():
    from kestrix import _platform

    assert not _platform.installed()
    for call in (lambda: w.OpenClipboard(0), lambda: w.keybd_event(17), lambda: w.TerminateProcess(os.getpid()),
                 lambda: uia.ControlFromHandle(1)):
        with pytest.raises(_platform.NoDesktopError):
            call()
