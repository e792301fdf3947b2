"""Shared by the pseudo-tree and list-analysis tests: whether the message
list's full pass chain can run, and a scripted OCR engine."""
from __future__ import annotations

import functools

import pytest

import kestrix.chatlens as cl


@functools.lru_cache(maxsize=None)
def chain_blocker() -> str:
    """Why the message-list pass chain cannot run yet ("" when it can)."""
    try:
        cl.analyze_message_list([], image_size=(400, 400))
    except (NotImplementedError, RuntimeError) as exc:
        if "not built yet" in str(exc):
            return str(exc)
        raise
    return ""


def needs_full_chain(fn):
    """Runs the test; while a pass of the chain is missing it must fail (strict xfail)."""
    reason = chain_blocker()
    if reason:
        return pytest.mark.xfail(strict=True, reason=f"needs the full pass chain: {reason}")(fn)
    return fn


class ScriptedEngine:
    """An OCR engine that answers a fixed result and records its calls."""

    def __init__(self, result):
        self.result = result
        self.images = []

    def __call__(self, image, **kwargs):
        self.images.append(image)
        return self.result
