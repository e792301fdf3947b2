"""Bubbles of one speaker stacked with the short gap the client draws between
them (7 to 14 px at 100 %, scaled with the display): the band of background
between two fills parts them, so a run of one-character replies, a run of
short replies and paragraphs one under another each come out as messages of
their own, whatever their texts suggest (a lone ideograph under a message
reads like its wrapped last character)."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.model import Spacing
from scenes.scoring import normalise_text, perfect_rows

PARAGRAPH = "今天下午三点的评审会我们换到三楼的大会议室，这批货的包装要换成加厚纸箱，大家记得带上电脑！"
RUNS = {
    "one-character replies": [Text("left", "我晚上统一整理一下发群里"), Text("left", "1"), Text("left", "是"),
                              Text("left", "行"), Text("left", "？"), Text("left", "好")],
    "short replies": [Text("left", "收到"), Text("left", "OK"), Text("left", "对"), Text("left", "A"),
                      Text("left", "嗯")],
    "paragraphs": [Text("left", PARAGRAPH), Text("left", PARAGRAPH[::-1]), Text("left", "好的，我整理一下马上发你"),
                   Text("right", PARAGRAPH), Text("right", "在吗？明天上午的会议改到十点了")],
}


def found_messages(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return [(it.side, normalise_text(it.name)) for it in meta["items"] if it.kind == "message"]


@pytest.mark.parametrize("run", list(RUNS), ids=list(RUNS))
@pytest.mark.parametrize("run_gap, scale", [(7, 1.0), (10, 1.0), (14, 1.0), (7, 1.5), (8, 2.0)])
def test_each_stacked_bubble_is_a_message_of_its_own(run, run_gap, scale):
    entries = RUNS[run]
    scene = ChatScene(key="stacked", entries=tuple(entries), scale=scale, width=round(640 * scale),
                      spacing=Spacing(entry_gap=max(run_gap, 14), run_gap=run_gap))
    assert found_messages(scene) == [(e.side, normalise_text(e.text)) for e in entries]


@pytest.mark.parametrize("side, scale, width", [("right", 2.0, 640)])
def test_a_wrapped_message_keeps_its_short_last_line(side, scale, width):
    # A narrow window: the bubble wraps before "十点了", which alone reads
    # like a nickname; the fill joining the two lines keeps it.
    entries = (Text(side, "好的，我整理一下马上发你"), Text(side, "在吗？明天上午的会议改到十点了"))
    scene = ChatScene(key="wrapped", entries=entries, scale=scale, width=width, spacing=Spacing(run_gap=8))
    shown = render(scene)
    assert len({t.rect[1] for t in shown.text_boxes if "十点了" in t.text or "改到" in t.text}) == 2
    assert found_messages(scene) == [(side, normalise_text(e.text)) for e in entries]
