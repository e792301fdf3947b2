"""Runs of one- and two-character replies from several senders in a group
chat with letter avatars: every reply is found with its own sender, a bare
digit stays a message (no voice without the seconds mark), a letter read on
an avatar tile is no reply, and an enterprise member's coloured company
suffix read again by a crop is no message glued to the reply under it."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, Voice, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

SENDERS = ["张伟（财务） @ 微信", "吴敏 @ 某某新材料", "何琳 @ 微信", "138****1521 @ 星河科技"]


def replies_chat(replies, *, scale=1.0, top=0, avatars=True) -> ChatScene:
    entries = [Time("09:30"), Text("left", "今天的出库单大家都核对一下", sender=SENDERS[0])]
    for i, reply in enumerate(replies):
        entries.append(Text("left", reply, sender=SENDERS[(i + 1) % len(SENDERS)]))
    entries.append(Voice("left", 5, sender=SENDERS[1]))
    return ChatScene(key="short_replies_group", entries=tuple(entries), avatars=avatars, scale=scale,
                     avatar_look=AvatarLook(top=top))


def received(meta):
    return [(it.kind, it.name.strip(), it.extras.get("sender", "")) for it in meta["items"]
            if it.side == "left" and it.kind != "sender"]


@pytest.mark.parametrize("replies", [("好", "嗯", "A", "2"), ("1", "OK", "对", "收到")])
@pytest.mark.parametrize("scale, top, avatars", [(1.0, 0, False), (1.25, 0, True), (1.25, 3, True)])
def test_short_replies_keep_their_text_kind_and_sender(replies, scale, top, avatars):
    shown = render(replies_chat(replies, scale=scale, top=top, avatars=avatars))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    expected = [("message", "今天的出库单大家都核对一下", SENDERS[0])]
    expected += [("message", r, SENDERS[(i + 1) % len(SENDERS)]) for i, r in enumerate(replies)]
    got = received(meta)
    assert got[:-1] == expected
    assert got[-1][0] == "voice" and got[-1][1].startswith('语音 5"') and got[-1][2] == SENDERS[1]


@pytest.mark.parametrize("reading", ["5", '5"'])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_bare_number_is_voice_only_with_its_mark_or_a_voice_bubble(reading, scale):
    # The pixels decide: a square bubble of one or two digits is a reply; the
    # voice bubble's number is a voice message with its seconds mark read or lost.
    entries = (Time("09:30"), Text("left", "2"), Text("left", "12"), Voice("left", 5))
    shown = render(ChatScene(key="bare_numbers", entries=entries, avatars=True, scale=scale))
    rows = [[quad, reading if text == '5"' else text, score] for quad, text, score in perfect_rows(shown)]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    got = [(it.kind, " ".join(it.name.split())) for it in meta["items"] if it.kind in ("message", "voice")]
    assert got == [("message", "2"), ("message", "12"), ("voice", '语音 5" √转换完成')]


@pytest.mark.parametrize("name", ["2", "12", '5"', "5"])
def test_without_a_screenshot_a_bare_number_reads_as_voice(name):
    # Nothing but the text tells, and a bare duration reads as a voice message.
    item = cl.PseudoItem(name=name + " ", class_name="Vodizu::ChatTextItemView", aid=cl._BUBBLE_AID,
                         side="left", rect=(67, 100, 116, 148), kind="message")
    [out] = cl._reclassify_voice_message_items([item])
    assert out.kind == "voice"


@pytest.mark.parametrize("colour", [(180, 192, 113), (180, 210, 165)])
def test_letters_on_avatars_cut_by_the_edge_strip_join_no_reply(colour):
    # At 175 % the avatar reaches past the strip where tiles are looked for;
    # it is followed to its end, so its letter is no part of the reply.  A
    # pale green avatar on the received side is no sent bubble.
    look = AvatarLook(colours=(colour,))
    entries = (Time("11:20"), Text("left", "哦", sender="孙丽 @ 华远贸易有限公司"), Text("left", "嗯", sender="小马 @ 微信"),
               Text("left", "是", sender="赵磊 @ 微信"))
    shown = render(ChatScene(key="avatars_at_strip", entries=entries, avatars=True, scale=1.75, width=624,
                             avatar_look=look))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert received(meta) == [("message", e.text, e.sender) for e in entries[1:]]


def test_a_green_own_avatar_beside_pale_blue_bubbles_is_a_tile():
    # The own side's avatar in a mid green is no sent bubble: its letter joins no own message.
    look = AvatarLook(colours=((161, 209, 69),))
    entries = (Text("right", "我再补充一下，包装要用加厚纸箱"), Text("right", "@所有人 这个需要你确认一下"),
               Text("left", "我这边下午也可以帮忙核对数量", sender="Lucy Wang @ 微信"))
    shown = render(ChatScene(key="own_avatars", entries=entries, avatars=True, theme="wecom", width=736,
                             avatar_look=look))
    rows = perfect_rows(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    own = ["".join(it.name.split()) for it in meta["items"] if it.side == "right"]
    assert own == ["".join(e.text.split()) for e in entries[:2]]
