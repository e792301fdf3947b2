"""The per-scene OCR cache: one engine call per scene, the same answer from disk."""
from __future__ import annotations

import pytest

from scenes import ChatScene, Text, render
from scenes.ocr_cache import CACHE_ENV, CachedEngine, SceneOcr, default_cache_dir


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(key="cache", width=300, entries=[Text("left", "缓存测试 cache")]))


def test_a_scene_is_read_once_per_runner_and_once_per_cache_folder(ocr_engine, scene, tmp_path):
    first = SceneOcr(ocr_engine, tmp_path)
    fresh = first(scene)
    assert first(scene) == fresh and first.engine_calls == 1

    second = SceneOcr(ocr_engine, tmp_path)
    from_disk = second(scene)
    assert second.engine_calls == 0
    assert from_disk == fresh
    rows, elapsed = from_disk
    assert type(from_disk) is tuple and type(rows) is list and type(elapsed) is list
    assert [type(v) for v in rows[0]] == [list, str, float]
    assert all(type(v) is float for point in rows[0][0] for v in point)


def test_callers_get_copies_they_may_change(ocr_engine, scene):
    runner = SceneOcr(ocr_engine)
    runner(scene)[0].clear()
    assert runner.rows(scene)


def test_a_damaged_cache_entry_is_read_again_and_rewritten(ocr_engine, scene, tmp_path):
    runner = SceneOcr(ocr_engine, tmp_path)
    expected = runner(scene)
    (entry,) = tmp_path.glob("*.json")
    entry.write_text("{not json", encoding="utf-8")
    again = SceneOcr(ocr_engine, tmp_path)
    assert again(scene)[0] == expected[0] and again.engine_calls == 1
    assert SceneOcr(ocr_engine, tmp_path)(scene)[0] == expected[0]


def test_another_picture_is_another_key(ocr_engine, scene):
    other = render(ChatScene(key="cache", width=300, entries=[Text("left", "缓存测试 cachf")]))
    runner = SceneOcr(ocr_engine)
    assert runner.key(scene) != runner.key(other)


@pytest.mark.parametrize("value, enabled", [("0", False), ("1", True), ("", True)])
def test_the_disk_cache_can_be_switched_off(monkeypatch, tmp_path, value, enabled):
    monkeypatch.setenv(CACHE_ENV, value)
    folder = default_cache_dir(tmp_path)
    assert (folder == tmp_path / "build" / "ocr-cache") if enabled else folder is None


def test_a_cached_engine_reads_each_crop_once_per_cache_folder(ocr_engine, scene, tmp_path):
    crop = scene.rgb()[:, :200]
    first = CachedEngine(ocr_engine, tmp_path)
    fresh = first(crop, use_cls=False)
    assert first(crop, use_cls=False) == fresh and first.engine_calls == 1

    second = CachedEngine(ocr_engine, tmp_path)
    assert second(crop, use_cls=False) == fresh and second.engine_calls == 0
    rows, _elapsed = fresh
    assert "缓存" in "".join(row[1] for row in rows)
    assert second.text_det is ocr_engine.text_det   # the engine's own attributes show through


@pytest.mark.parametrize("with_folder", [True, False])
def test_a_cached_engine_keys_on_the_options_and_needs_a_folder_to_keep(scene, tmp_path, with_folder):
    calls = []

    def engine(image, **options):
        calls.append(options)
        return [[[[0, 0], [1, 0], [1, 1], [0, 1]], "字", 0.9]], [0.1]

    cached = CachedEngine(engine, tmp_path if with_folder else None)
    for options in ({}, {}, {"use_cls": False}, {"use_cls": False}):
        assert cached(scene.rgb(), **options)[0][0][1] == "字"
    assert calls == ([{}, {"use_cls": False}] if with_folder else [{}, {}, {"use_cls": False}, {"use_cls": False}])
