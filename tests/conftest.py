"""Fixtures shared by all tests: the real OCR engine and scene OCR."""
from __future__ import annotations

from pathlib import Path

import pytest

from scenes.ocr_cache import SceneOcr, default_cache_dir

REPO_ROOT = Path(__file__).resolve().parent.parent


@pytest.fixture(scope="session")
def ocr_engine():
    """The real RapidOCR engine (ONNX Runtime flavour), created once per test session."""
    from rapidocr_onnxruntime import RapidOCR

    return RapidOCR()


@pytest.fixture(scope="session")
def scene_ocr(ocr_engine) -> SceneOcr:
    """`scene_ocr(rendered)` -> the engine's raw (rows, elapsed) for a rendered scene.

    Cached per scene in memory and under build/ocr-cache (set
    KESTRIX_TEST_OCR_CACHE=0 to skip the disk cache).
    """
    return SceneOcr(ocr_engine, default_cache_dir(REPO_ROOT))
