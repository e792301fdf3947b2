"""Continuation lines of one received bubble, and single wrapped ideographs, rejoin the message above."""
import pytest

import kestrix.chatlens as cl
from chat_items import item, names


def test_short_lists_come_back():
    one = [item("你好 ", (0, 0, 50, 20))]
    assert cl._merge_message_continuation_fragments([]) == []
    assert cl._merge_message_continuation_fragments(one) == one


def test_nothing_to_merge_is_still_sorted():
    items = [item("下面 ", (20, 300, 200, 320)), item("上面 ", (20, 100, 200, 120), side="right")]
    assert names(cl._merge_message_continuation_fragments(items)) == ["上面 ", "下面 "]


def test_short_tail_after_a_comma_joins_at_any_column():
    upper = item("我们明天什么时候", (20, 100, 300, 120), sender="王芳 @ 微信")
    lower = item("出发呢", (400, 150, 460, 170))         # 30 px below, far to the right
    (merged,) = cl._merge_message_continuation_fragments([upper, lower])
    assert merged.name == "我们明天什么时候出发呢 "
    assert merged.rect == (20, 100, 460, 170)
    assert merged.extras == {"sender": "王芳 @ 微信"}


def test_wrapped_line_joins_with_one_blank():
    upper = item("这批货下午三点前可以出库吗我们这边需要", (20, 100, 300, 120))
    lower = item("提前安排车辆和装卸人员", (20, 124, 200, 144))
    (merged,) = cl._merge_message_continuation_fragments([upper, lower])
    assert merged.name == "这批货下午三点前可以出库吗我们这边需要 提前安排车辆和装卸人员 "


def test_three_fragments_fold_into_one():
    parts = [item("我们明天什么时候", (20, 100, 300, 120)), item("出发呢，", (20, 124, 100, 144)),
             item("几点", (20, 148, 60, 168))]
    assert names(cl._merge_message_continuation_fragments(parts)) == ["我们明天什么时候 出发呢，几点 "]  # a tail of up to 4 ideographs is glued on


@pytest.mark.parametrize("lower, upper_sender, lower_sender", [
    (item("出发呢", (20, 161, 80, 181)), "", ""),          # 41 px below
    (item("出发呢", (20, 111, 80, 131)), "", ""),          # 9 px above the bottom
    (item("好的", (20, 130, 80, 150)), "", ""),            # a common short reply
    (item("出发呢", (20, 130, 80, 150), side="right"), "", ""),
    (item("出发呢", (20, 130, 80, 150), kind="voice"), "", ""),
    (item("出发呢", (20, 130, 80, 150)), "王芳 @ 微信", "陈静@微信"),
])
def test_pairs_that_stay_apart(lower, upper_sender, lower_sender):
    upper = item("我们明天什么时候", (20, 100, 300, 120))
    if upper_sender:
        upper.extras["sender"] = upper_sender
        lower.extras["sender"] = lower_sender
    assert len(cl._merge_message_continuation_fragments([upper, lower])) == 2


def test_same_sender_in_two_spellings_merges():
    upper = item("我们明天什么时候", (20, 100, 300, 120), sender="王芳 @ 微信")
    lower = item("出发呢", (20, 130, 80, 150), sender="王芳@微信")
    assert len(cl._merge_message_continuation_fragments([upper, lower])) == 1


def test_lower_sender_survives_only_when_the_upper_has_no_extras():
    upper = item("我们明天什么时候", (20, 100, 300, 120))
    lower = item("出发呢", (20, 130, 80, 150), sender="王芳 @ 微信")
    assert cl._merge_message_continuation_fragments([upper, lower])[0].extras == {"sender": "王芳 @ 微信"}


def test_orphan_ideograph_rejoins_the_message_above():
    msg = item("他的动作细 ", (20, 100, 300, 120), sender="王芳 @ 微信")
    out = cl._merge_orphan_single_char_messages([msg, item("节", (20, 143, 34, 160)), item("奏", (20, 161, 34, 190))])
    assert names(out) == ["他的动作细节奏 "]
    assert out[0].rect == (20, 100, 300, 190) and out[0].extras == {"sender": "王芳 @ 微信"}


@pytest.mark.parametrize("above, orphan", [
    (item("他的动作细 ", (20, 100, 300, 120)), item("节", (20, 144, 34, 160))),               # 24 px below
    (item("他的动作细 ", (20, 100, 300, 120), side="right"), item("节", (20, 130, 34, 150), side="right")),
    (item("他的动作细 ", (20, 100, 300, 120)), item("节", (20, 130, 34, 150), side="right")),
    (item("图片", (20, 100, 300, 120), kind="image"), item("节", (20, 130, 34, 150))),
    (item("他的动作细 ", (20, 100, 300, 120)), item("7", (20, 130, 34, 150))),
    (item("他的动作细 ", (20, 100, 300, 120)), item("ア", (20, 130, 34, 150))),
])
def test_orphans_that_stay(above, orphan):
    assert len(cl._merge_orphan_single_char_messages([above, orphan])) == 2


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_voice_bubbles_reply_of_one_character_stays(scale):
    # The sound wave beside the duration shows a voice bubble of its own: the
    # character under it is a reply, not its wrapped last character.
    from scenes import ChatScene, Text, Time, Voice, render
    from scenes.scoring import perfect_rows
    shown = render(ChatScene(key="voice_reply", entries=(Time("10:05"), Voice("left", 25), Text("left", "收")),
                             avatars=True, scale=scale))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    got = [(it.kind, " ".join(it.name.split())) for it in meta["items"] if it.kind in ("message", "voice")]
    assert got == [("voice", '语音 25" √转换完成'), ("message", "收")]


def test_orphan_edges():
    assert cl._merge_orphan_single_char_messages([]) == []
    assert names(cl._merge_orphan_single_char_messages([item("节")])) == ["节"]
