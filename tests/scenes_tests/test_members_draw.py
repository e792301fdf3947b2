"""The generator's members draw: the nicknames draw's crowded group chats
at the wide draw's scales, some nicknames dressed in symbols."""
from __future__ import annotations

from scenes import generator
from scenes.random_chats import MEMBER_SYMBOLS

SEEDS = range(1000, 1040)


def senders(scene) -> list[str]:
    return [e.sender for e in getattr(scene, "entries", ()) if getattr(e, "sender", "")]


def test_the_members_draw_dresses_some_nicknames_in_symbols_at_the_wide_scales():
    scenes = [generator.generate_scene(seed, "members") for seed in SEEDS]
    rows = {row for s in scenes for row in senders(s)}
    dressed = {row for row in rows if any(symbol in row for symbol in MEMBER_SYMBOLS)}
    assert dressed and len(dressed) < len(rows)
    assert max(s.scale for s in scenes) >= 2.25


def test_the_members_draw_is_the_same_scene_for_the_same_seed():
    assert generator.generate_scene(1011, "members") == generator.generate_scene(1011, "members")
