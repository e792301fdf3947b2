"""Nickname rows become hidden sender rows; short replies taken for sender rows become messages again."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import item

ROW = {"role": "sender_label"}


def sender_row(name, rect, **extras):
    return item(name, rect, kind="sender", class_name="Vodizu::ChatItemView", **{**ROW, **extras})


def test_pure_nickname_row_becomes_a_sender_row():
    it = item("  王芳 @ 微信 ", (20, 100, 220, 140), aid="a1", quote_bar=True)
    (row,) = cl._promote_pure_sender_rows([it])
    assert row.kind == "sender"
    assert row.extras == {"role": "sender_label", "sender": "王芳 @ 微信"}
    assert (row.name, row.rect, row.aid, row.side, row.class_name) == (it.name, it.rect, "a1", "left", it.class_name)


@pytest.mark.parametrize("it", [
    item("王芳 @ 微信", (20, 100, 220, 140), side="right"),
    item("周六下午我在公司的@李强", (20, 100, 220, 140)),          # body text ending in a mention
    item("@某某", (20, 100, 120, 130)),                             # a bare mention is no nickname
    item("王芳 @ 微信", (20, 100, 220, 140), kind="sender", sender="别人"),
])
def test_rows_that_stay(it):
    assert cl._promote_pure_sender_rows([it]) == [it]


def test_row_naming_itself_is_promoted_whatever_its_size():
    it = item("王芳 @ 微信", (20, 100, 700, 400), sender="王芳 @ 微信")
    assert cl._promote_pure_sender_rows([it])[0].kind == "sender"


def test_grey_body_text_with_an_at_sign_stays_a_message():
    image = np.full((200, 640, 3), 255, np.uint8)
    image[105:135, 25:215] = 60                                      # neutral dark grey ink
    it = item("张三@某某科技有限公司", (20, 100, 220, 140))
    assert cl._promote_pure_sender_rows([it], image_bgr=image)[0].kind == "message"
    assert cl._promote_pure_sender_rows([it])[0].kind == "sender"   # without pixels it reads as a row


@pytest.mark.parametrize("name", ["好", "ok", "OK", "A", " 好 ", "我"])
def test_short_replies_become_messages(name):
    nick = sender_row("王芳 @ 微信", (20, 100, 200, 120), sender="王芳 @ 微信")
    reply = sender_row(name, (20, 130, 60, 160), quote_bar=1)
    out = cl._demote_short_reply_sender_rows([nick, reply])
    assert out[0] == nick
    assert out[1].kind == "message" and out[1].side == "left" and out[1].class_name == "Vodizu::ChatTextItemView"
    assert out[1].aid == cl._BUBBLE_AID and out[1].name == name + ("" if name.endswith(" ") else " ")
    assert out[1].extras == {"quote_bar": 1, "sender": "王芳 @ 微信"}


@pytest.mark.parametrize("name", ["好的", "收到", "O", "节", "飞", "小", "y", "7", "张三@微信", "好 @ 微信"])
def test_rows_that_stay_sender_rows(name):
    row = sender_row(name, (20, 130, 60, 160))
    assert cl._demote_short_reply_sender_rows([row]) == [row]


@pytest.mark.parametrize("top, between, has_sender", [
    (168, [], True), (169, [], False), (116, [], True), (115, [], False),
    (140, [item("图片", (20, 121, 60, 125), kind="image"), item("12:30", (20, 125, 60, 130), kind="time")], True),
    (140, [item("别的话", (20, 121, 60, 130))], False),
])
def test_sender_of_the_row_above(top, between, has_sender):
    nick = sender_row("陈静 @ 微信", (20, 100, 200, 120))            # no sender extra: its name serves
    out = cl._demote_short_reply_sender_rows([nick, *between, sender_row("好", (20, top, 60, top + 30))])
    assert out[-1].extras.get("sender") == ("陈静 @ 微信" if has_sender else None)


def test_second_reply_under_one_row_gets_no_sender():
    nick = sender_row("陈静 @ 微信", (20, 100, 200, 120))
    out = cl._demote_short_reply_sender_rows([nick, sender_row("好", (20, 125, 60, 150)),
                                              sender_row("嗯", (20, 155, 60, 180), sender="陈静 @ 微信")])
    assert out[1].extras["sender"] == "陈静 @ 微信" and "sender" not in out[2].extras
