"""The generator's faint draw: the wide draw's scenes with more pictures,
now and then a light one whose ground stands a level or two off the chat's
background, one smaller than an avatar tile, or one reaching up into the
line box of the nickname row over it."""
from __future__ import annotations

from dataclasses import replace

import numpy as np
import pytest

from scenes import ChatScene, Picture, Text, render
from scenes import generator
from scenes.model import Spacing

SEEDS = range(1000, 1060)


def test_the_faint_draw_keeps_each_seeds_look():
    for seed in (1001, 1004, 1057):
        wide, faint = generator.generate_scene(seed), generator.generate_scene(seed, "faint")
        assert (faint.scale, faint.font, faint.width) == (wide.scale, wide.font, wide.width)


# (what the draw shows): each drawn somewhere in the seeds.
LOOKS = [
    ("a faint picture", lambda s, p: p.content == "faint"),
    ("a picture smaller than an avatar tile", lambda s, p: max(p.w, p.h) <= 34),
    ("a picture reaching into its nickname row", lambda s, p: s.spacing.picture_overlap > 0 and p.sender),
]


@pytest.mark.parametrize("name, shows", LOOKS, ids=[name for name, _ in LOOKS])
def test_the_faint_draw_draws_every_look(name, shows):
    assert any(shows(s, e) for s in generator.chat_scenes("faint", SEEDS) for e in s.entries if isinstance(e, Picture)), name


@pytest.mark.parametrize("background", [(245, 245, 245), (237, 237, 238), (222, 224, 226)])
def test_a_faint_picture_stands_a_level_or_two_off_the_background(background):
    plain = ChatScene(width=560, entries=(Picture("left", 180, 140, seed=11, content="faint", sender="李雷"),))
    scene = replace(plain, palette=replace(plain.palette, background=background))
    shown = render(scene)
    (truth,) = shown.of_kind("image")
    x1, y1, x2, y2 = (v - o for v, o in zip(truth.rect, shown.origin * 2))
    patch = shown.rgb()[y1:y2, x1:x2].astype(int)
    gap = np.abs(patch - np.array(background)).sum(axis=2)
    ground = np.median(gap)
    assert 3 <= ground <= 9
    assert (gap > ground + 9).mean() > 0.02   # content over the ground


def test_a_picture_overlap_pulls_a_picture_up_into_its_nickname_row():
    entries = (Picture("left", 120, 90, seed=3, sender="Jenny Yang"),)
    rows = [render(ChatScene(width=560, spacing=Spacing(nickname_gap=0, picture_overlap=k), entries=entries))
            for k in (0, 3)]
    (flush,), (into,) = (r.of_kind("image") for r in rows)
    (nick,) = rows[1].of_kind("sender")
    assert flush.rect[1] - into.rect[1] == 3
    assert nick.rect[3] > into.rect[1]       # the row's descenders reach into the picture's top


def test_a_picture_overlap_is_never_negative():
    with pytest.raises(ValueError, match="picture_overlap"):
        Spacing(picture_overlap=-1)
