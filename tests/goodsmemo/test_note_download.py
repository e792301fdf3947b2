"""The note entry on the download-all path: one archive through Save As,
unpacked, and the page order's slots filled with its files."""

import os
from pathlib import Path

import pytest

from kestrix import sim
from kestrix.sim import scenes

NOTE = [("text", "第一段"), ("image",), ("text", "第二段"), ("video",), ("image",), ("image",)]
ARCHIVE = {"10.jpg": b"ten", "2.jpg": b"two", "IMG_20240101_0007.jpg": b"seven", "1.mp4": b"video"}
EMPTY = {"texts": [], "images": [], "content": []}


def assert_record_invariants(record):
    assert list(record) == ["texts", "images", "content"]
    assert len(record["content"]) == len(record["texts"]) + len(record["images"])
    assert [c for c in record["content"] if isinstance(c, str)] == record["texts"]
    assert [c for c in record["content"] if isinstance(c, Path)] == record["images"]
    assert len(set(record["images"])) == len(record["images"])


@pytest.mark.parametrize("confirm", ["确认下载", "确定下载"])
def test_download_all_fills_the_page_order(gm, desk, home, confirm):
    scenes.main_window(desk)
    scene = scenes.note_window(desk, NOTE, confirm_name=confirm,
                               after_confirm=scenes.save_as_after(scenes.zip_bytes(ARCHIVE), grow_chunks=3))
    record = gm.process_goodsmemo_miniapp()
    assert_record_invariants(record)
    assert record["texts"] == ["第一段", "第二段"]
    assert [p.read_bytes() for p in record["images"]] == [b"two", b"video", b"seven", b"ten"]
    assert [c if isinstance(c, str) else c.name for c in record["content"]] == [
        "第一段", "2.jpg", "第二段", "1.mp4", "IMG_20240101_0007.jpg", "10.jpg"]
    assert scene.clicks == ["下载", "下载保存全部", confirm]
    assert not os.path.exists(os.path.join(home, "Downloads", "商品笔记.zip"))
    assert record["images"][0].parent == Path(home, "Downloads", "商品笔记")
    assert [e.target for e in desk.log.messages(sim.WM_CLOSE)] == [scene.window] and scene.window.destroyed
    assert all(p.alive for p in desk.processes.values())


def test_more_slots_than_files_and_more_files_than_slots(gm, desk):
    scenes.main_window(desk)
    scenes.note_window(desk, [("image",), ("image",), ("image",), ("video",)],
                       after_confirm=scenes.save_as_after(scenes.zip_bytes({"1.jpg": b"a", "2.jpg": b"b",
                                                                            "3.mov": b"c", "4.mov": b"d"})))
    record = gm.process_goodsmemo_miniapp()
    assert [p.name for p in record["images"]] == ["1.jpg", "2.jpg", "3.mov"]


def test_no_note_window_gives_the_empty_record(gm, desk):
    scenes.main_window(desk)
    start = desk.clock.elapsed
    assert gm.process_goodsmemo_miniapp() == EMPTY
    assert 29.9 <= desk.clock.elapsed - start < 31.0


def test_a_page_that_never_settles_gives_the_empty_record_and_stays_open(gm, desk):
    scenes.main_window(desk)
    scene = scenes.note_window(desk, NOTE)
    spinner = scene.page.add(sim.Element("TextControl", "加载中", rect=(1220, 900, 1300, 920)), scrolls=False)
    desk.clock.every(0.3, lambda: spinner.move(1, 0))
    assert gm.process_goodsmemo_miniapp() == EMPTY
    assert not scene.window.destroyed and desk.log.messages(sim.WM_CLOSE) == []


def test_a_confirmation_followed_by_nothing_gives_the_empty_record_and_closes(gm, desk):
    scenes.main_window(desk)
    scene = scenes.note_window(desk, NOTE)
    assert gm.process_goodsmemo_miniapp() == EMPTY
    assert scene.window.destroyed


def test_an_archive_found_under_another_name_is_unpacked_and_kept(gm, desk, home):
    """The client saved elsewhere than the dialog said: the landing finds the
    newest fresh archive, which is not the flow's to delete."""
    def saved_under_another_name(path):
        os.replace(path, os.path.join(os.path.dirname(path), "别的名字.zip"))

    def save_as(scene):
        desk.clock.after(0.5, lambda: scenes.save_as_dialog(desk, folder="下载", file_name="商品笔记.zip",
                                                            content=scenes.zip_bytes({"1.jpg": b"x"}),
                                                            on_saved=saved_under_another_name))

    scenes.main_window(desk)
    scenes.note_window(desk, [("image",)], after_confirm=save_as)
    record = gm.process_goodsmemo_miniapp()
    assert [p.read_bytes() for p in record["images"]] == [b"x"]
    assert os.path.exists(os.path.join(home, "Downloads", "别的名字.zip"))
