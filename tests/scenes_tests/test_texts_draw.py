"""The generator's texts draw: the wide draw's chats with more texts, mostly
at 100 % and often saved as JPEG, plain messages that hold what a card
shows too (an amount, a link, a file's name) or marks alone, long wrapped
paragraphs with such a clause; each drawn where its truth says."""
from __future__ import annotations

import pytest

from scenes import Text, generator, render
from scenes import vocabulary as vocab

SEEDS = range(1000, 1060)


@pytest.fixture(scope="module")
def chats():
    return generator.chat_scenes("texts", SEEDS)


def _texts(scene):
    return [e.text for e in scene.entries if isinstance(e, Text)]


def test_the_texts_draw_is_mostly_at_100_and_often_jpeg(chats):
    assert sum(s.scale == 1.0 for s in chats) >= 0.4 * len(chats)
    assert sum(s.jpeg_quality is not None for s in chats) >= 0.4 * len(chats)


# (what a plain message holds, the vocabulary it is drawn from): each drawn somewhere.
@pytest.mark.parametrize("held, pool", [
    ("an amount", vocab.AMOUNT_TEXTS), ("a link", vocab.LINK_TEXTS), ("a file's name", vocab.FILE_LIKE_TEXTS),
    ("marks alone", vocab.MARK_TEXTS)])
def test_the_texts_draw_holds_card_like_texts(chats, held, pool):
    assert any(t in pool for s in chats for t in _texts(s)), held


def test_a_card_like_paragraph_is_drawn_wrapped_in_one_bubble(chats):
    def bare(text):
        return "".join(text.split())

    paragraphs = [(s, t) for s in chats for t in _texts(s) if any(c in t for c in vocab.CARD_LIKE_CLAUSES)]
    assert paragraphs
    whole = [t for s, text in paragraphs[:6] for t in render(s).truth
             if t.kind == "message" and bare(t.text) == bare(text)]
    assert whole and any(len(t.extras.get("lines", ())) >= 2 for t in whole)


def test_the_texts_draw_is_the_same_scene_for_the_same_seed():
    assert generator.generate_scene(1003, "texts") == generator.generate_scene(1003, "texts")
