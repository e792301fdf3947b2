"""A speaker's bubbles stacked only a few px apart stay one message each:
the bubble masks' cleaning closes the narrow band of background between
them, and the band still parts them wherever the text items meet; the same
reply sent twice in a row is two messages, not one read twice; a reply of
a digit above a voice message stays a reply, not the voice's duration."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Voice, render
from scenes.model import Spacing
from scenes.scoring import normalise_text, perfect_rows


def _messages(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    # A voice item's name is told by its kind; a message's by its text.
    found = [(it.kind, it.side, normalise_text(it.name) if it.kind == "message" else "")
             for it in meta["items"]]
    truth = [(t.kind, t.side, normalise_text(t.text) if t.kind == "message" else "") for t in shown.truth]
    return found, truth


# (gap between a run's bubbles in px at 100 %, display scale, avatars, the run)
RUNS = {
    "one glyph each": (3, 1.0, False, ("left", ("哦", "对", "哦"))),
    "one glyph each at 150 %, beside avatars": (3, 1.5, True, ("left", ("哦", "对", "哦"))),
    "lines of several words at 125 %": (3, 1.25, False, ("left", ("收到，我会准时到", "@所有人 报价单发你了", "今天下午就寄"))),
    "own short replies": (3, 1.0, True, ("right", ("收", "OK", "行"))),
}


@pytest.mark.parametrize("gap, scale, avatars, run", RUNS.values(), ids=RUNS.keys())
def test_close_stacked_bubbles_stay_apart(gap, scale, avatars, run):
    side, texts = run
    scene = ChatScene(key="close", width=round(640 * scale), scale=scale, avatars=avatars,
                      spacing=Spacing(entry_gap=20, run_gap=gap),
                      entries=(Text("right" if side == "left" else "left", "今天的物流单号发群里了"),
                               *(Text(side, t) for t in texts)))
    found, truth = _messages(scene)
    assert found == truth


@pytest.mark.parametrize("reply, scale", [("1", 1.0), ("12", 1.25)])
def test_a_number_above_a_voice_message_is_a_reply(reply, scale):
    scene = ChatScene(key="digit", width=round(640 * scale), scale=scale, entries=(
        Text("right", reply), Voice("right", 37, transcript="PPT 第3页的数据需要更新"), Text("left", "收到")))
    found, truth = _messages(scene)
    assert found == truth


@pytest.mark.parametrize("side, reply", [("left", "好"), ("right", "收到"), ("left", "OK")])
def test_a_reply_sent_twice_is_two_messages(side, reply):
    scene = ChatScene(key="twice", width=640, spacing=Spacing(entry_gap=20, run_gap=10), entries=(
        Text("right" if side == "left" else "left", "今天的物流单号发群里了"), Text(side, reply), Text(side, reply)))
    found, truth = _messages(scene)
    assert found == truth
