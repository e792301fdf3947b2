"""Shared by the pseudo-tree and list-analysis tests: whether the message
list's full pass chain can run, a scripted OCR engine, and the one picture
of a rendered scene."""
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


MEDIA_KINDS = ("image", "video", "media", "unknown")


def the_one_picture(shown) -> tuple[list, object]:
    """The pseudo tree's items of the rendered scene `shown` (read from its
    perfect rows) and its one media item, which must be a picture over the
    scene's one truth picture."""
    from scenes.scoring import iou, perfect_rows

    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    media = [it for it in items if it.kind in MEDIA_KINDS]
    (truth,) = shown.of_kind("image")
    assert [it.kind for it in media] == ["image"]
    assert iou(media[0].rect, truth.rect) >= 0.5, (media[0].rect, truth.rect)
    return items, media[0]
