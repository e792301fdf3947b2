"""The generator's pictures draw: the wide draw's scenes with more pictures,
now and then in a plain look (one flat colour or a gradient, a cut-out
sticker, a big emoji face) or at the client's size limits (a small
thumbnail, a panorama, a long screenshot), each drawn where its truth says."""
from __future__ import annotations

import numpy as np
import pytest

from scenes import Picture, render
from scenes import generator
from scenes.model import STICKER_CONTENTS

SEEDS = range(1000, 1060)


def _pictures(seed, profile):
    return [e for e in getattr(generator.generate_scene(seed, profile), "entries", ()) if isinstance(e, Picture)]


@pytest.fixture(scope="module")
def drawn():
    return [p for seed in SEEDS for p in _pictures(seed, "pictures")]


def test_the_pictures_draw_keeps_each_seeds_look():
    for seed in (1001, 1004, 1057):
        wide, pictures = generator.generate_scene(seed), generator.generate_scene(seed, "pictures")
        assert (pictures.scale, pictures.font, pictures.width) == (wide.scale, wide.font, wide.width)


# (what a picture shows or its size at 100 %): each plain look drawn somewhere.
LOOKS = [
    ("one flat colour or a gradient", lambda p: p.content == "flat"),
    ("a cut-out sticker", lambda p: p.content == "cutout_sticker"),
    ("a big emoji face", lambda p: p.content == "emoji"),
    ("a small thumbnail", lambda p: p.content not in STICKER_CONTENTS and max(p.w, p.h) <= 80),
    ("a panorama", lambda p: p.w >= 240 and p.h <= 60),
    ("a long screenshot", lambda p: p.w <= 70 and p.h >= 240),
]


@pytest.mark.parametrize("name, shows", LOOKS, ids=[name for name, _ in LOOKS])
def test_the_pictures_draw_draws_every_plain_look(drawn, name, shows):
    assert any(shows(p) for p in drawn), name


@pytest.mark.parametrize("content", ("cutout_sticker", "emoji", "flat"))
def test_a_plain_picture_is_drawn_over_its_truth(content):
    seed = next(s for s in SEEDS if any(p.content == content for p in _pictures(s, "pictures")))
    scene = generator.generate_scene(seed, "pictures")
    shown = render(scene)
    rgb = shown.rgb()
    background = rgb[2, 2]
    for truth in shown.of_kind("image"):
        x1, y1, x2, y2 = (v - o for v, o in zip(truth.rect, shown.origin * 2))
        patch = rgb[max(0, y1):y2, max(0, x1):x2]
        assert np.any(patch != background, axis=2).mean() > 0.3, truth
