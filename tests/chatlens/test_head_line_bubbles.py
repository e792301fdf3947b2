"""One member's messages broken into lines, each opening with a short head
line ("收到，", "地址：", "温馨提示：") and drawn as a bubble of its own right
under the last: a glyph's upright stroke down the short head line is no
quote bar, a head line that opens the next bubble alike is that bubble's,
and each bubble stays one plain message with all its lines.  The scenes are
the lined draw's, where such runs stand in a near-white chat beside letter
tiles, one of them saved as JPEG."""
import pytest

import kestrix.chatlens as cl
from scenes import generator, render
from scenes.scoring import perfect_rows

# (seed of the lined draw, the head lines whose bubbles stack there)
RUNS = [(1076, ("收到，", "地址：")), (1112, ("温馨提示：",))]


def _bare(text):
    return "".join(text.split())


@pytest.mark.parametrize("seed, heads", RUNS, ids=[str(seed) for seed, _ in RUNS])
def test_stacked_bubbles_opening_with_head_lines_stay_whole_messages(seed, heads):
    shown = render(generator.generate_scene(seed, "lined"))
    wanted = [_bare(t.text) for t in shown.truth if t.kind == "message" and t.text.startswith(heads)]
    assert len(wanted) >= 2
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    names = [_bare(it.name) for it in meta["items"] if it.kind == "message"]
    for text in wanted:
        assert text in names
