"""Crop reads side by side, and crops the page's rows read already left out.

Passes that know their crops hand them to worker threads first: the trees,
the reads and their failures stay what reading one by one gives
(KESTRIX_CROP_READS=one-by-one).  A bubble whose every mark lies in rows
read with high scores, whose texts the message holds, is not read again:
the trees stay what reading every crop gives (KESTRIX_CROP_READS=every)."""
from __future__ import annotations

import json
import sys
import threading
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import kestrix.chatlens as cl  # noqa: E402
from scenes import render  # noqa: E402
from scenes.large_windows import render_large_window  # noqa: E402
from scenes.scoring import SCORING_SCENES, perfect_rows, scoring_scene  # noqa: E402

READS = "KESTRIX_CROP_READS"
TRACE = "KESTRIX_TRACE"
MESSAGE_SCENES = [name for name in SCORING_SCENES if not name.startswith("session")]


class CountingEngine:
    """The real crop engine; notes every input it is called on, from any thread."""

    def __init__(self) -> None:
        self.inputs: list[tuple] = []
        self.threads: set[int] = set()
        self._lock = threading.Lock()

    def __call__(self, image, **options):
        with self._lock:
            self.inputs.append((image.shape, hash(image.tobytes()), tuple(sorted(options.items()))))
            self.threads.add(threading.get_ident())
        return cl._get_crop_ocr_engine()(image, **options)


class FailingEngine:
    """An engine that raises on every call."""

    def __init__(self) -> None:
        self.calls = 0

    def __call__(self, image, **options):
        self.calls += 1
        raise RuntimeError("engine down")


def tree_of(scene, rows, engine):
    text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=engine)
    return text, [(it.name, it.kind, it.side, it.rect, it.extras.get("sender")) for it in meta["items"]]


def one_by_one_and_ahead(scene, rows, engine_type, monkeypatch, baseline="one-by-one"):
    monkeypatch.setenv(READS, baseline)
    alone = engine_type()
    expected = tree_of(scene, rows, alone)
    monkeypatch.delenv(READS)
    ahead = engine_type()
    return expected, alone, tree_of(scene, rows, ahead), ahead


@pytest.fixture(scope="module")
def large_window():
    scene = render_large_window("large_125_2")   # received messages: two bubbles re-read in one pass
    return scene, perfect_rows(scene)


@pytest.mark.parametrize("name", MESSAGE_SCENES)
def test_reading_ahead_changes_no_tree_and_no_read(name, scene_ocr, monkeypatch):
    scene = render(scoring_scene(name))
    expected, alone, got, ahead = one_by_one_and_ahead(scene, scene_ocr(scene)[0], CountingEngine, monkeypatch)
    assert got == expected
    assert sorted(ahead.inputs) == sorted(alone.inputs)


def test_large_window_reads_side_by_side(large_window, monkeypatch):
    scene, rows = large_window
    expected, alone, got, ahead = one_by_one_and_ahead(scene, rows, CountingEngine, monkeypatch)
    assert got == expected
    assert sorted(ahead.inputs) == sorted(alone.inputs)
    assert len(alone.threads) == 1 and len(ahead.threads) > 1


def test_a_failing_engine_fails_alike(large_window, monkeypatch):
    # A read that raised on a worker is made again by the pass, which meets the failure itself.
    scene, rows = large_window
    expected, alone, got, ahead = one_by_one_and_ahead(scene, rows, FailingEngine, monkeypatch)
    assert got == expected
    assert alone.calls > 0 and ahead.calls >= alone.calls


@pytest.mark.parametrize("name", ["one_to_one", "group", "cut_edges", "short_replies"])
@pytest.mark.parametrize("source", ["perfect", "engine"])
def test_rows_spare_the_bubbles_they_read_already(name, source, scene_ocr, monkeypatch):
    # Received messages whose lines the page read whole are not read again,
    # nor the band under the last message when its lines are items already;
    # the tree is the one every read gives.
    scene = render(scoring_scene(name))
    rows = perfect_rows(scene) if source == "perfect" else scene_ocr(scene)[0]
    expected, every, got, spared = one_by_one_and_ahead(scene, rows, CountingEngine, monkeypatch, baseline="every")
    assert got == expected
    assert len(spared.inputs) < len(every.inputs)
    assert set(spared.inputs) <= set(every.inputs)


def test_rows_spare_the_band_beside_an_avatar_tile_and_bubbles_under_a_nickname(monkeypatch):
    # The band under the last received message takes in its sender's avatar
    # tile, and each re-read bubble right under a nickname is read over its
    # fill's rows.  The band's reading drops the lines on tiles, so neither
    # asks a read: the rows of the messages' lines spare them all.
    scene = render_large_window("large_100_4")
    band_input = (266, 1411, 3)     # the band of 504 x 95 px, enlarged 2.8 times
    bubble_input = (218, 1277, 3)   # a bubble's crop of 456 x 78 px (its fill's rows), enlarged 2.8 times
    expected, every, got, spared = one_by_one_and_ahead(scene, perfect_rows(scene), CountingEngine, monkeypatch,
                                                         baseline="every")
    assert got == expected
    every_shapes = [shape for shape, _pixels, _options in every.inputs]
    spared_shapes = [shape for shape, _pixels, _options in spared.inputs]
    assert band_input in every_shapes and band_input not in spared_shapes
    assert bubble_input in every_shapes and bubble_input not in spared_shapes


def test_rows_do_not_spare_a_bubble_with_marks_they_missed(monkeypatch):
    # The page read only the first line of a two-line received message: that
    # bubble is read again, as every read would.
    scene = render(scoring_scene("one_to_one"))
    whole = perfect_rows(scene)
    missed = [row for row in whole if row[1] != "季度华东区的数据，谢谢"]
    assert len(missed) == len(whole) - 1
    expected, _every, got, spared = one_by_one_and_ahead(scene, missed, CountingEngine, monkeypatch,
                                                         baseline="every")
    assert got == expected
    all_read = CountingEngine()
    tree_of(scene, whole, all_read)
    assert len(spared.inputs) > len(all_read.inputs)


def test_trace_shows_the_reads_made_ahead(large_window, tmp_path, monkeypatch):
    scene, rows = large_window
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv(TRACE, str(path))
    engine = CountingEngine()
    tree_of(scene, rows, engine)
    reads = [r for line in path.read_text(encoding="utf-8").splitlines()
             for r in json.loads(line)["crop_reads"]["reads"]]
    assert len(reads) == len(engine.inputs)
    assert any(r["read_ahead"] for r in reads) and not all(r["read_ahead"] for r in reads)
