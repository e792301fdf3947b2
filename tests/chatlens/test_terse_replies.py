"""Terse replies people type (one letter or digit, marks alone, a bracketed
laugh or emoji code) on received and own bubbles: the bubble under the text
says it is a message, so no text rule drops it or cuts its leading bracket.
Without a screenshot the text rules keep their answers."""
import pytest

import kestrix.chatlens as cl
from chat_items import item
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

SENDER = "吴敏 @ 某某新材料"
TERSE = ("K", "N", "Y", "x", "Q", "6", "?", "？？", "。", "!!!", "...", "(笑)", "（笑）", "[微笑]", "[OK]")


def terse_chat(replies, *, scale, group, avatars=True) -> ChatScene:
    entries = [Time("09:30"), Text("left", "今天的出库单大家都核对一下", sender=SENDER if group else None)]
    for i, reply in enumerate(replies):
        side = "left" if i % 2 == 0 else "right"
        entries.append(Text(side, reply, sender=SENDER if group and side == "left" else None))
    entries.append(Text("right", "好的，我下午发你"))
    return ChatScene(key="terse_replies", entries=tuple(entries), avatars=avatars, scale=scale)


def messages(meta):
    return [(it.side, it.name.strip()) for it in meta["items"] if it.kind == "message"]


def expected(replies):
    return ([("left", "今天的出库单大家都核对一下")]
            + [("left" if i % 2 == 0 else "right", r) for i, r in enumerate(replies)]
            + [("right", "好的，我下午发你")])


@pytest.mark.parametrize("replies", [TERSE[:8], TERSE[8:]])
@pytest.mark.parametrize("scale, group, avatars", [(1.0, False, True), (1.5, True, True), (1.25, True, False)])
def test_each_terse_reply_is_a_message_with_its_text(replies, scale, group, avatars):
    shown = render(terse_chat(replies, scale=scale, group=group, avatars=avatars))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert messages(meta) == expected(replies)


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_terse_replies_the_engine_reads_on_bubbles_stay_messages(scene_ocr, scale):
    replies = ("K", "N", "Y", "6", "(笑)")
    shown = render(terse_chat(replies, scale=scale, group=True))
    rows, _elapsed = scene_ocr(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    assert messages(meta) == expected(replies)


@pytest.mark.parametrize("name", ["K", "N", "(笑)"])
def test_without_a_screenshot_the_text_rules_decide(name):
    # Nothing but the text tells: a lone letter not among the replies is
    # noise, and a leading bracket is OCR's glue.
    assert [it.name.strip() for it in cl._clean_message_item_names([item(name)])] == (
        ["笑)"] if name == "(笑)" else [])
