"""The batch picker's settings, read once when the module loads."""

import inspect
import os
import subprocess
import sys

import pytest


READ = ("from kestrix.miniapp import goodsmemo as g; "
        "print(g.SELECT_SCROLL_WHEEL_TIMES, g.SELECT_SCROLL_INTERVAL, g.SELECT_SCROLL_WAIT, "
        "g.SELECT_SCROLL_STEP_SLEEP, g.SELECT_BOTTOM_SAME_READS, g.SELECT_BOTTOM_MEDIA_MARGIN, "
        "g.SELECT_DOWNLOAD_BATCH_SIZE)")


def load(**env):
    clean = {k: v for k, v in os.environ.items() if not k.startswith("KESTRIX_SELECT_")}
    return subprocess.run([sys.executable, "-c", READ], env={**clean, **env}, capture_output=True, text=True)


def test_defaults():
    assert load().stdout.split() == ["8", "0.05", "0.1", "0.2", "2", "28", "20"]


def test_values_from_the_environment():
    done = load(KESTRIX_SELECT_WHEEL_TIMES=" 3 ", KESTRIX_SELECT_WHEEL_INTERVAL="0.5", KESTRIX_SELECT_WHEEL_WAIT="1",
                KESTRIX_SELECT_STEP_SLEEP="0", KESTRIX_SELECT_BOTTOM_READS="4", KESTRIX_SELECT_BOTTOM_MARGIN="-5")
    assert done.stdout.split() == ["3", "0.5", "1.0", "0.0", "4", "-5", "20"]


@pytest.mark.parametrize("name, value", [
    ("KESTRIX_SELECT_WHEEL_TIMES", "8.0"), ("KESTRIX_SELECT_BOTTOM_READS", ""),
    ("KESTRIX_SELECT_STEP_SLEEP", "fast"), ("KESTRIX_SELECT_BOTTOM_MARGIN", "2px"),
])
def test_a_bad_value_fails_the_import(name, value):
    done = load(**{name: value})
    assert done.returncode != 0 and name in done.stderr.splitlines()[-1]


@pytest.mark.parametrize("value", ["2147483648", "-2147483649", "9223372036854775808", " 1_000_000_000_000 "])
def test_a_whole_number_beyond_an_int_fails_the_import_as_out_of_range(value):
    done = load(KESTRIX_SELECT_BOTTOM_READS=value)
    assert done.returncode != 0
    assert done.stderr.splitlines()[-1].endswith(
        f"KESTRIX_SELECT_BOTTOM_READS: {value.strip()} is out of range (-2147483648 to 2147483647)")


SIGNATURES = {
    "process_goodsmemo_miniapp": "()",
    "_extract_zip_file": "(zip_path, *, keep_archive=False)",
    "_split_media_by_type": "(media_files)",
    "_wait_for_content_load": "(hwnd, timeout=30.0, stable_checks=2)",
    "_collect_kept_controls_order": "(hwnd)",
    "_debug_dump_all_controls": "(hwnd)",
    "_handle_restart_update_dialog": "(hwnd, timeout=2.5)",
    "_close_miniapp_window": "(hwnd=None, timeout=3.0)",
    "_scroll_to_bottom": "(hwnd, max_rounds=30)",
    "_download_media_files": "(hwnd)",
    "_download_selective_media_batches": "(hwnd)",
    "_parse_selection_count_from_ui": "(hwnd, controls=None)",
    "_batch_photo_count": "(hwnd, batch_start_img, controls=None)",
    "_photo_checkbox_click_pos": "(ctrl)",
    "_photo_image_center_click_pos": "(ctrl)",
    "_click_checkbox_fast": "(ctrl, is_orphan=False)",
    "_click_select_page_back": "(hwnd)",
    "_find_select_page_scroll_target": "(hwnd)",
    "_send_wm_mousewheel": "(hwnd_target, screen_x, screen_y, delta=-120)",
    "_scroll_select_page_step": "(hwnd, direction='down', wheel_times=None, step_sleep=None)",
    "_select_scroll_probe": "(hwnd, controls=None)",
    "_select_list_at_bottom": "(hwnd, controls=None)",
    "_scroll_list_stagnant": "(probe_before, probe_after, moved)",
    "_select_page_list_fingerprint": "(hwnd, controls=None)",
    "_media_scroll_signature": "(hwnd, controls=None)",
    "_scroll_no_move_streak": "(sig_before, sig_after, moved)",
    "_select_page_media_max_bottom": "(hwnd)",
    "_scroll_via_scroll_pattern": "(target, direction, times=1)",
    "_scroll_select_page_to_top": "(hwnd, max_rounds=15)",
    "_scroll_select_page_to_bottom": "(hwnd, max_rounds=80)",
    "_accumulate_selection_for_batch": "(hwnd, max_count=20, batch_label='')",
}


@pytest.mark.parametrize("name", sorted(SIGNATURES))
def test_signatures(gm, name):
    sig = inspect.signature(getattr(gm, name))
    plain = sig.replace(parameters=[p.replace(annotation=p.empty) for p in sig.parameters.values()],
                        return_annotation=sig.empty)
    assert str(plain) == SIGNATURES[name]
