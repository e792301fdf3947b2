"""The saved archive landing on disk: candidates, the size-stability waits,
and the save through the dialog end to end."""
import os
import zipfile
from pathlib import Path

import pytest

from kestrix.sim import scenes

ARCHIVE = scenes.zip_bytes({f"{i}.png": scenes.image_bytes(color=(i * 40, 80, 40)) for i in range(1, 4)})


def put(desk, home, *parts, data=ARCHIVE, age=0.0):
    return scenes.write_file(desk, os.path.join(home, *parts), data, at=desk.time() - age)


def test_candidate_sources_in_order(gm, desk, home):
    since = desk.time()
    expected = Path(put(desk, home, "Downloads", "批次", "note.zip"))
    put(desk, home, "Desktop", "newer.zip")
    dirs = gm._common_download_dirs()
    assert dirs == [os.path.join(home, d) for d in ("Desktop", "Downloads", "Documents")]
    assert gm._find_fresh_zip_candidate(expected, dirs, since) == expected
    # The expected name in another folder, then the newest fresh archive.
    assert gm._find_fresh_zip_candidate(Path(home, "gone", "newer.zip"), dirs, since) == Path(home, "Desktop", "newer.zip")
    assert gm._find_fresh_zip_candidate(None, dirs, since) == Path(home, "Desktop", "newer.zip")


@pytest.mark.parametrize("age, fresh", [(1.9, True), (2.0, True), (2.1, False)])
def test_freshness_tolerance(gm, desk, home, age, fresh):
    path = put(desk, home, "Downloads", "a.zip", age=age)
    assert gm._zip_mtime_ok(Path(path), desk.time()) is fresh
    assert gm._find_fresh_zip_candidate(None, [os.path.join(home, "Downloads")], desk.time()) == (Path(path) if fresh else None)


def test_latest_zip_under(gm, desk, home):
    put(desk, home, "Documents", "old.zip", age=10)
    newest = put(desk, home, "Documents", "new.zip", age=1)
    put(desk, home, "Documents", "newest.txt")
    assert gm._latest_zip_under(os.path.join(home, "Documents"), desk.time() - 5) == Path(newest)
    assert gm._latest_zip_under(os.path.join(home, "Documents"), desk.time()) is None
    assert gm._latest_zip_under(os.path.join(home, "nowhere"), 0) is None
    assert gm._zip_mtime_ok(Path(home, "Documents"), 0) is False


def grow(desk, path, data, chunks, interval, pause_after=None, pause=0.0):
    """Writes `data` in chunks, one every `interval`; optionally stalls for
    `pause` seconds after chunk number `pause_after` (a truncated archive
    whose size holds still for a while)."""
    size = -(-len(data) // chunks)
    parts = [data[i:i + size] for i in range(0, len(data), size)]
    scenes.write_file(desk, path, parts[0])
    t = 0.0
    for n, part in enumerate(parts[1:], start=1):
        t += interval + (pause if n == pause_after else 0.0)
        desk.clock.after(t, lambda part=part: scenes.write_file(desk, path, part, append=True))
    return t


def test_growing_archive_lands_after_it_holds_still(gm, desk, home, lines):
    path = os.path.join(home, "Downloads", "note.zip")
    start = desk.time()
    last_chunk = grow(desk, path, ARCHIVE, chunks=4, interval=1.0)
    got = gm._wait_saved_zip_ready(saved_path=Path(path), current_dir="下载", save_begin_ts=start)
    assert got == Path(path)
    assert desk.time() - start >= last_chunk + gm.ZIP_STABLE_SECONDS
    assert zipfile.ZipFile(got).namelist() == ["1.png", "2.png", "3.png"]
    out = lines()
    assert out[0] == f"[Select] 落盘等待 预期={path} 目录=['Downloads', 'Desktop', 'Documents']"
    assert out[-1] == f"[Select] Zip 已就绪: {path} size={len(ARCHIVE)}"


def test_a_stalled_truncated_archive_is_not_taken(gm, desk, home):
    # The writer stalls for 5 s half way: the size holds still, but the
    # archive has no directory yet, so the wait goes on to the real end.
    path = os.path.join(home, "Downloads", "note.zip")
    start = desk.time()
    last_chunk = grow(desk, path, ARCHIVE, chunks=2, interval=1.0, pause_after=1, pause=5.0)
    assert gm._wait_saved_zip_ready(saved_path=Path(path), current_dir="下载", save_begin_ts=start) == Path(path)
    assert desk.time() - start >= last_chunk
    assert zipfile.ZipFile(path).testzip() is None
    grow(desk, path, ARCHIVE, chunks=2, interval=1.0, pause_after=1, pause=5.0)
    start = desk.time()
    assert gm._wait_zip_file_ready(path, timeout=60) is True
    assert desk.time() - start >= last_chunk


def test_wait_gives_up_and_reports_progress(gm, desk, home, lines):
    app = scenes.miniapp_window(desk)
    start = desk.time()
    assert gm._wait_saved_zip_ready(saved_path=None, current_dir="", save_begin_ts=start, miniapp_hwnd=app.hwnd,
                                    timeout=25) is None
    assert 25 <= desk.time() - start < 25.6
    out = lines()
    assert out[0] == "[Select] 落盘等待 预期=(扫描最新zip) 目录=['Desktop', 'Downloads', 'Documents']"
    assert out[1:4] == [f"[Select] 等待 zip 落盘中… zip=尚未发现 miniapp=存活 hwnd={app.hwnd:#x}"] * 3
    assert out[-1] == "[Select] 等待 Zip 落盘超时或未找到文件"


def test_zero_timeout_means_the_setting_and_empty_archives_never_land(gm, desk, home, monkeypatch):
    monkeypatch.setattr(gm, "ZIP_DOWNLOAD_TIMEOUT", 4.0)
    put(desk, home, "Desktop", "empty.zip", data=b"")
    start = desk.time()
    assert gm._wait_saved_zip_ready(saved_path=None, current_dir="", save_begin_ts=start, timeout=0) is None
    assert 4.0 <= desk.time() - start < 4.6


def test_single_path_wait(gm, desk, home, lines):
    assert gm._wait_zip_file_ready("") is False
    old = put(desk, home, "Downloads", "old.zip", age=0.6)
    assert gm._wait_zip_file_ready(old, timeout=3, since=desk.time()) is False
    fresh = put(desk, home, "Downloads", "fresh.zip", age=0.4)
    assert gm._wait_zip_download_complete(Path(fresh), 3, 1.0, desk.time()) is True
    out = lines()
    assert out[0] == f"[GoodsMemoV2] 等待Zip下载完成超时: {old}"
    assert out[-1] == f"[GoodsMemoV2] Zip文件大小已稳定，视为下载完成: {fresh}, size={len(ARCHIVE)}"


@pytest.mark.parametrize("variant", ["plain", "other name", "older zip", "clipboard held", "hidden Save File",
                                     "no item 1", "address in English"])
def test_save_through_the_dialog(gm, desk, home, lines, variant):
    app = scenes.miniapp_window(desk)
    options = dict(folder="下载\\批次", file_name="笔记素材.zip", content=ARCHIVE, grow_chunks=3)
    landed = os.path.join(home, "Downloads", "批次", "笔记素材.zip")
    if variant == "other name":
        options["lands_as"] = "笔记素材(1).zip"
        landed = os.path.join(home, "Downloads", "批次", "笔记素材(1).zip")
    if variant == "older zip":
        put(desk, home, "Downloads", "批次", "笔记素材.zip", data=b"old", age=600)
    if variant == "hidden Save File":
        scenes.save_as_dialog(desk, title="Save File").window.visible = False
        options["title"] = "Save As"
    if variant == "no item 1":
        options["save_id"] = 0
    if variant == "address in English":
        options.update(folder="Downloads", address_prefix="Address: ")
        landed = os.path.join(home, "Downloads", "笔记素材.zip")
    holder = []
    if variant == "clipboard held":
        desk.clipboard.set_text("别的程序的内容")
        desk.hold_clipboard()
        desk.clock.after(4.5, desk.release_clipboard)
    dialogs = []
    desk.clock.after(3.0, lambda: dialogs.append(scenes.save_as_dialog(desk, **options)))
    start = desk.time()
    got = gm._save_zip_from_dialog(start, False, app.hwnd)
    assert got == Path(landed)
    assert dialogs[0].window.destroyed
    assert desk.time() - start >= 3.0 + 2.0 + gm.ZIP_STABLE_SECONDS
    assert zipfile.ZipFile(got).namelist() == ["1.png", "2.png", "3.png"]
    out = lines()
    assert f"[Select] 保存对话框 hwnd={dialogs[0].window.hwnd:#x}" in out
    assert f"[Select] 点击保存后小程序仍存活 hwnd={app.hwnd:#x}" in out
    assert holder == []


def test_without_a_dialog_or_save_button(gm, desk, home, lines):
    assert gm._save_zip_from_dialog(0, False, None) is None
    assert "[Select] 保存对话框 hwnd=None" in lines()
    scenes.save_as_dialog(desk, save_id=0, save_caption="确定")
    assert gm._save_zip_from_dialog(0, True, 0) is None
    assert lines()[-1] == "[Select] 点击保存按钮失败"


def test_empty_copied_name_scans_for_the_newest_archive(gm, desk, home, lines):
    # Nothing copied (an empty name field): no expected path, the newest
    # fresh archive is taken, and without a window no window lines.
    desk.clock.after(1.0, lambda: scenes.save_as_dialog(desk, folder="桌面", file_name="", content=ARCHIVE,
                                                         lands_as="素材.zip"))
    got = gm._save_zip_from_dialog(0, False, None)
    assert got == Path(home, "Desktop", "素材.zip")
    out = lines()
    assert f"[Select] 保存目录='{os.path.join(home, 'Desktop')}' 文件名='' 预期路径=None" in out
    assert not any("小程序" in line for line in out)
    assert "[Select] 落盘等待 预期=(扫描最新zip) 目录=['Desktop', 'Downloads', 'Documents']" in out


def test_a_path_holding_a_nul_names_no_archive(gm, desk, home):
    # The system reads a path only up to a NUL: what lies before it must not stand in for the path.
    downloads = os.path.join(home, "Downloads")
    archive = put(desk, home, "Downloads", "a.zip")
    since = desk.time() - 1
    assert gm._zip_mtime_ok(archive + "\0/../b.zip", since) is False
    assert gm._latest_zip_under(downloads + "\0/elsewhere", since) is None
    assert gm._find_fresh_zip_candidate(archive + "\0", [downloads + "\0"], since) is None
    assert gm._extract_zip_file(archive + "\0/../../x.zip") == (None, [])
    assert os.listdir(downloads) == ["a.zip"]
