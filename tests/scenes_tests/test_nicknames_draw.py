"""The generator's nicknames draw: crowded group chats, mostly at 100 %,
pale nickname rows on a near-white background that stays under the
received bubbles' white, the wide draw's scenes restyled by draws of their
own."""
from __future__ import annotations

import pytest

from scenes import generator
from scenes.random_chats import NEAR_WHITE_BACKGROUNDS, PALE_NICKNAME_GREYS, RECEIVED_OVER_BACKGROUND

SEEDS = range(1000, 1060)


@pytest.fixture(scope="module")
def chats():
    return generator.chat_scenes("nicknames", SEEDS)


def test_the_nicknames_draw_keeps_the_received_white_over_its_background(chats):
    for scene in chats:
        background, received = scene.palette.background[0], scene.palette.received.fill[0]
        assert background <= min(NEAR_WHITE_BACKGROUNDS[1], received - RECEIVED_OVER_BACKGROUND), scene.key
        grey = scene.palette.nickname_text[0]
        assert PALE_NICKNAME_GREYS[0] <= grey <= PALE_NICKNAME_GREYS[1], scene.key


def test_the_nicknames_draw_is_crowded_group_chats_mostly_at_100(chats):
    groups = [s for s in chats if any(getattr(e, "sender", "") for e in s.entries)]
    assert len(groups) >= 0.7 * len(chats)
    assert sum(s.scale == 1.0 for s in chats) >= 0.4 * len(chats)
    # one member's messages in a row, under one nickname
    assert any(a.sender and a.sender == b.sender for s in groups
               for a, b in zip(s.entries, s.entries[1:]) if hasattr(a, "sender") and hasattr(b, "sender"))


def test_the_nicknames_draw_is_the_same_scene_for_the_same_seed():
    a, b = generator.generate_scene(1003, "nicknames"), generator.generate_scene(1003, "nicknames")
    assert a == b
