"""Short replies glued to notices or quotes, and repeated short replies."""
import pytest

from bubble_helpers import item
from kestrix import chatlens as cl

NOTICE_TAIL = "张三邀请李四和王五加入了群聊"   # a notice of 14 characters


def split(name, **kw):
    kw.setdefault("rect", (20, 100, 320, 160))
    return cl._split_contaminated_short_reply_messages([item(name, **kw)])


@pytest.mark.parametrize("name, reply", [
    # a short reply with its whole quote (author and quoted text) is a quote reply and stays whole
    ("好的 引用 王芳 的消息 : 你好", "好的 引用 王芳 的消息 : 你好"),
    ("可以的 引用 王芳 的消息 : 明天呢", "可以的 引用 王芳 的消息 : 明天呢"),
    ("好的引用王芳的消息:你好啊", "好的引用王芳的消息:你好啊"),
    # a reply before a broken quote tail keeps only the reply
    ("好的 引用 王芳 的消息 : ", "好的 "),
    ("可以的 引用 王芳 的消息", "可以的 "),
])
def test_reply_before_a_quote_keeps_only_the_reply(name, reply):
    src = item(name, rect=(1, 2, 3, 4), extras={"sender": "王芳 @ 微信"})
    (out,) = cl._split_contaminated_short_reply_messages([src])
    assert out.name == reply and (out.rect, out.extras, out.side) == ((1, 2, 3, 4), {"sender": "王芳 @ 微信"}, "left")


def test_reply_glued_to_a_notice_is_split_into_three_items():
    src = item("我们明天早上八点集合 好的 " + NOTICE_TAIL, side="", aid="", rect=(20, 100, 320, 160),
               extras={"sender": "王芳 @ 微信"}, selected=True)
    before, reply, notice = cl._split_contaminated_short_reply_messages([src])
    assert (before.name, before.rect, before.selected, before.extras) == (
        "我们明天早上八点集合 ", (20, 100, 320, 135), True, {"sender": "王芳 @ 微信"})
    assert (reply.name, reply.rect, reply.kind, reply.side, reply.aid, reply.selected) == (
        "好的 ", (20, 137, 120, 160), "message", "left", cl._BUBBLE_AID, False)
    assert reply.extras == {"sender": "王芳 @ 微信", "detector": "split_short_reply"}
    assert (notice.name, notice.kind, notice.side, notice.class_name, notice.aid, notice.rect) == (
        NOTICE_TAIL + " ", "system", "center", "Vodizu::ChatItemView", "", (20, 152, 320, 178))
    assert src.extras == {"sender": "王芳 @ 微信"}


def test_short_invitation_tail_becomes_a_notice_instead_of_being_dropped():
    names = [it.name for it in split("我们明天早上八点集合 好的 张三邀请了你")]
    assert names == ["我们明天早上八点集合 ", "好的 ", "张三邀请了你 "]


@pytest.mark.parametrize("name", [
    "我们明天早上八点在公司门口集合然后出发",                 # "在" inside a sentence
    "我已经把文件发给你了 好的 这个文件我们明天再讨论一下吧",   # the rest is no notice
    "我们明天早上八点集合好的" + NOTICE_TAIL,                 # the reply is glued to both sides
    "好的 我们明天早上八点集合 " + NOTICE_TAIL,               # the reply stands before character 8
])
def test_messages_that_are_not_a_glued_notice_stay_whole(name):
    src = item(name, rect=(20, 100, 320, 160))
    (out,) = cl._split_contaminated_short_reply_messages([src])
    assert out is src


def test_split_sorts_and_hands_other_items_through():
    a = item("图片", kind="image", rect=(0, 300, 10, 310))
    b = item("短消息", rect=(0, 100, 10, 110))
    out = cl._split_contaminated_short_reply_messages([a, b])
    assert out == [b, a] and out[0] is b
    assert cl._split_contaminated_short_reply_messages([]) == []


def reply(name, y1, h=30, w=40, x1=20, **kw):
    return item(name, rect=(x1, y1, x1 + w, y1 + h), **kw)


@pytest.mark.parametrize("items, kept", [
    ([reply("好", 100, w=50), reply("好", 130)], [1]),            # centres 30 apart: the smaller stays
    ([reply("好", 100), reply("好", 130)], [0]),                  # equal areas: the earlier
    ([reply("好", 100), reply("好", 141)], [0, 1]),               # 41 apart
    ([reply("好", 100), reply("好的", 110)], [0, 1]),
    ([reply("OK", 100), reply("ok", 110)], [0, 1]),
    ([reply("你好", 100), reply("你好", 110)], [0, 1]),            # no common short reply
    ([reply("好", 100, w=60), reply("好", 150, w=60), reply("好", 125, w=30)], [2]),
    ([reply("好", 100, kind="system"), reply("好", 105)], [0, 1]),
])
def test_dedupe_keeps_the_tightest_nearby_copy(items, kept):
    out = cl._dedupe_nearby_short_reply_messages(items)
    expected = sorted((items[i] for i in kept), key=lambda it: (it.rect[1], it.rect[0]))
    assert out == expected and all(any(o is items[i] for i in kept) for o in out)
