"""One album post harvested end to end on the simulated desktop."""
from __future__ import annotations

import os
from pathlib import Path

import pytest

from module_loading import lines
from kestrix import sim
from kestrix.miniapp import vendorgallery as vg
from kestrix.sim import scenes
from kestrix.sim.scenes import album as album_scene
from kestrix.sim.scenes import AlbumFile

EMPTY = {"texts": [], "images": [], "content": []}


def post_files():
    return [AlbumFile("p1.jpg", scenes.image_bytes("JPEG")), AlbumFile("p2.jpg", scenes.image_bytes("GIF")),
            AlbumFile("v1.mp4", b"\x00\x00\x00\x18ftypmp42", video=True)]


def test_a_post_with_a_counter_three_dialogs_text_and_drop_list(desk, home, capsys):
    other = scenes.album_window(desk, title="微购相册")  # behind: the harvest takes the topmost album
    album = scenes.album_window(desk, files=post_files(), counter="1/3", post_text="春季新款 现货速发")
    result = vg.process_vendorgallery_miniapp()
    downloads = Path(home, "Downloads")
    assert result == {
        "texts": ["春季新款 现货速发"],
        "images": [downloads / "p1.jpg", downloads / "p2.gif", downloads / "v1.mp4"],
        "content": ["春季新款 现货速发", downloads / "p1.jpg", downloads / "p2.gif", downloads / "v1.mp4"],
    }
    assert sorted(os.listdir(downloads)) == ["p1.jpg", "p2.gif", "v1.mp4"]
    assert album.window.destroyed and other.window.destroyed
    assert [d.window.title for d in album.dialogs] == ["Save Image", "Save Image", "Save Video"]
    out = lines(capsys)
    assert "[VendorGallery] 已达到预计张数 3，停止等待" in out
    assert f"[VendorGallery] 修正GIF后缀: {downloads / 'p2.jpg'} -> {downloads / 'p2.gif'}" in out
    assert "[VendorGallery] 获取到剪贴板文本: 春季新款 现货速发..." in out


def test_no_album_window_gives_the_empty_record_after_five_seconds(desk, capsys):
    assert vg.process_vendorgallery_miniapp() == EMPTY
    assert 5.0 <= desk.clock.elapsed < 5.3 and lines(capsys) == []


def test_no_download_text_closes_the_album(desk, capsys):
    album = scenes.album_window(desk, counter=None)
    album.download.name = "分享"
    assert vg.process_vendorgallery_miniapp() == EMPTY
    assert album.window.destroyed
    assert "[VendorGallery] 未找到'下载'按钮" in lines(capsys)


def _choice_line(out):
    return next(line for line in out if line.startswith("[VendorGallery] ") and "下载" in line and "Top=" in line)


@pytest.mark.parametrize("texts, expected", [
    # (name, left, top) of the Text controls besides the album's own
    ([("下载", 300, 500), ("1/9", 350, 520)], "找到'下载'(Top=500) 及相邻计数器: 1/9, 总张数=9"),
    ([("下载", 300, 500), ("2/4", 290, 550)], "找到'下载'(Top=500) 与同排计数器: 2/4, 总张数=4"),
    ([("下载", 300, 500), ("2/4", 269, 510), ("说明", 400, 505)], "无 1/N 计数器，使用唯一「下载」按钮(Top=500)，按单条处理"),
    ([("下载", 300, 500), ("下载", 300, 700)], "多条「下载」且无计数器，兜底点击最靠下项(Top=700)，按单条处理"),
])
def test_choice_of_download_and_count(desk, capsys, texts, expected):
    album = scenes.album_window(desk, counter=None)
    album.download.name = "商品"
    for name, left, top in texts:
        album.page.text(name, (left, top, left + 40, top + 18))
    vg.process_vendorgallery_miniapp()
    assert _choice_line(lines(capsys)) == "[VendorGallery] " + expected


def test_a_zero_count_ends_the_loop_at_the_first_save(desk, home):
    scenes.album_window(desk, files=post_files(), counter="0/0")
    result = vg.process_vendorgallery_miniapp()
    assert result["images"] == [Path(home, "Downloads", "p1.jpg")]


def test_dialogs_that_stop_coming_end_the_loop_five_seconds_after_the_last_save(desk, home, capsys):
    scenes.album_window(desk, files=post_files(), counter="1/9", stop_after=2)
    result = vg.process_vendorgallery_miniapp()
    assert [p.name for p in result["images"]] == ["p1.jpg", "p2.gif"] and result["texts"] == []
    assert "[VendorGallery] 连续一段时间未检测到新对话框，且已保存图片，结束循环" in lines(capsys)


def test_a_failing_click_falls_back_to_the_mouse_and_still_harvests(desk, home, capsys):
    album = scenes.album_window(desk, files=post_files()[:1], counter="1/1", post_text="文案")
    desk.faults.inject("uia.Click", raises=RuntimeError("element not clickable"))
    result = vg.process_vendorgallery_miniapp()
    assert result["texts"] == ["文案"] and result["images"] == [Path(home, "Downloads", "p1.jpg")]
    assert album.window.destroyed
    out = lines(capsys)
    assert "[VendorGallery] 模拟鼠标点击'下载'成功" in out and "[VendorGallery] 保存成功: " + str(
        Path(home, "Downloads", "p1.jpg")) in out


def test_gif_suffix_never_replaces_a_file_and_only_touches_saved_files(desk, home, tmp_path):
    downloads = Path(home, "Downloads")
    (downloads / "p2.gif").write_bytes(b"an older file")
    stranger = tmp_path / "other.jpg"
    stranger.write_bytes(scenes.image_bytes("GIF"))
    scenes.album_window(desk, files=post_files()[1:2], counter="1/1", post_text="文案",
                        drop_files=[stranger, downloads / "p2.jpg"])
    result = vg.process_vendorgallery_miniapp()
    assert result["images"] == [downloads / "p2_1.gif"]
    assert (downloads / "p2.gif").read_bytes() == b"an older file"
    assert stranger.exists()


@pytest.mark.parametrize("saved, fixed", [
    ("a" * 255, "a" * 251 + ".gif"),
    ("长" * 83 + ".jpeg", "长" * 83 + ".gif"),
    ("长" * 84 + ".jpg", "长" * 83 + ".gif"),
], ids=["no-suffix", "shorter-suffix", "too-long-when-proposed"])
def test_a_gif_of_the_longest_name_still_gets_its_suffix(desk, home, saved, fixed):
    downloads = Path(home, "Downloads")
    scenes.album_window(desk, files=[AlbumFile(saved, scenes.image_bytes("GIF"))], counter="1/1", post_text="文案")
    result = vg.process_vendorgallery_miniapp()
    assert result["images"] == [downloads / fixed] and os.listdir(downloads) == [fixed]


def test_without_a_new_copy_the_last_file_name_is_no_post_text(desk, home, capsys):
    scenes.album_window(desk, files=post_files()[:2], counter="1/2", post_text=None, drop_list=False)
    result = vg.process_vendorgallery_miniapp()
    assert result["texts"] == [] and len(result["images"]) == 2
    assert "[VendorGallery] 剪贴板自最后一个保存对话框后未变化，不取文本与文件列表" in lines(capsys)


@pytest.mark.parametrize("age", [86400, -3600], ids=["written-yesterday", "stamped-in-the-future"])
def test_an_old_file_kept_by_the_replace_prompt_is_not_reported(desk, home, capsys, age):
    downloads = Path(home, "Downloads")
    old = scenes.write_file(desk, downloads / "p1.jpg", b"yesterday", at=desk.time() - age)
    album = scenes.album_window(desk, files=post_files()[:1], counter="1/1", post_text="文案")
    result = vg.process_vendorgallery_miniapp()
    new = downloads / "p1_1.jpg"
    assert result == {"texts": ["文案"], "images": [new], "content": ["文案", new]}
    assert Path(old).read_bytes() == b"yesterday" and new.read_bytes() == post_files()[0].data
    assert album.window.destroyed and all(d.window.destroyed and d.prompt is None for d in album.dialogs)
    assert "[VendorGallery] 文件已存在，不覆盖，改用文件名: p1_1.jpg" in lines(capsys)


def test_a_late_first_write_is_waited_for(desk, home):
    scenes.album_window(desk, files=post_files()[:1], counter="1/1", first_write_delay=2.0)
    result = vg.process_vendorgallery_miniapp()
    assert result["images"] == [Path(home, "Downloads", "p1.jpg")]


def test_dialogs_whose_save_does_not_take_are_closed_by_the_end(desk, home, monkeypatch):
    open_dialog = album_scene.save_as_dialog

    def silent_save(*args, **kwargs):
        dialog = open_dialog(*args, **kwargs)
        dialog.save_button.on(sim.BM_CLICK, lambda _e: None)  # a read-only folder, and no word of it
        return dialog

    monkeypatch.setattr(album_scene, "save_as_dialog", silent_save)
    album = scenes.album_window(desk, files=post_files()[:1], counter="1/1", post_text="文案")
    assert vg.process_vendorgallery_miniapp() == EMPTY
    assert album.dialogs and all(d.window.destroyed for d in album.dialogs)
    assert album.window.destroyed and os.listdir(Path(home, "Downloads")) == []
