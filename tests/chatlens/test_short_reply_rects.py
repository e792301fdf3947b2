"""A reply of one to three glyphs ("1", "A", "OK", "是") comes out with its
bubble's rect, the extent of the fill around its glyphs, on both sides and
at any display scale, not with the glyph box its OCR line gives."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

REPLIES = (("right", "2"), ("left", "OK"), ("left", "是"), ("right", "A"), ("left", "1"), ("right", "好的"))


def short_replies_chat(scale: float) -> ChatScene:
    entries = [Time("10:05"), Text("right", "需要开专票还是普票")]
    entries += [Text(side, text) for side, text in REPLIES]
    entries.append(Text("left", "今天下午就寄"))
    return ChatScene(key="short_reply_rects", entries=tuple(entries), avatars=True, scale=scale)


@pytest.mark.parametrize("scale", [1.0, 1.5, 2.25])
def test_short_replies_take_their_bubbles_rect(scale):
    shown = render(short_replies_chat(scale))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    got = {it.name.strip(): tuple(it.rect) for it in meta["items"] if it.kind == "message"}
    slack = max(1, round(scale))
    for truth in shown.truth:
        if truth.kind != "message" or len(truth.text) > 3:
            continue
        assert truth.text in got, truth.text
        assert all(abs(a - b) <= slack for a, b in zip(got[truth.text], truth.rect)), (truth.text, got[truth.text],
                                                                                         truth.rect)
