"""One analysis reads each region once: the memory of an analysis (pixel
detections and crop readings shared between its passes, one read of a
picture's corner region for its four duration probes) changes no result.

The crop engine is the real one behind a recorder that answers a repeated
input from its first answer (OCR is a pure function of its input), so runs
with and without the memory see the same readings and differ only in which
reads they ask for.
"""
from __future__ import annotations

import hashlib
import json
import threading

import pytest

import kestrix.chatlens as cl
from scenes import render
from scenes.large_windows import render_large_window
from scenes.scoring import SCORING_SCENES, perfect_rows, scoring_scene

MESSAGE_SCENES = [name for name in SCORING_SCENES if name != "session_list"]
MEMORY = "KESTRIX_ANALYSIS_MEMORY"
TRACE = "KESTRIX_TRACE"


class RecordingEngine:
    """The real crop engine, each distinct input read once; counts the calls."""

    _answers: dict[str, object] = {}
    _lock = threading.Lock()

    def __init__(self) -> None:
        self.inputs: list[str] = []

    def __call__(self, image, **options):
        key = hashlib.sha1(image.tobytes()).hexdigest() + repr((image.shape, sorted(options.items())))
        with self._lock:
            self.inputs.append(key)
            if key not in self._answers:
                self._answers[key] = cl._get_crop_ocr_engine()(image, **options)
            return self._answers[key]


def tree_of(scene, rows, engine):
    text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=engine)
    return text, [(it.name, it.kind, it.side, it.rect, it.extras.get("sender")) for it in meta["items"]]


@pytest.fixture(scope="module")
def scenes(scene_ocr):
    out = {}
    for name in MESSAGE_SCENES:
        scene = render(scoring_scene(name))
        out[name] = (scene, scene_ocr(scene)[0])
    return out


@pytest.mark.parametrize("name", MESSAGE_SCENES)
def test_memory_changes_no_result_and_reads_each_input_once(name, scenes, monkeypatch):
    scene, rows = scenes[name]
    monkeypatch.setenv(MEMORY, "off")
    fresh = RecordingEngine()
    expected = tree_of(scene, rows, fresh)
    monkeypatch.delenv(MEMORY)
    remembered = RecordingEngine()
    assert tree_of(scene, rows, remembered) == expected
    assert len(remembered.inputs) == len(set(remembered.inputs))
    assert len(remembered.inputs) <= len(set(fresh.inputs))


@pytest.mark.parametrize("name", ["large_100_1", "large_175_0"])
def test_memory_changes_no_tree_of_a_large_window(name, monkeypatch):
    # With the memory the pixel detections and the pictures' variance map
    # (in stripes) are worked out side by side before the passes ask for them.
    scene = render_large_window(name)
    rows = perfect_rows(scene)
    monkeypatch.setenv(MEMORY, "off")
    expected = tree_of(scene, rows, RecordingEngine())
    monkeypatch.delenv(MEMORY)
    assert tree_of(scene, rows, RecordingEngine()) == expected
    assert any(kind == "image" for _name, kind, *_rest in expected[1])


@pytest.mark.parametrize("name", ["media", "demo"])
def test_plain_pictures_cost_one_corner_read_each(name, scenes, monkeypatch):
    # Pictures without a duration: the four corner probes of each share one
    # read of their region, so the analysis asks for far fewer crops.
    scene, rows = scenes[name]
    monkeypatch.setenv(MEMORY, "off")
    fresh = RecordingEngine()
    tree_of(scene, rows, fresh)
    monkeypatch.delenv(MEMORY)
    remembered = RecordingEngine()
    tree_of(scene, rows, remembered)
    assert len(remembered.inputs) * 2 < len(fresh.inputs)


def test_crop_reader_called_on_its_own_reads_every_time():
    # The memory lives only as long as one analysis.
    import numpy as np

    image = np.full((60, 200, 3), 255, np.uint8)
    calls = []

    def engine(img, **options):
        calls.append(img.shape)
        return [[[[0, 0], [10, 0], [10, 10], [0, 10]], "好", 0.9]], 0.0

    assert cl._ocr_crop_text(image, (10, 10, 120, 50), ocr_engine=engine) == "好"
    assert cl._ocr_crop_text(image, (10, 10, 120, 50), ocr_engine=engine) == "好"
    assert len(calls) == 2


def test_threads_analyse_screenshots_side_by_side(scenes):
    # The lock is released while the analysis runs; each thread keeps its own memory.
    names = MESSAGE_SCENES[:3]
    expected = {n: tree_of(*scenes[n], RecordingEngine()) for n in names}
    got: dict[str, object] = {}

    def work(n):
        got[n] = tree_of(*scenes[n], RecordingEngine())

    threads = [threading.Thread(target=work, args=(n,)) for n in names]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert got == expected


def test_step_trace_follows_every_step(scenes, tmp_path, monkeypatch):
    scene, rows = scenes["demo"]
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv(TRACE, str(path))
    _text, items = tree_of(scene, rows, RecordingEngine())
    lines = [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines()]
    steps = [line["step"] for line in lines]
    assert steps[:4] == ["look", "media items", "OCR cluster items", "_fill_short_text_bubbles"]
    assert "_postprocess_message_items/_normalize_file_message_names" in steps
    assert "_finalize_message_list_items/_clean_message_item_names" in steps
    assert steps[-1] == "sort"
    assert len({line["analysis"] for line in lines}) == 1
    last = [(d["name"], d["kind"], d["side"], tuple(d["rect"]), d["sender"] or None) for d in lines[-1]["items"]]
    assert last == [(n, k, s, tuple(r), snd or None) for n, k, s, r, snd in items]


def test_step_trace_times_each_step_and_its_crop_reads(scenes, tmp_path, monkeypatch):
    # Every engine run of the analysis shows in the step that made it, with
    # the crop's size, the enlarged input's size and the engine's time.
    scene, rows = scenes["demo"]
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv(TRACE, str(path))
    engine = RecordingEngine()
    tree_of(scene, rows, engine)
    lines = [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines()]
    reads = [r for line in lines for r in line["crop_reads"]["reads"]]
    assert all(line["ms"] >= 0 for line in lines)
    assert all(line["crop_reads"]["count"] == len(line["crop_reads"]["reads"]) for line in lines)
    assert all(line["crop_reads"]["engine_ms"] == pytest.approx(sum(r["ms"] for r in line["crop_reads"]["reads"]),
                                                                abs=0.01) for line in lines)
    assert len(reads) == len(engine.inputs) > 0
    for r in reads:
        (cw, ch), (iw, ih) = r["crop"], r["input"]
        assert 8 <= cw <= scene.width and 8 <= ch <= scene.height and r["ms"] >= 0
        # A read a worker made ahead shows the wait for it, without an input.
        assert (iw, ih) == (0, 0) if r["read_ahead"] else (iw >= cw and ih >= ch)


def test_no_trace_without_the_setting(scenes, tmp_path, monkeypatch):
    monkeypatch.delenv(TRACE, raising=False)
    monkeypatch.chdir(tmp_path)
    tree_of(*scenes["demo"], RecordingEngine())
    assert list(tmp_path.iterdir()) == []
