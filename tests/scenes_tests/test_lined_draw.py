"""The generator's lined draw: the wide draw's chats with messages their
senders broke into lines (a short head line, numbered points, blank lines
between paragraphs), more voices turned into text and more quote replies,
a received one's panel often in the chat background's grey; each message
drawn as one bubble whose truth holds all its lines."""
from __future__ import annotations

import pytest

from scenes import Quote, Text, generator, render
from scenes import vocabulary as vocab
from scenes.model import Voice

SEEDS = range(1000, 1060)


@pytest.fixture(scope="module")
def chats():
    return generator.chat_scenes("lined", SEEDS)


def _lined(scene):
    return [e.text for e in scene.entries if isinstance(e, Text) and "\n" in e.text]


# (what a broken message shows, a test of its text): each drawn somewhere.
@pytest.mark.parametrize("shown, holds", [
    ("a short head line", lambda t: t.split("\n", 1)[0] in vocab.LINED_HEADS),
    ("a blank line", lambda t: "\n\n" in t),
    ("numbered points", lambda t: any(line.startswith(vocab.LINED_POINT_MARKS) for line in t.split("\n"))),
    ("four lines or more", lambda t: len([line for line in t.split("\n") if line]) >= 4),
])
def test_the_lined_draw_holds_broken_messages(chats, shown, holds):
    assert any(holds(t) for s in chats for t in _lined(s)), shown


def test_the_lined_draw_shows_transcripts_and_quotes_on_panels_of_the_background_grey(chats):
    assert any(isinstance(e, Voice) and e.transcript for s in chats for e in s.entries)
    assert any(isinstance(e, Quote) and e.side == "left" and s.palette.received.quote_panel is not None and
               sum(abs(a - b) for a, b in zip(s.palette.received.quote_panel, s.palette.background)) <= 6
               for s in chats for e in s.entries)


def test_a_broken_message_is_one_bubble_whose_truth_holds_its_lines(chats):
    def bare(text):
        return "".join(text.split())

    scene, text = next((s, t) for s in chats if s.scroll is None for t in _lined(s))
    truths = [t for t in render(scene).truth if t.kind == "message" and bare(t.text) == bare(text)]
    assert len(truths) == 1
    assert [line for line in truths[0].extras["lines"] if line] == [line for line in text.split("\n") if line]


def test_the_lined_draw_is_the_same_scene_for_the_same_seed():
    assert generator.generate_scene(1003, "lined") == generator.generate_scene(1003, "lined")
