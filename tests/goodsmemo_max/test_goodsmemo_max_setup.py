"""Module values, signatures, the chrome test and the anchor."""
from __future__ import annotations

import inspect
import os
import subprocess
import sys

import pytest

from pro_module import MAX, PRO_HOME

SIGNATURES = {
    "process_goodsmemo_max_miniapp": "()",
    "_dprint": "(message)",
    "_search_miniapp_hwnd": "(timeout=30.0)",
    "_wait_window_ready": "(hwnd, timeout=20.0)",
    "_wait_controls_ready": "(hwnd, timeout=20.0, min_controls=6)",
    "_wait_for_content_load": "(hwnd, timeout=30.0, stable_checks=2)",
    "_wait_save_file_dialog": "(timeout=900.0)",
    "_wait_path_exists": "(path, timeout=60.0)",
    "_wait_zip_download_complete": "(path, timeout=900.0, stable_seconds=3.0)",
    "_find_zip_by_name_in_common_dirs": "(file_name, since, extra_dirs=None)",
    "_handle_restart_update_dialog": "(hwnd, timeout=2.5)",
    "_close_miniapp_window": "(hwnd=None, timeout=3.0)",
    "_click_bottom_download": "(hwnd, timeout=30.0)",
    "_click_one_key_download": "(hwnd, timeout=30.0)",
    "_user_dir": "(*parts)",
    "_extract_title_and_content": "(hwnd)",
}


def bare(fn) -> str:
    sig = inspect.signature(fn)
    return str(sig.replace(parameters=[p.replace(annotation=p.empty) for p in sig.parameters.values()],
                           return_annotation=sig.empty))


@pytest.mark.parametrize("name, signature", SIGNATURES.items())
def test_signatures(name, signature):
    assert bare(getattr(MAX, name)) == signature


SERVICES = """_dprint _normalize_text _is_editor_window_title _miniapp_window_matches _find_miniapp_hwnd _list_children
_find_child_miniapp_hwnd _find_wechat_main_hwnd _search_miniapp_hwnd _get_controls _window_valid _wait_controls_ready
_wait_window_ready _find_clickable_controls _wait_target_control _clear_clipboard_text _read_clipboard_text
_send_ctrl_c _wait_save_file_dialog _extract_dialog_dir _user_dir _common_download_dirs _resolve_display_name_to_path
_resolve_saved_zip_path _latest_zip_under _collect_state_signature _wait_for_content_load _extract_zip_file
_split_media_by_type _handle_restart_update_dialog _close_miniapp_window""".split()


def test_the_note_services_live_in_the_namespace_without_importing_goodsmemo():
    assert len(SERVICES) == 31 and all(callable(getattr(MAX, name)) for name in SERVICES)
    code = "import sys, kestrix.miniapp.goodsmemo_max; print('kestrix.miniapp.goodsmemo' in sys.modules)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert out.strip() == "False"


def test_tables():
    assert len(MAX._UI_TEXT_SKIP_KEYS) == 29 and "松开使用产品笔记pro打开" in MAX._UI_TEXT_SKIP_KEYS
    assert MAX._DISPLAY_NAME_TO_PATH["下载"] == os.path.join(PRO_HOME, "Downloads")
    assert MAX._DISPLAY_NAME_TO_PATH["我的文档"] == os.path.join(PRO_HOME, "Documents")
    assert len(MAX._DISPLAY_NAME_TO_PATH) == 13


@pytest.mark.parametrize("env, debug, timeout, stable", [
    ({}, False, 180.0, 1.0),
    ({"KESTRIX_DEBUG_MINIAPP": "  YeS ", "KESTRIX_ZIP_TIMEOUT": "60", "KESTRIX_ZIP_STABLE_SEC": "2.5"}, True, 60.0, 2.5),
    ({"KESTRIX_DEBUG_MINIAPP": "2"}, False, 180.0, 1.0),
])
def test_settings_are_read_at_import(env, debug, timeout, stable):
    code = ("import kestrix.miniapp.goodsmemo_max as m; "
            "print(m.DEBUG_GOODSMEMO_MAX, m.ZIP_DOWNLOAD_TIMEOUT, m.ZIP_STABLE_SECONDS)")
    clean = {k: v for k, v in os.environ.items() if not k.startswith("KESTRIX_")}
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True,
                         env={**clean, **env}).stdout
    assert out.split() == [str(debug), str(timeout), str(stable)]


def test_a_bad_setting_fails_the_import():
    code = "import kestrix.miniapp.goodsmemo_max"
    env = {**os.environ, "KESTRIX_ZIP_TIMEOUT": "soon"}
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)
    assert run.returncode != 0 and "ValueError" in run.stderr


@pytest.mark.parametrize("name, value", [
    ("KESTRIX_ZIP_TIMEOUT", ""), ("KESTRIX_ZIP_TIMEOUT", "\udcff"), ("KESTRIX_ZIP_STABLE_SEC", "1,5"),
    ("KESTRIX_ZIP_STABLE_SEC", "３秒"),
])
def test_a_setting_that_is_no_number_names_itself(name, value):
    env = {**os.environ, name: value}
    run = subprocess.run([sys.executable, "-c", "import kestrix.miniapp.goodsmemo_max"], capture_output=True,
                         text=True, env=env)
    assert run.returncode != 0
    assert f"ValueError: {name}: could not convert string to float: " in run.stderr


@pytest.mark.parametrize("text, unwanted", [
    ("12:30", True), ("9:05", True), ("123", True), ("1234", False), ("4K", False), ("…", True),
    ("下 载", True), ("松开使用 产品笔记pro 打开", True), ("来自 小店", True), ("来自「小店」", True),
    ("来自小店", False), ("", True), (None, True), ("新款外套", False), ("１２", True),
])
def test_chrome_test(text, unwanted):
    assert MAX._is_unwanted_text(text) is unwanted
