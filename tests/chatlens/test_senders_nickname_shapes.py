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


@pytest.mark.parametrize("text, enterprise", [
    ("Lucy Wang @ 星河科技有限公司", True),             # an English name with a blank
    ("何琳（销售） @ 启明电子股份有限公司", True),       # a remark in parentheses
    ("Amy Chen(财务) @ 某某科技有限公司", True),
    ("138****8942 @ 星河科技有限公司", True),           # a masked phone number
    ("一二三四五六七八九十一二 @ 某某科技有限公司", True),
    ("一二三四五六七八九十一二三 @ 某某科技有限公司", False),  # 13 characters before the remark
    ("Lucy Wang @ 星河科技", False),                    # a short company: told by colour only
    ("张三（备注）：@ 某某科技有限公司", False),
])
def test_enterprise_nicknames_of_other_shapes(text, enterprise):
    assert cl._is_enterprise_at_sender_name(text) is enterprise
    if enterprise:
        assert cl._looks_like_sender_label(text) and not cl._reject_as_sender_label(text)


@pytest.mark.parametrize("sender", ["Lucy Wang @ 星河科技有限公司", "何琳（销售） @ 启明电子股份有限公司",
                                    "138****8942 @ 星河科技有限公司", "周杰（采购） @ 华远贸易"])
def test_enterprise_members_of_other_shapes_keep_their_sender(sender):
    shown = render(ChatScene(key="enterprise_shapes", entries=(
        Time("10:02"), Text("left", "报价单我已经发到群里了", sender=sender), Text("left", "好的", sender=sender),
        Text("right", "收到"), Text("left", "明天下午三点前发给我", sender="Amy Chen @ 微信"))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert received(meta) == [("报价单我已经发到群里了", sender), ("好的", sender),
                              ("明天下午三点前发给我", "Amy Chen @ 微信")]


@pytest.mark.parametrize("text", ["Lucy Wang@星河科技有限公司", "何琳（销售）@启明电子股份有限公司"])
def test_a_glued_company_is_no_mention_of_a_person(text):
    assert cl._looks_like_sender_label(text) and not cl._is_body_at_mention(text)


@pytest.mark.parametrize("sender, read", [("Amy Chen @ 启明电子", "Amy Chen @启明电子"),
                                          ("吴敏 @ 某某新材料", "吴敏@某某新材料")])
def test_a_short_company_read_glued_keeps_its_sender(sender, read):
    # The engine reads the row without the blank after "@"; its colours still tell a nickname row.
    shown = render(ChatScene(key="glued_company", scale=1.0, font="Noto Sans CJK SC", entries=(
        Time("10:40"), Text("left", "价格没问题，明天下单", sender=sender), Text("left", "我这边下午也可以帮忙核对数量", sender=sender),
        Text("right", "收到"))))
    rows = [[q, read if t == sender else t, s] for q, t, s in perfect_rows(shown)]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    assert [(n, "".join(s.split())) for n, s in received(meta)] == [
        ("价格没问题，明天下单", "".join(sender.split())), ("我这边下午也可以帮忙核对数量", "".join(sender.split()))]


@pytest.mark.parametrize("read, sender", [
    ("186***4277 @ 微信", "186****4277 @ 微信"), ("138**8942@星河科技有限公司", "138****8942 @ 星河科技有限公司"),
    ("139****5521 @ 微信", "139****5521 @ 微信"), ("13800138000 @ 微信", "13800138000 @ 微信"),
])
def test_a_masked_phone_number_shows_four_stars(read, sender):
    # The client masks the middle four digits; OCR often reads fewer stars.
    normalise = cl._normalize_wechat_at_sender_text if "微信" in read else cl._normalize_enterprise_at_sender_text
    assert normalise(read) == sender
