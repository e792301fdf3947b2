"""Nicknames of every shape the client draws give their messages the right
sender: a remark in parentheses, a masked phone number, an English name with
a blank, and an enterprise member whose company is a short name rather than
a "…有限公司" (told by the suffix's enterprise colour, not by its text)."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, Voice, render
from scenes.scoring import perfect_rows, score_tree

SHAPES = ["小马（财务） @ 微信", "139****5521 @ 微信", "Amy Chen @ 微信", "老周 @某某新材料", "王总 @ 某某科技"]


def shapes_chat(names) -> ChatScene:
    entries = [Time("09:12")]
    for i, name in enumerate(names):
        entries += [Text("left", f"第{i}条消息，请大家看一下这个安排", sender=name),
                    Text("left", "好的收到", sender=name), Text("right", "明白")]
    entries += [Voice("left", 5, sender="Lucy @ 微信"), Text("left", "我晚点再看", sender="Lucy @ 微信")]
    return ChatScene(key="nickname_shapes", entries=tuple(entries))


def received(meta):
    return [(it.name.strip(), it.extras.get("sender", "")) for it in meta["items"]
            if it.side == "left" and it.kind in ("message", "voice")]


@pytest.mark.parametrize("names", [SHAPES[:3], SHAPES[3:], SHAPES])
def test_every_nickname_shape_gives_its_messages_their_sender(names):
    shown = render(shapes_chat(names))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    score = score_tree(shown, meta).total()
    assert (score.correct, score.predicted) == (score.expected, score.expected), received(meta)
    expected = [(t.text, t.sender) for t in shown.truth if t.side == "left" and t.kind in ("message", "voice")]
    assert [s for _n, s in received(meta)] == [s for _t, s in expected]


def test_a_voice_duration_never_joins_the_next_nickname():
    shown = render(shapes_chat(SHAPES[2:3]))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    senders = {s for _n, s in received(meta)}
    assert senders == {"Amy Chen @ 微信", "Lucy @ 微信"}


@pytest.mark.parametrize("text", ["王总 @ 某某科技", "老周 @某某新材料"])
def test_a_short_company_is_no_enterprise_name_by_its_text_alone(text):
    # Without the screenshot's colours a short company reads like a mention.
    assert not cl._is_enterprise_at_sender_name(text)
    assert cl._is_enterprise_at_sender_name("王总 @ 某某科技有限公司")
