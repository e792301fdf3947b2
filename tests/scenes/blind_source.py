"""Scenes of the second renderer (`blindscenes`), drawn apart from this
generator, as `RenderedScene`s that the scorer reads like its own."""
from __future__ import annotations

from dataclasses import dataclass

from .model import RenderedScene, TextBox, Truth

BLIND_SET = "blind"


@dataclass(frozen=True)
class BlindLook:
    """What the scorer's tables group a blind scene by."""

    scale: float
    font: str
    palette: str
    jpeg: int | None


def blind_seeds() -> range:
    from blindscenes import BLIND_SEEDS

    return BLIND_SEEDS


def render_blind_scene(seed: int) -> tuple[RenderedScene, BlindLook]:
    from blindscenes import render_blind

    scene = render_blind(seed)
    truth = tuple(Truth(t.kind, t.side, t.sender, t.text, tuple(t.rect), dict(t.extras)) for t in scene.truth)
    rows = tuple(TextBox(r.text, tuple(r.rect)) for r in scene.rows)
    info = scene.info
    look = BlindLook(float(info["scale"]), str(info["font"]), str(info["palette"]), info.get("jpeg"))
    return RenderedScene(scene.key, scene.image.convert("RGB"), truth, tuple(scene.origin), rows), look
