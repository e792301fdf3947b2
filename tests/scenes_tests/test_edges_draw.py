"""The generator's edges draw: the wide draw's chats seen through a scroll
that puts a voice's transcript, a message or a file card on the view's
top or bottom edge; the truth keeps only what shows whole."""
from __future__ import annotations

from scenes import ChatScene, File, Text, Voice, render
from scenes import generator
from scenes.chat import page_height
from scenes.edge_views import _entry_places

SEEDS = range(1000, 1060)


def _cut_entries(scene):
    """The entries (kind, edge) whose block the view's top or bottom edge cuts."""
    top, bottom = scene.scroll, scene.scroll + scene.height
    out = []
    for index, y, h in _entry_places(scene):
        for edge, row in (("top", top), ("bottom", bottom)):
            if y < row < y + h:
                out.append((scene.entries[index], edge))
    return out


def test_the_edges_draw_keeps_each_seeds_look_and_cuts_its_scrolled_chats():
    scrolled = cut = 0
    for seed in SEEDS:
        wide, edges = generator.generate_scene(seed, "wide"), generator.generate_scene(seed, "edges")
        assert (edges.scale, edges.font, edges.width) == (wide.scale, wide.font, wide.width)
        if not isinstance(edges, ChatScene) or edges.scroll is None:
            continue
        scrolled += 1
        assert 0 <= edges.scroll <= page_height(edges) - edges.height
        cut += any(isinstance(e, (Voice, Text, File)) for e, _edge in _cut_entries(edges))
    assert scrolled and cut >= scrolled // 2


def test_a_voice_whose_transcript_the_bottom_edge_cuts_is_no_truth_item():
    found = 0
    for seed in SEEDS:
        scene = generator.generate_scene(seed, "edges")
        if not isinstance(scene, ChatScene) or scene.scroll is None:
            continue
        voices = [e for e, edge in _cut_entries(scene) if isinstance(e, Voice) and e.transcript and edge == "bottom"]
        if not voices:
            continue
        found += 1
        shown = render(scene)
        assert not any(t.kind == "voice" and voices[-1].transcript.split()[0] in t.text for t in shown.truth)
    assert found
