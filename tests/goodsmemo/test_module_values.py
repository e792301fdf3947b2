"""The module's values at load, settings from the environment, and the
documented signatures."""
import inspect
import os
import subprocess
import sys

import pytest

from goodsmemo_support import HOME

MODULE = "kestrix.miniapp.goodsmemo"


def load_in_subprocess(env_overrides, expression):
    env = {k: v for k, v in os.environ.items() if not k.startswith("KESTRIX_")}
    env.update(env_overrides)
    code = f"import {MODULE} as m; print(repr({expression}))"
    return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)


def test_values_at_load(gm):
    from kestrix import uia

    assert gm.uia is uia
    assert (gm.DEBUG_GOODSMEMO_V2, gm.DEBUG_SELECT_DOWNLOAD) == (False, False)
    assert (gm.ZIP_DOWNLOAD_TIMEOUT, gm.ZIP_STABLE_SECONDS, gm.SELECT_LONG_PRESS_SECONDS) == (180.0, 1.0, 3.0)
    assert (gm.SELECT_MEDIA_MIN_WIDTH, gm.SELECT_MEDIA_MIN_HEIGHT, gm.SELECT_CHECKMARK_Y_OFFSET,
            gm.SELECT_CHECKMARK_Y_TOLERANCE, gm.SELECT_CHECKMARK_MAX_W, gm.SELECT_CHECKMARK_MAX_H) == (60, 60, 14, 20, 22, 22)
    assert len(gm._UNWANTED_TEXT_KEYS) == 16
    assert {"\ue646", "松开使用商品笔记打开", "下载"} <= gm._UNWANTED_TEXT_KEYS
    assert all(not any(c.isspace() for c in key) for key in gm._UNWANTED_TEXT_KEYS)
    assert gm._DISPLAY_NAME_TO_PATH["桌面"] == os.path.join(HOME, "Desktop")
    assert gm._DISPLAY_NAME_TO_PATH["我的文档"] == os.path.join(HOME, "Documents")
    assert len(gm._DISPLAY_NAME_TO_PATH) == 13


@pytest.mark.parametrize("env, expression, expected", [
    ({"KESTRIX_DEBUG_MINIAPP": " Yes "}, "m.DEBUG_GOODSMEMO_V2", True),
    ({"KESTRIX_DEBUG_MINIAPP": "2"}, "m.DEBUG_GOODSMEMO_V2", False),
    ({"KESTRIX_DEBUG_SELECT": "ON"}, "m.DEBUG_SELECT_DOWNLOAD", True),
    ({"KESTRIX_ZIP_TIMEOUT": " 30 "}, "m.ZIP_DOWNLOAD_TIMEOUT", 30.0),
    ({"KESTRIX_ZIP_STABLE_SEC": "2.5"}, "m.ZIP_STABLE_SECONDS", 2.5),
    ({"KESTRIX_SELECT_LONG_PRESS": "1.25"}, "m.SELECT_LONG_PRESS_SECONDS", 1.25),
    ({"USERPROFILE": "/tmp/kx-profile", "HOME": "/tmp/kx-home"}, "m._DISPLAY_NAME_TO_PATH['下载']", "/tmp/kx-profile/Downloads"),
    ({"USERPROFILE": "", "HOME": "/tmp/kx-home"}, "m._DISPLAY_NAME_TO_PATH['下载']", "/tmp/kx-home/Downloads"),
])
def test_settings_from_the_environment(env, expression, expected):
    done = load_in_subprocess(env, expression)
    assert done.returncode == 0, done.stderr
    assert eval(done.stdout) == expected


@pytest.mark.parametrize("unset", [("HOME", "USERPROFILE"), ()], ids=["unset", "empty"])
def test_without_a_home_variable_the_folders_lie_in_the_accounts_home(unset):
    import pwd

    env = {k: v for k, v in os.environ.items() if not k.startswith("KESTRIX_") and k not in unset}
    env.update({} if unset else {"HOME": "", "USERPROFILE": ""})
    code = f"import {MODULE} as m; print(m._DISPLAY_NAME_TO_PATH['下载'])"
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "Downloads")


@pytest.mark.parametrize("name", ["KESTRIX_ZIP_TIMEOUT", "KESTRIX_ZIP_STABLE_SEC", "KESTRIX_SELECT_LONG_PRESS"])
def test_a_setting_that_is_no_number_stops_the_import(name):
    done = load_in_subprocess({name: "soon"}, "1")
    assert done.returncode != 0
    assert "ValueError" in done.stderr and "could not convert string to float: 'soon'" in done.stderr


@pytest.mark.parametrize("value", ["", "  ", "\udcff", "３秒", "1,5"])
def test_a_number_setting_that_is_no_number_names_itself(value):
    done = load_in_subprocess({"KESTRIX_ZIP_STABLE_SEC": value}, "1")
    assert done.returncode != 0
    assert "ValueError: KESTRIX_ZIP_STABLE_SEC: could not convert string to float: " in done.stderr


@pytest.mark.parametrize("name", ["KESTRIX_DEBUG_MINIAPP", "KESTRIX_DEBUG_SELECT"])
def test_a_switch_of_bytes_that_are_no_text_is_off_and_the_module_loads(name):
    done = load_in_subprocess({name: "\udcff on"}, "(m.DEBUG_GOODSMEMO_V2, m.DEBUG_SELECT_DOWNLOAD)")
    assert done.returncode == 0, done.stderr
    assert eval(done.stdout) == (False, False)


SIGNATURES = {
    "_dprint": "(message)", "_sprint": "(message)", "_normalize_text": "(text)", "_is_unwanted_text": "(text)",
    "_reset_learnt_author_names": "()",
    "_search_miniapp_hwnd": "(timeout=30.0)", "_miniapp_window_matches": "(hwnd)", "_is_editor_window_title": "(title)",
    "_find_wechat_main_hwnd": "()", "_find_child_miniapp_hwnd": "(root_hwnd)", "_list_children": "(hwnd)",
    "_find_miniapp_hwnd": "()", "_maximize_miniapp_height": "(hwnd)",
    "_get_controls": "(hwnd)", "_get_controls_safe": "(hwnd, retries=3)", "_window_valid": "(hwnd)",
    "_collect_state_signature": "(hwnd)", "_wait_window_ready": "(hwnd, timeout=20.0)",
    "_wait_controls_ready": "(hwnd, timeout=20.0, min_controls=6)",
    "_find_clickable_controls": "(hwnd, candidates)", "_dump_similar_control_names": "(hwnd, seed_words, limit=40)",
    "_wait_target_control": "(hwnd, candidates, timeout=30.0)",
    "_click_named_control": "(hwnd, candidates, wait_after=1.0, timeout=30.0)",
    "_clear_clipboard_text": "()", "_read_clipboard_text": "()", "_send_ctrl_c": "()",
    "_peek_save_file_dialog": "()", "_wait_save_file_dialog": "(timeout=900.0)", "_extract_dialog_dir": "(hwnd_dlg)",
    "_click_save_button": "(hwnd_dlg)", "_user_dir": "(*parts)", "_common_download_dirs": "()",
    "_resolve_display_name_to_path": "(raw_dir)", "_resolve_saved_zip_path": "(base_dir, raw_name)",
    "_zip_mtime_ok": "(path, since)", "_latest_zip_under": "(base_dir, since)",
    "_find_fresh_zip_candidate": "(saved_path, search_dirs, since)",
    "_wait_saved_zip_ready": "(*, saved_path, current_dir, save_begin_ts, miniapp_hwnd=None, timeout=None)",
    "_wait_zip_download_complete": "(path, timeout=None, stable_seconds=None, since=None, miniapp_hwnd=None)",
    "_wait_zip_file_ready": "(path, timeout=None, since=None, miniapp_hwnd=None)",
    "_miniapp_window_rect": "(hwnd)", "_get_select_content_y_bounds": "(hwnd, controls=None)",
    "_get_select_list_content_rect": "(hwnd)", "_has_select_download_header": "(hwnd, controls=None)",
    "_is_select_download_page": "(hwnd)", "_is_select_download_multi_mode": "(hwnd, controls=None)",
    "_has_over_100m_limit_dialog": "(hwnd)", "_find_chrome_render_hwnd": "(root_hwnd)",
    "_focus_select_page": "(hwnd)", "_click_control_center": "(ctrl, wait_after=0.15)",
    "_control_rect_key": "(ctrl)", "_control_type_name": "(ctrl)",
    "_dismiss_100m_limit_dialog": "(hwnd)",
    "_wait_post_confirm_download_state": "(hwnd, timeout=90.0, select_page_grace=0.0)",
    "_save_zip_from_dialog": "(begin_ts, close_miniapp, hwnd)",
    "_confirm_miniapp_download_then_save": "(hwnd, begin_ts, close_miniapp=False, label='')",
    "_is_media_thumbnail_image": "(ctrl, win_rect, controls, y_bounds=None, quiet=False)",
    "_is_photo_thumbnail_image": "(ctrl, win_rect, controls, y_bounds=None, quiet=False)",
    "_is_video_thumbnail_nearby": "(ctrl, controls)", "_stable_image_feature": "(ctrl)",
    "_collect_select_page_media_images": "(hwnd, controls=None)",
    "_checkmark_aligns_with_image": "(it, ib, marker_top, marker_bottom)",
    "_is_selected_checkmark_text": "(ctrl)", "_is_photo_checkbox_selected_ui": "(image_ctrl, controls)",
    "_row_already_selected": "(row)", "_prefilter_checkbox_markers": "(controls)",
    "_is_photo_selected_fast": "(image_ctrl, checkbox_markers)", "_enumerate_photo_rows": "(hwnd, controls=None)",
    "_long_press_control": "(ctrl, hwnd, seconds=None)",
    "_debug_dump_select_page_controls": "(hwnd, step, controls=None)",
}


@pytest.mark.parametrize("name", sorted(SIGNATURES))
def test_documented_signature(gm, name):
    fn = getattr(gm, name)
    plain = inspect.signature(fn).replace(return_annotation=inspect.Signature.empty)
    plain = plain.replace(parameters=[p.replace(annotation=inspect.Parameter.empty) for p in plain.parameters.values()])
    assert str(plain) == SIGNATURES[name]
    fn_module = getattr(fn, "__module__", None)
    assert fn_module in (None, MODULE) or fn_module.endswith("goodsmemo")
