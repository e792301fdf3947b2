"""The generator's short names draw: the members draw's group chats with
nicknames of one or two CJK characters, mostly alone on their rows."""
from __future__ import annotations

from scenes import generator
from scenes.random_chats import SHORT_CJK_NICKNAMES

SEEDS = range(1000, 1040)


def senders(scene) -> list[str]:
    return [e.sender for e in getattr(scene, "entries", ()) if getattr(e, "sender", "")]


def test_the_short_names_draw_shows_rows_of_one_or_two_cjk_characters_alone_and_with_suffixes():
    rows = {row for seed in SEEDS for row in senders(generator.generate_scene(seed, "shortnames"))}
    alone = {row for row in rows if row in SHORT_CJK_NICKNAMES}
    suffixed = {row for row in rows if row not in alone and row.split("@", 1)[0].strip() in SHORT_CJK_NICKNAMES}
    assert alone and suffixed
    assert {len(row) for row in alone} == {1, 2}


def test_the_short_names_draw_keeps_the_members_draw_beside_its_cast():
    shown, members = generator.generate_scene(1011, "shortnames"), generator.generate_scene(1011, "members")
    assert (shown.scale, shown.font, len(shown.entries)) == (members.scale, members.font, len(members.entries))
    assert generator.generate_scene(1011, "shortnames") == shown
