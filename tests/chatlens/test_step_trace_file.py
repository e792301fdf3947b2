"""The step trace on a disk that will not take all of it: every line in the
file is whole, and the analysis still gives its tree."""
from __future__ import annotations

import json
import os
from pathlib import Path

import pytest

from fresh_interpreter import outcome, run_call

TRACE = "KESTRIX_TRACE"

ANALYSE = """
from PIL import Image
from kestrix import chatlens as cl

def row(text, x, y):
    return [[[x, y], [x + 12 * len(text), y], [x + 12 * len(text), y + 18], [x, y + 18]], text, 0.99]

ROWS = [row("晚上好", 80, 40), row("明天见", 80, 120), row("好的，收到", 300, 200), row("12:30", 180, 260)]
"""
CALL = "len(cl.build_pseudo_tree(Image.new('RGB', (420, 320), (237, 237, 237)), ROWS, mode='message')[0]) > 0"


def run_traced(tmp_path, monkeypatch, limit=None):
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv(TRACE, str(path))
    got = outcome(CALL, setup=ANALYSE, home=tmp_path / "home", file_size_limit=limit)
    return got, path.read_bytes()


def test_a_trace_cut_by_a_file_size_limit_keeps_whole_lines_only(tmp_path, monkeypatch):
    got, whole = run_traced(tmp_path / "free", monkeypatch)
    assert got == "value True" and whole.count(b"\n") > 3
    limit = whole.index(b"\n", len(whole) // 2) + 10  # the disk takes about half, ending within a line
    got, cut = run_traced(tmp_path / "limited", monkeypatch, limit)
    assert got == "value True"
    assert cut and cut.endswith(b"\n") and len(cut) <= limit
    kept = [json.loads(line) for line in cut.decode("utf-8").splitlines()]
    assert [line["step"] for line in kept] == [json.loads(line)["step"] for line in whole.splitlines()[:len(kept)]]


def test_a_trace_whose_close_fails_says_so_and_the_analysis_still_gives_its_tree(tmp_path, monkeypatch):
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv(TRACE, str(path))
    done = run_call(CALL, setup=ANALYSE, home=tmp_path / "home", close_fails_for="trace.jsonl")
    assert done.value == "value True"
    assert f"{TRACE}: cannot close {path}: Input/output error; the trace stops here" in done.err
    lines = path.read_bytes().decode("utf-8").splitlines()
    assert lines and all(json.loads(line)["step"] for line in lines)


def test_the_flat_tree_traces_its_line_passes(tmp_path, monkeypatch):
    """The flat build opens its trace with the look, then one line per pass over the OCR lines, in order."""
    import json

    from kestrix import chatlens as cl
    from scenes import render_library_scene
    from scenes.scoring import perfect_rows

    path = tmp_path / "flat.jsonl"
    monkeypatch.setenv("KESTRIX_TRACE", str(path))
    shown = render_library_scene("group")
    cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                           image_obj=shown.image)
    steps = [json.loads(line)["step"] for line in path.read_text(encoding="utf-8").splitlines()]
    assert steps[0] == "look"
    assert steps[1:] == ["flat/drop_lines_on_tiles", "flat/split_merged_nickname_rows", "flat/read_lost_nickname_rows",
                         "flat/reread_lost_nickname_heads", "flat/join_split_nickname_boxes", "flat/reread_cut_nickname_heads",
                         "flat/refine_short_boxes", "flat/count_head_reads", "flat/recover_system_gap",
                         "flat/drop_lines_on_tiles", "flat/drop_avatar_glyphs", "flat/drop_cut_nickname_rows"]


@pytest.mark.parametrize("kind", ["fifo-without-reader", "folder", "in-missing-folder", "in-a-file", "full-device"])
def test_a_trace_path_that_takes_no_lines_leaves_the_analysis_whole(tmp_path, monkeypatch, kind):
    path = {"fifo-without-reader": tmp_path / "fifo", "folder": tmp_path, "in-missing-folder": tmp_path / "no" / "t",
            "in-a-file": tmp_path / "file" / "t", "full-device": Path("/dev/full")}[kind]
    if kind == "fifo-without-reader":
        os.mkfifo(path)
    if kind == "in-a-file":
        (tmp_path / "file").write_bytes(b"kept")
    monkeypatch.setenv(TRACE, str(path))
    assert outcome(CALL, setup=ANALYSE, home=tmp_path / "home") == "value True"
    if kind == "in-a-file":
        assert (tmp_path / "file").read_bytes() == b"kept"
