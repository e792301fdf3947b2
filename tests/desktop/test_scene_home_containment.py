"""Every file the simulated desktop writes stays inside the scene's
temporary home: a Save As dialog given an absolute name, `..` or an address
outside the home writes nothing, and without a prepared home there is no
folder to write to (never the real Desktop)."""
import os

import pytest

from kestrix import sim
from kestrix.sim import scenes
from kestrix.sim.scenes import home as home_module


def press_save(desk, dialog):
    desk.SendMessage(desk.GetDlgItem(dialog.window.hwnd, sim.IDOK), sim.BM_CLICK, 0, 0)


@pytest.mark.parametrize("make_name", [
    lambda outside: os.path.join(outside, "evil.zip"),       # absolute
    lambda outside: "../../outside/evil.zip",                # climbs out of Desktop and the home
    lambda outside: "../../outside/../outside/evil.zip",
])
def test_a_file_name_that_leaves_the_home_writes_nothing(desk, home, tmp_path, make_name):
    outside = tmp_path / "outside"
    outside.mkdir()
    dialog = scenes.save_as_dialog(desk, file_name=make_name(str(outside)), content=b"PK")
    with pytest.raises(PermissionError):
        press_save(desk, dialog)
    assert not os.listdir(outside) and dialog.saved_path is None


def test_an_address_outside_the_home_writes_nothing(desk, home, tmp_path):
    outside = tmp_path / "elsewhere"
    outside.mkdir()
    dialog = scenes.save_as_dialog(desk, folder=str(outside), file_name="a.zip", content=b"PK")
    with pytest.raises(PermissionError):
        press_save(desk, dialog)
    assert not os.listdir(outside)


def test_a_link_out_of_the_home_is_not_followed(desk, home, tmp_path):
    outside = tmp_path / "linked"
    outside.mkdir()
    os.symlink(outside, os.path.join(home, "Desktop", "out"))
    dialog = scenes.save_as_dialog(desk, file_name="out/a.zip", content=b"PK")
    with pytest.raises(PermissionError):
        press_save(desk, dialog)
    assert not os.listdir(outside)


def test_names_inside_the_home_still_save(desk, home):
    dialog = scenes.save_as_dialog(desk, file_name="sub/../a.zip", content=b"PK")
    press_save(desk, dialog)
    assert dialog.saved_path == os.path.join(home, "Desktop", "sub/../a.zip")
    assert os.path.isfile(os.path.join(home, "Desktop", "a.zip"))


def test_without_a_prepared_home_there_is_no_folder(desk, monkeypatch, tmp_path):
    bare = tmp_path / "unprepared"
    bare.mkdir()
    monkeypatch.setattr(home_module, "_prepared_home", None)
    monkeypatch.setenv("HOME", str(bare))
    with pytest.raises(RuntimeError, match="prepare_home"):
        scenes.folder_of_address("桌面")
    dialog = scenes.save_as_dialog(desk, file_name="a.zip", content=b"PK")
    with pytest.raises(RuntimeError, match="prepare_home"):
        press_save(desk, dialog)
    assert not os.listdir(bare)
