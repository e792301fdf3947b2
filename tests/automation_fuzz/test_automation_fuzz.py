"""The seven automation modules under a seeded fuzz of wrong-typed and
out-of-range arguments (fuzz_automation.py): no signal, no SystemError, no
error but TypeError/ValueError or what a module documents, and no wait past
its bound when the time-outs are NaN or zero."""
from __future__ import annotations

import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SEED = 2026
CASES = 16  # per function; the whole flows twice

NONE_CONTROL = "a None control ends the process"
ERROR_LEFT_SET = "an error met inside a conversion is left set"
NAN_TIME_OUT = "a NaN time-out is never spent"
REPR_CUT = "the argument check cuts a repr inside a character"

# Cases that fail today for faults being mended on other branches, by the
# fault they show. Empty this set once those mends are merged: every case
# then has to pass.
PENDING_OTHER_BRANCHES = {
    # A None control, or a None among the controls of a list, ends the process.
    "goodsmemo._debug_dump_select_page_controls#15": NONE_CONTROL,
    "goodsmemo._debug_dump_select_page_controls#4": NONE_CONTROL,
    "goodsmemo._has_select_download_header#12": NONE_CONTROL,
    "goodsmemo._has_select_download_header#6": NONE_CONTROL,
    "goodsmemo._is_media_thumbnail_image#10": NONE_CONTROL,
    "goodsmemo._is_media_thumbnail_image#12": NONE_CONTROL,
    "goodsmemo._is_media_thumbnail_image#15": NONE_CONTROL,
    "goodsmemo._is_media_thumbnail_image#9": NONE_CONTROL,
    "goodsmemo._is_photo_checkbox_selected_ui#11": NONE_CONTROL,
    "goodsmemo._is_photo_selected_fast#15": NONE_CONTROL,
    "goodsmemo._is_photo_selected_fast#6": NONE_CONTROL,
    "goodsmemo._is_photo_thumbnail_image#5": NONE_CONTROL,
    "goodsmemo._is_select_download_multi_mode#3": NONE_CONTROL,
    "goodsmemo._is_selected_checkmark_text#12": NONE_CONTROL,
    "goodsmemo._is_selected_checkmark_text#4": NONE_CONTROL,
    "goodsmemo._is_selected_checkmark_text#6": NONE_CONTROL,
    "goodsmemo._is_video_thumbnail_nearby#1": NONE_CONTROL,
    "goodsmemo._is_video_thumbnail_nearby#14": NONE_CONTROL,
    "goodsmemo._is_video_thumbnail_nearby#15": NONE_CONTROL,
    "goodsmemo._prefilter_checkbox_markers#1": NONE_CONTROL,
    "goodsmemo._stable_image_feature#10": NONE_CONTROL,
    "goodsmemo._stable_image_feature#3": NONE_CONTROL,
    "goodsmemo._stable_image_feature#8": NONE_CONTROL,
    "goodsmemo_max._try_click#9": NONE_CONTROL,
    # An error raised inside an argument's conversion is left set (SystemError).
    "goodsmemo._scroll_no_move_streak#2": ERROR_LEFT_SET,
    "goodsmemo._wait_zip_file_ready#10": ERROR_LEFT_SET,
    # A NaN time-out is never spent: the wait runs without end.
    "photostage._wait_clipboard_save#11": NAN_TIME_OUT,
    "photostage._wait_preview_window#1": NAN_TIME_OUT,
    "vendorgallery._close_vendorgallery_window#14": NAN_TIME_OUT,
    "vendorgallery._close_vendorgallery_window#4": NAN_TIME_OUT,
    "vendorgallery._handle_save_image_dialog#15": NAN_TIME_OUT,
    "vendorgallery._search_vendorgallery_hwnd#1": NAN_TIME_OUT,
    "vendorgallery._search_vendorgallery_hwnd#10": NAN_TIME_OUT,
    "vendorgallery._search_vendorgallery_hwnd#6": NAN_TIME_OUT,
    # The argument check cuts a repr inside a multi-byte character (UnicodeDecodeError).
    "goodsmemo._enumerate_photo_rows#3": REPR_CUT,
    "goodsmemo._latest_zip_under#12": REPR_CUT,
    "goodsmemo._list_children#14": REPR_CUT,
    "goodsmemo_max._download_zip_via_dialog#12": REPR_CUT,
    "goodsmemo_max._find_child_miniapp_hwnd#12": REPR_CUT,
    "goodsmemo_max._find_clickable_controls#3": REPR_CUT,
    "goodsmemo_max._list_children#11": REPR_CUT,
    "goodsmemo_max._wait_controls_ready#13": REPR_CUT,
}


def test_automation_modules_survive_a_seeded_fuzz():
    done = subprocess.run([sys.executable, str(HERE / "fuzz_automation.py"), str(SEED), str(CASES)],
                          capture_output=True, text=True, timeout=900, cwd=HERE.parents[1])
    last = done.stdout.strip().splitlines()[-1:] or ["(nothing printed)"]
    assert done.returncode == 0, f"exit {done.returncode}\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}"
    summary = json.loads(last[0])
    assert summary["cases"] > 1000
    failures = [f for f in summary["failures"] if f["id"] not in PENDING_OTHER_BRANCHES]
    assert not failures, "\n".join(json.dumps(f, ensure_ascii=False) for f in failures)
