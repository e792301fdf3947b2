"""The archive on disk: existence and completion waits, the lookup, the
unpacking; and the clicks of the one-key download."""
from __future__ import annotations

import os
from pathlib import Path

import pytest

from fresh_interpreter import outcome, run_call
from pro_module import MAX
from kestrix import sim, uia
from kestrix.sim import scenes

ARCHIVE = scenes.zip_bytes({"1.jpg": scenes.image_bytes("JPEG"), "2.jpg": scenes.image_bytes("JPEG")})


def put(desk, path, data=ARCHIVE, age=0.0):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    os.utime(path, (desk.time() - age, desk.time() - age))
    return path


def test_existence_wait(desk, home):
    folder = Path(home, "Downloads")
    assert MAX._wait_path_exists(folder, timeout=2.0) is False  # a folder never counts
    assert desk.clock.elapsed == pytest.approx(2.0, abs=0.25)
    assert MAX._wait_path_exists(folder / "a.zip", timeout=0) is False
    desk.clock.after(1.0, lambda: put(desk, folder / "a.zip"))
    assert MAX._wait_path_exists(folder / "a.zip", timeout=5.0) is True


def test_completion_needs_a_still_size_and_the_zip_end(desk, home, capsys, gmx):
    path = Path(home, "Downloads", "a.zip")
    assert gmx._wait_zip_download_complete(path, timeout=0) is False
    assert capsys.readouterr().out.splitlines() == [f"[GoodsMemoMax] 等待Zip下载完成超时: {path}"]
    put(desk, path, ARCHIVE[: len(ARCHIVE) // 2])  # stopped half way: never complete
    assert gmx._wait_zip_download_complete(path, timeout=10.0, stable_seconds=1.0) is False
    desk.clock.after(1.0, lambda: put(desk, path))
    assert gmx._wait_zip_download_complete(path, timeout=10.0, stable_seconds=1.0) is True
    assert capsys.readouterr().out.splitlines()[-1] == (
        f"[GoodsMemoMax] Zip文件大小已稳定，视为下载完成: {path}, size={len(ARCHIVE)}")


def test_lookup_by_name_then_newest(desk, home, capsys, gmx):
    desktop, downloads = Path(home, "Desktop"), Path(home, "Downloads")
    since = desk.time()
    put(desk, desktop / "note.zip", age=60)  # older than the download: not taken by name
    newer = put(desk, downloads / "other.zip")
    same_time = put(desk, desktop / "same.zip")
    assert gmx._find_zip_by_name_in_common_dirs("note.zip", since, [str(desktop)]) == same_time
    assert capsys.readouterr().out.splitlines() == [f"[GoodsMemoMax] 按最新 mtime 定位到 zip: {same_time}"]
    fresh = put(desk, downloads / "note.zip")
    assert gmx._find_zip_by_name_in_common_dirs("note.zip", since, ["", str(downloads)]) == fresh
    assert gmx._find_zip_by_name_in_common_dirs("", since) in (newer, same_time, fresh)
    assert gmx._find_zip_by_name_in_common_dirs("", desk.time() + 10) is None


def test_unpacking_keeps_members_inside_their_folder(desk, home):
    archive = put(desk, Path(home, "Downloads", "evil.zip"),
                  scenes.zip_bytes({"../outside.jpg": scenes.image_bytes("JPEG"), "/abs.jpg": b"x",
                                    "3.jpg": scenes.image_bytes("JPEG"), "10.png": scenes.image_bytes("PNG"),
                                    "clip.mp4": b"v"}))
    folder, media = MAX._extract_zip_file(archive)
    assert folder == Path(home, "Downloads", "evil")
    assert [p.name for p in media] == ["3.jpg", "10.png", "clip.mp4"]
    assert not Path(home, "Downloads", "outside.jpg").exists() and not archive.exists()
    pictures, videos = MAX._split_media_by_type(media)
    assert [p.name for p in pictures] == ["3.jpg", "10.png"] and [p.name for p in videos] == ["clip.mp4"]
    assert MAX._extract_zip_file(Path(home, "missing.zip")) == (None, [])


@pytest.mark.parametrize("fails, expected_kinds", [
    ((), ["click"]),
    (("Click",), ["double_click"]),
    (("Click", "DoubleClick"), ["invoke"]),
])
def test_try_click_strategies(desk, fails, expected_kinds):
    window = scenes.miniapp_window(desk, title="产品笔记pro")
    kinds = []
    button = window.page.button("按钮", (1300, 300, 1400, 340), on_click=lambda e: kinds.append(e.kind))
    button.on("on_double_click", lambda e: kinds.append(e.kind))
    for name in fails:
        desk.faults.inject(f"uia.{name}", raises=RuntimeError(name))
    control = uia.ControlFromHandle(window.hwnd).ButtonControl(Name="按钮")
    assert MAX._try_click(control) is True
    assert kinds[-1] == expected_kinds[-1]


def test_send_enter_presses_the_default_button_of_a_dialog_that_lost_its_field(desk, home):
    dialog = scenes.save_as_dialog(desk, folder="下载", file_name="a.zip", content=ARCHIVE)
    other = desk.window("Notepad", "记事本", (0, 0, 400, 300))
    desk.SetForegroundWindow(dialog.window.hwnd)
    desk.SetFocus(dialog.window.hwnd)  # the dialog itself, not its name field, has the focus
    MAX._send_enter()
    assert dialog.window.destroyed and Path(home, "Downloads", "a.zip").exists()
    assert not other.destroyed


@pytest.mark.parametrize("payload, unpacked", [
    (ARCHIVE, True),
    (b"not a zip at all", False),
    (scenes.zip_bytes({"1.jpg": bytes(1 << 20)}, declared_sizes={"1.jpg": 1000}), False),
], ids=["sound", "garbage", "inflates-past-its-size"])
def test_unpacking_lines_carry_the_pro_tag(desk, home, capsys, gmx, payload, unpacked):
    archive = put(desk, Path(home, "Downloads", "note.zip"), payload)
    capsys.readouterr()
    folder, media = gmx._extract_zip_file(archive)
    assert (folder is not None, archive.exists()) == (unpacked, not unpacked)
    printed = capsys.readouterr().out.splitlines()
    assert printed and all(line.startswith("[GoodsMemoMax] ") for line in printed)
    assert any("解压成功" in line if unpacked else "解压失败" in line for line in printed)
    gmx._extract_zip_file(Path(home, "missing.zip"))
    assert capsys.readouterr().out.startswith("[GoodsMemoMax] Zip文件不存在或路径无效: ")


def test_unpacking_keeps_members_of_one_name(desk, home):
    archive = put(desk, Path(home, "Downloads", "note.zip"),
                  scenes.zip_bytes([("1.jpg", b"one"), ("1.jpg", b"two"), ("2.jpg", b"x")]))
    folder, media = MAX._extract_zip_file(archive)
    assert sorted((p.name, p.read_bytes()) for p in media) == [("1 (2).jpg", b"two"), ("1.jpg", b"one"),
                                                                ("2.jpg", b"x")]


def test_a_member_cut_by_a_file_size_limit_fails_the_unpacking(desk, home, tmp_path):
    payload = scenes.zip_bytes([("1.jpg", b"x"), ("2.jpg", b"\xab" * 900)])  # a tail under one buffer
    archive = put(desk, Path(home, "Downloads", "note.zip"), payload)
    setup = "from pathlib import Path\nfrom kestrix.miniapp import goodsmemo_max as gmx"
    got = outcome(f"gmx._extract_zip_file(Path({str(archive)!r}))", setup=setup, home=tmp_path / "other-home",
                  file_size_limit=512)
    assert got == "value (None, [])"
    assert archive.read_bytes() == payload
    assert sorted(p.name for p in Path(home, "Downloads", "note").iterdir()) == ["1.jpg"]


def test_a_member_whose_close_fails_fails_the_unpacking(desk, home, tmp_path):
    payload = scenes.zip_bytes([("1.jpg", b"x"), ("2.jpg", b"two")])
    archive = put(desk, Path(home, "Downloads", "note.zip"), payload)
    setup = "from pathlib import Path\nfrom kestrix.miniapp import goodsmemo_max as gmx\ngmx.DEBUG_GOODSMEMO_MAX = True"
    done = run_call(f"gmx._extract_zip_file(Path({str(archive)!r}))", setup=setup, home=tmp_path / "other-home",
                    close_fails_for=os.path.join("note", "2.jpg"))
    assert done.value == "value (None, [])"
    assert archive.read_bytes() == payload
    assert sorted(p.name for p in Path(home, "Downloads", "note").iterdir()) == ["1.jpg"]
    assert [line.startswith("[GoodsMemoMax] 解压失败: cannot close ") for line in done.out if "解压失败" in line] == [True]


def test_a_repeated_member_keeps_its_place_in_number_order(desk, home):
    archive = put(desk, Path(home, "Downloads", "note.zip"),
                  scenes.zip_bytes([(f"{n}.jpg", b"x") for n in (1, 2, 3, 10, 10)]))
    _folder, media = MAX._extract_zip_file(archive)
    assert [p.name for p in media] == ["1.jpg", "2.jpg", "3.jpg", "10.jpg", "10 (2).jpg"]


@pytest.mark.parametrize("asked", ["../outside/note.zip", "{outside}/note.zip", "C:\\Windows\\note.zip",
                                   "sub/note.zip", "note.zip. "])
def test_the_lookup_by_name_looks_only_in_its_folders(desk, home, gmx, asked):
    downloads, outside = Path(home, "Downloads"), Path(home, "outside")
    since = desk.time()
    put(desk, outside / "note.zip")
    put(desk, downloads / "sub" / "note.zip")
    inside = put(desk, downloads / "note.zip", age=-1)
    assert gmx._find_zip_by_name_in_common_dirs(asked.format(outside=outside), since, [str(downloads)]) == inside
