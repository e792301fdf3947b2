"""What the real OCR engine answers on this machine: the shapes later code reads."""
from __future__ import annotations

import socket
from pathlib import Path

import numpy as np
import pytest

import rapidocr_onnxruntime
from scenes import ChatScene, Text, Time, render


@pytest.fixture(scope="module")
def small_scene():
    return render(ChatScene(key="contract", width=320,
                            entries=[Time("14:05"), Text("left", "你好，明天见"), Text("right", "OK")]))


def test_result_is_rows_and_elapsed_with_plain_python_types(ocr_engine, small_scene):
    result = ocr_engine(small_scene.rgb())
    assert type(result) is tuple and len(result) == 2
    rows, elapsed = result
    assert type(rows) is list and rows
    for row in rows:
        assert type(row) is list and len(row) == 3
        points, text, score = row
        assert type(points) is list and len(points) == 4
        assert all(type(p) is list and len(p) == 2 and all(type(v) is float for v in p)
                   for p in points)
        assert type(text) is str and text
        assert type(score) is float and 0.0 < score <= 1.0
    # elapsed: detection, direction classification and recognition times, in seconds
    assert type(elapsed) is list and len(elapsed) == 3
    assert all(type(v) is float and v >= 0.0 for v in elapsed)


def test_corner_points_run_clockwise_from_the_top_left(ocr_engine, small_scene):
    rows, _ = ocr_engine(small_scene.rgb())
    for (tl, tr, br, bl), _text, _score in rows:
        assert tl[0] < tr[0] and tl[1] < bl[1]
        assert tr[1] < br[1] and bl[0] < br[0]


def test_blank_image_answers_none_for_rows_and_elapsed(ocr_engine):
    assert ocr_engine(np.full((120, 200, 3), 237, np.uint8)) == (None, None)


def test_texts_come_without_the_blanks_between_cjk_and_latin(ocr_engine):
    scene = render(ChatScene(width=360, entries=[Text("left", "OK 那就按这个版本提交"), Time("昨天 18:30")]))
    texts = [row[1] for row in ocr_engine(scene.rgb())[0]]
    assert texts == ["OK那就按这个版本提交", "昨天18:30"]


def test_engine_runs_offline_with_the_models_its_package_ships(monkeypatch, small_scene):
    models = Path(rapidocr_onnxruntime.__file__).parent / "models"
    assert sorted(p.suffix for p in models.iterdir() if p.is_file()).count(".onnx") >= 3

    def no_network(*_args, **_kwargs):
        raise AssertionError("the OCR engine tried to open a network socket")

    monkeypatch.setattr(socket, "socket", no_network)
    monkeypatch.setattr(socket, "create_connection", no_network)
    engine = rapidocr_onnxruntime.RapidOCR()
    rows, _ = engine(small_scene.rgb())
    assert any("明天见" in row[1] for row in rows)
