"""The generator's lettered draw: the wide draw's scenes with more pictures,
now and then labelled with a line of big print (a product and its price, a
poster's title, a sticker's word, a photo's date stamp), each line drawn
inside its picture and recorded as text a perfect reader gives."""
from __future__ import annotations

import re

import pytest

from scenes import ChatScene, Picture, Text, render
from scenes import generator
from scenes.lettered_pictures import labelled_picture
from scenes.look import Look

SEEDS = range(1000, 1040)
DATE_STAMP = re.compile(r"^\d{4}\.\d{2}\.\d{2}$")


def _pictures(seed, profile):
    return [e for e in getattr(generator.generate_scene(seed, profile), "entries", ()) if isinstance(e, Picture)]


def test_the_lettered_draw_keeps_each_seeds_look():
    for seed in (1001, 1004, 1037):
        wide, lettered = generator.generate_scene(seed), generator.generate_scene(seed, "lettered")
        assert (lettered.scale, lettered.font, lettered.width) == (wide.scale, wide.font, wide.width)


def test_only_the_lettered_draw_labels_its_pictures():
    assert any(p.content == "labelled" for seed in SEEDS for p in _pictures(seed, "lettered"))
    assert not any(p.content == "labelled" for seed in SEEDS for p in _pictures(seed, "wide"))


# (form, how a drawn picture shows it): each form drawn for some seed.
FORMS = [
    ("a sticker's word, its ground transparent", lambda art, lines: art.mode == "RGBA"),
    ("a photo's date stamp", lambda art, lines: art.mode == "RGB" and DATE_STAMP.match(lines[0][0])),
    ("a poster's title at its top", lambda art, lines: art.mode == "RGB" and lines[0][1][1] < art.height / 3),
    ("a product's line at its foot", lambda art, lines: art.mode == "RGB" and not DATE_STAMP.match(lines[0][0])
     and lines[0][1][3] > art.height * 2 / 3),
]


@pytest.mark.parametrize("name, shows", FORMS, ids=[name for name, _ in FORMS])
def test_every_labelled_form_is_drawn_with_its_line_inside(name, shows):
    m = Look(1.5)
    drawn = [labelled_picture(180, 220, seed, m) for seed in range(1, 40)]
    for art in drawn:
        (text, (x1, y1, x2, y2)), = art.lines
        assert text.strip() and 0 <= x1 < x2 <= art.image.width and 0 <= y1 < y2 <= art.image.height
    assert any(shows(art.image, art.lines) for art in drawn), name


@pytest.mark.parametrize("seed, scale", [(1, 1.0), (4, 1.5), (11, 2.0), (2, 1.25)])
def test_a_labelled_pictures_line_is_recorded_inside_its_truth(seed, scale):
    shown = render(ChatScene(width=560, scale=scale, entries=(
        Text("left", "收到"), Picture("left", 180, 220, seed=seed, content="labelled"), Text("right", "好的"))))
    ox, oy = shown.origin
    (truth,) = shown.of_kind("image")
    (label,) = [b for b in shown.text_boxes if b.text not in ("收到", "好的")]
    x1, y1, x2, y2 = label.rect
    assert truth.rect[0] <= x1 + ox < x2 + ox <= truth.rect[2] and truth.rect[1] <= y1 + oy < y2 + oy <= truth.rect[3]
