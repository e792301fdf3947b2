"""External contacts' nickname rows made sender rows, nicknames glued to message text moved to the sender."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import item

ROW = {"role": "sender_label", "sender": "123 @ 微信"}
PASSES = [cl._normalize_external_sender_items, cl._normalize_wechat_at_sender_rows]


@pytest.mark.parametrize("normalise", PASSES)
def test_own_messages_are_never_touched(normalise):
    own = item("123@微信", side="right", rect=(400, 0, 600, 30))
    assert normalise([own])[0] is own


@pytest.mark.parametrize("side", ["left", "center", ""])
def test_a_whole_nickname_becomes_a_left_sender_row(side):
    it = item("123@微信", side=side, rect=(10, 0, 210, 30), kept="x")
    out = cl._normalize_external_sender_items([it])[0]
    assert (out.name, out.side, out.kind, out.extras) == ("123@微信", "left", "sender", ROW)
    assert it.extras == {"kept": "x"}


def test_a_large_nickname_item_still_ends_as_a_row():
    out = cl._normalize_external_sender_items([item("王芳@微信", rect=(10, 0, 400, 80), kept="x")])[0]
    assert out.kind == "sender" and out.extras == {"role": "sender_label", "sender": "王芳 @ 微信"}


@pytest.mark.parametrize("normalise", PASSES)
def test_a_nickname_glued_in_front_of_the_text_moves_to_the_sender(normalise):
    it = item("王芳@微信 明天上午到", rect=(10, 0, 300, 40), detector="x")
    out = normalise([it])[0]
    assert (out.name, out.kind, out.side, out.rect) == ("明天上午到 ", "message", "left", (10, 0, 300, 40))
    assert out.extras == {"detector": "x", "sender": "王芳 @ 微信"}


@pytest.mark.parametrize("name", ["今天天气不错", "请大家在今天下午五点之前把各自负责的材料整理好，然后统一发到我的@微信 谢谢"])
def test_other_names_come_back_as_the_same_objects(name):
    it = item(name)
    assert cl._normalize_wechat_at_sender_rows([it])[0] is it
    assert cl._normalize_external_sender_items([it])[0] is it


@pytest.mark.parametrize("normalise", PASSES)
@pytest.mark.parametrize("it", [
    item("张三@微信 加入了群聊", side="center", rect=(150, 0, 450, 20), kind="system"),
    item("李四@微信", side="center", rect=(250, 0, 350, 20), kind="time"),
    item("王芳@微信", rect=(10, 0, 200, 150), kind="image"),
    item("王芳@微信 0:15", rect=(10, 0, 200, 150), kind="video"),
    item("王芳@微信", rect=(10, 0, 200, 40), kind="media"),
])
def test_notices_times_and_media_keep_their_text(normalise, it):
    assert normalise([it])[0] is it


def test_empty_lists():
    assert cl._normalize_external_sender_items([]) == [] and cl._normalize_wechat_at_sender_rows([]) == []
