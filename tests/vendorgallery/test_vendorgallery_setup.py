"""The module's namespace: signatures, constants, what it binds at load,
and the counter parser."""
from __future__ import annotations

import inspect

import pytest

from kestrix.auto import photostage
from kestrix.miniapp import goodsmemo, vendorgallery
from kestrix.ui import component

SIGNATURES = {
    "_dprint": "(msg)",
    "_parse_vendor_gallery_counter": "(text)",
    "_enum_vendorgallery_hwnds": "()",
    "_search_vendorgallery_hwnd": "(timeout=5.0)",
    "_search_all_vendorgallery_hwnds": "(timeout=3.0)",
    "_close_single_vendorgallery_window": "(target)",
    "_close_vendorgallery_window": "(hwnd_album=None, timeout_search=3.0)",
    "_click_image_and_save": "(hwnd_main, img_ctrl)",
    "_get_page_state": "(hwnd)",
    "_send_page_down": "(hwnd)",
    "_handle_save_image_dialog": "(timeout=5.0)",
    "process_vendorgallery_miniapp": "()",
}


@pytest.mark.parametrize("name, signature", SIGNATURES.items())
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(vendorgallery, name))) == signature


def test_constants_and_bindings_at_load():
    assert vendorgallery.DEBUG_VENDORGALLERY is True
    assert vendorgallery.VENDORGALLERY_TITLES == ("微商相册", "微购相册", "微购相册Lite", "微购相册lite", "种草相册Lite",
                                                  "种草相册lite")
    assert vendorgallery.VENDORGALLERY_TITLES_LOWER == {"微商相册", "微购相册", "微购相册lite", "种草相册lite"}
    assert vendorgallery._wait_for_content_load is goodsmemo._wait_for_content_load
    assert vendorgallery.WeChatImage is component.WeChatImage
    for name in ("_wait_preview_window", "_copy_from_preview_window", "_close_preview_window"):
        assert getattr(vendorgallery, name) is getattr(photostage, name)


def test_docstrings():
    assert vendorgallery._enum_vendorgallery_hwnds.__doc__ == "枚举当前所有可见的微商相册系列小程序窗口。"
    assert vendorgallery._close_single_vendorgallery_window.__doc__ == "关闭单个微商相册系列窗口。"


@pytest.mark.parametrize("text, total", [
    ("1/9", 9), (" 1 / 9 ", 9), ("0/0", 0), ("３/１２", 12), ("12/345", 345),
    ("1/9/3", None), ("a/9", None), ("/9", None), ("9/", None), ("9", None), ("", None), (None, None),
    ("1/-9", None), ("1/9.0", None),
])
def test_counter_parser(text, total):
    assert vendorgallery._parse_vendor_gallery_counter(text) == total


def test_dprint_follows_the_switch(capsys, monkeypatch):
    vendorgallery._dprint("[VendorGallery] 一行")
    monkeypatch.setattr(vendorgallery, "DEBUG_VENDORGALLERY", False)
    vendorgallery._dprint("[VendorGallery] 不打印")
    assert capsys.readouterr().out == "[VendorGallery] 一行\n"
