"""Runs the real OCR engine on rendered scenes, once per scene.

The engine is called the way the system calls it: with the screenshot as an
RGB array, answering (rows, elapsed).  Results are kept in memory per scene
digest and, when a cache folder is given, on disk as JSON keyed by the scene
digest and the engine's version, so that repeated test runs skip the OCR.
A fresh machine starts with an empty folder; nothing depends on it.
"""
from __future__ import annotations

import copy
import hashlib
import json
import os
from importlib import metadata
from pathlib import Path
from typing import Any, Callable

from .model import RenderedScene

CACHE_ENV = "KESTRIX_TEST_OCR_CACHE"      # "0" turns the disk cache off
CACHE_SUBDIR = Path("build") / "ocr-cache"
ENGINE_PACKAGES = ("rapidocr_onnxruntime", "onnxruntime")

OcrResult = tuple[Any, Any]


def engine_fingerprint() -> str:
    """Versions of the OCR packages: a cached result is valid only for them."""
    parts = []
    for name in ENGINE_PACKAGES:
        try:
            parts.append(f"{name}={metadata.version(name)}")
        except metadata.PackageNotFoundError:
            parts.append(f"{name}=?")
    return ";".join(parts)


def default_cache_dir(repo_root: Path) -> Path | None:
    """build/ocr-cache under the checkout, or None when the env switch is "0"."""
    if os.environ.get(CACHE_ENV, "1").strip() == "0":
        return None
    return repo_root / CACHE_SUBDIR


class SceneOcr:
    """`scene_ocr(rendered)` gives the engine's raw result for that scene.

    Each call returns a fresh copy, so callers may change what they get.
    """

    def __init__(self, engine: Callable[..., OcrResult], cache_dir: Path | None = None) -> None:
        self._engine = engine
        self._cache_dir = cache_dir
        self._memory: dict[str, OcrResult] = {}
        self._fingerprint = engine_fingerprint()
        self.engine_calls = 0

    def key(self, scene: RenderedScene) -> str:
        h = hashlib.sha256(self._fingerprint.encode())
        h.update(scene.digest().encode())
        return h.hexdigest()

    def __call__(self, scene: RenderedScene) -> OcrResult:
        key = self.key(scene)
        if key not in self._memory:
            self._memory[key] = self._load(key) or self._run(scene, key)
        return copy.deepcopy(self._memory[key])

    def rows(self, scene: RenderedScene) -> list:
        """Only the rows: an empty list where the engine answered None."""
        rows, _elapsed = self(scene)
        return rows or []

    def _run(self, scene: RenderedScene, key: str) -> OcrResult:
        self.engine_calls += 1
        rows, elapsed = self._engine(scene.rgb())
        result = (rows, elapsed)
        self._store(key, result)
        return result

    def _path(self, key: str) -> Path | None:
        return None if self._cache_dir is None else self._cache_dir / f"{key}.json"

    def _load(self, key: str) -> OcrResult | None:
        path = self._path(key)
        if path is None or not path.is_file():
            return None
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
            return (data["rows"], data["elapsed"])
        except (OSError, ValueError, KeyError, TypeError):
            return None          # a damaged entry is recomputed and rewritten

    def _store(self, key: str, result: OcrResult) -> None:
        path = self._path(key)
        if path is None:
            return
        rows, elapsed = result
        path.parent.mkdir(parents=True, exist_ok=True)
        tmp = path.with_suffix(f".{os.getpid()}.tmp")
        tmp.write_text(json.dumps({"rows": rows, "elapsed": elapsed}, ensure_ascii=False),
                       encoding="utf-8")
        tmp.replace(path)


class CachedEngine:
    """An OCR engine whose answers are kept on disk, keyed by the image's
    pixels, the call's options and the engine's version: the crops an
    analysis reads are read by the engine once per machine.

    Answers come back as JSON gives them (lists for tuples), as the cached
    page rows do.  Any other attribute is the engine's own.
    """

    def __init__(self, engine: Callable[..., OcrResult], cache_dir: Path | None) -> None:
        self._engine = engine
        self._cache_dir = cache_dir
        self._fingerprint = engine_fingerprint()
        self.engine_calls = 0

    def __getattr__(self, name: str) -> Any:
        return getattr(self._engine, name)

    def _key(self, image: Any, options: dict[str, Any]) -> str:
        import numpy as np

        arr = np.ascontiguousarray(image)
        h = hashlib.sha256(f"{self._fingerprint}|{arr.shape}|{arr.dtype}|{sorted(options.items())}".encode())
        h.update(arr.tobytes())
        return h.hexdigest()

    def __call__(self, image: Any, **options: Any) -> Any:
        key = self._key(image, options)
        path = None if self._cache_dir is None else self._cache_dir / f"{key}.json"
        if path is not None and path.is_file():
            try:
                return json.loads(path.read_text(encoding="utf-8"))["answer"]
            except (OSError, ValueError, KeyError, TypeError):
                pass             # a damaged entry is recomputed and rewritten
        self.engine_calls += 1
        answer = self._engine(image, **options)
        if path is not None:
            try:
                text = json.dumps({"answer": answer}, ensure_ascii=False, default=_plain)
            except TypeError:
                return answer    # an answer JSON cannot hold is not kept
            path.parent.mkdir(parents=True, exist_ok=True)
            tmp = path.with_suffix(f".{os.getpid()}.tmp")
            tmp.write_text(text, encoding="utf-8")
            tmp.replace(path)
            return json.loads(text)["answer"]
        return answer


def _plain(value: Any) -> Any:
    """numpy numbers and arrays as plain Python values, for JSON."""
    if hasattr(value, "tolist"):
        return value.tolist()
    raise TypeError(f"not JSON: {type(value).__name__}")
