"""The per-scene OCR cache: one engine call per scene, the same answer from disk."""
from __future__ import annotations

import pytest

from scenes import ChatScene, Text, render
from scenes.ocr_cache import CACHE_ENV, SceneOcr, default_cache_dir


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
