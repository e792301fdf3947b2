"""Album page helpers: snapshot, one page down, a picture saved through the
client's image preview."""
from __future__ import annotations

from pathlib import Path

import pytest

from module_loading import lines
from kestrix import uia
from kestrix.miniapp import vendorgallery as vg
from kestrix.sim import scenes


def long_album(desk, **keys):
    album = scenes.album_window(desk, rect=(100, 50, 900, 850), counter=None)
    for i in range(40):
        album.page.text(f"第{i}条", (120, 100 + 120 * i, 400, 130 + 120 * i))
        album.page.image((420, 100 + 120 * i, 520, 200 + 120 * i), name=f"图{i}")
    if keys:
        album.page.listen_keys(**keys)
    return album


def test_page_state_takes_the_last_fifty_texts_and_images(desk):
    album = long_album(desk)
    state = vg._get_page_state(album.window.hwnd)
    assert state.startswith("第15条|1900") and state.endswith("图39|4780")
    assert state.count("|") == 50
    assert vg._get_page_state(0xBAD) == ""


@pytest.mark.parametrize("keys, way", [
    ({"at_root": True}, "方式1生效(UIA SendKeys)"),
    ({"page_down": True, "arrow_down": False}, "方式2生效(keybd_event)"),
    ({"page_down": False, "arrow_down": True}, "替代方案生效(ArrowDown)"),
])
def test_page_down_tries_three_ways(desk, capsys, keys, way):
    album = long_album(desk, **keys)
    assert vg._send_page_down(album.window.hwnd) is True
    assert album.page.offset > 0
    out = lines(capsys)
    assert out[0] == "[VendorGallery] 开始执行 PageDown 滚动..."
    assert out[1] == "[VendorGallery] 点击获取焦点: (885, 450)"
    assert out[-1] == f"[VendorGallery] PageDown {way}"


def test_page_down_on_a_page_that_does_not_move(desk, capsys):
    album = long_album(desk, page_down=False, arrow_down=False)
    assert vg._send_page_down(album.window.hwnd) is False
    out = lines(capsys)
    assert "[VendorGallery] PageDown(B) 尝试点击获取焦点: (880, 650)" in out
    assert out[-1] == "[VendorGallery] PageDown 及替代方案均未生效"


def _picture(desk, album, on_click):
    element = album.page.image((1300, 300, 1400, 400), name="图片")
    element.on("on_click", on_click)
    return uia.ControlFromHandle(album.window.hwnd).ImageControl(Name="图片")


def test_a_picture_saved_through_the_preview(desk, home, tmp_path):
    main = scenes.main_window(desk)
    album = scenes.album_window(desk, counter=None)
    picture = tmp_path / "大图.png"
    picture.write_bytes(scenes.image_bytes("PNG"))
    box = {}
    control = _picture(desk, album, lambda e: box.setdefault("preview", scenes.preview_window(desk, image_path=picture)))
    saved = vg._click_image_and_save(main.hwnd, control)
    assert isinstance(saved, Path) and saved.read_bytes() == picture.read_bytes()
    assert box["preview"].destroyed and desk.foreground == main.hwnd


def test_no_preview_gives_none_at_once(desk, home):
    main = scenes.main_window(desk)
    album = scenes.album_window(desk, counter=None)
    control = _picture(desk, album, lambda e: None)
    start = desk.clock.elapsed
    assert vg._click_image_and_save(main.hwnd, control) is None
    assert desk.clock.elapsed - start < 4.0
    assert desk.foreground == album.window.hwnd
