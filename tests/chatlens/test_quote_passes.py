"""The quote passes over item lists: scroll-badge pruning, picture-and-reply
pairing, quote-bubble coalescing and quote-reply normalisation."""
import pytest

from kestrix import chatlens as cl
from quote_scene import BAR, BUBBLE, box, fill, item, screen

TEXT_CLASS = "Vodizu::ChatTextItemView"


def names(items):
    return [it.name for it in items]


# -- scroll badges ----------------------------------------------------------------

@pytest.mark.parametrize("name", ["3条新消息", "12条新消", "新消息"])
def test_badge_messages_are_dropped(name):
    assert cl._prune_chat_scroll_badge_items([item(name, (0, 0, 90, 20)), item("你好 ", (0, 30, 90, 50))]) == \
        [item("你好 ", (0, 30, 90, 50))]


def test_badge_of_another_kind_stays():
    sys_row = item("3条新消息", (0, 0, 90, 20), kind="system")
    assert cl._prune_chat_scroll_badge_items([sys_row]) == [sys_row]


@pytest.mark.parametrize("name, want", [
    ("好的 引用 3条新消息 的消息 : 你好 ", "好的 "),
    ("引用 3条新消息 的消息 : 你好", None),                              # nothing left: dropped
    ("好的 引用 客服小助手 的消息 : 3条新消息", "好的 引用 客服小助手 的消息 : 3条新消息"),
    ("好的 引用 3条新消息 的消息 :", "好的 引用 3条新消息 的消息 : "),   # no text after the colon
    ("引用 一下", "引用 一下"),
])
def test_quote_tails_naming_the_badge_are_cut(name, want):
    old = item(name, (5, 6, 95, 26), class_name="Vodizu::ChatItemView", aid="a1", sender="张三")
    out = cl._prune_chat_scroll_badge_items([old])
    if want is None:
        assert out == []
    elif want == name:
        assert out == [old]
    else:
        assert out == [item(want, (5, 6, 95, 26), class_name="Vodizu::ChatItemView", aid="a1", sender="张三")]


def test_prune_of_nothing_is_nothing():
    assert cl._prune_chat_scroll_badge_items([]) == []


# -- picture-and-reply pairs ------------------------------------------------------

BUBBLE_RECT = (40, 100, 300, 240)


@pytest.fixture
def quoted_picture():
    """A left bubble with a quote bar down its upper part."""
    img = fill(screen(), BUBBLE_RECT, BUBBLE)
    return fill(img, (50, 106, 53, 230), BAR)


@pytest.fixture
def plain_bubble():
    return fill(screen(), BUBBLE_RECT, BUBBLE)


def pic(rect=(40, 100, 300, 150), name="图片 ", side="left", **extras):
    return item(name, rect, kind="image", side=side, class_name="Vodizu::ChatBubbleReferItemView", **extras)


def reply(text="收到", top=160, side="left", **extras):
    return item(text, (40, top, 300, top + 40), side=side, **extras)


def test_picture_and_reply_with_a_bar_become_one_quote_message(quoted_picture):
    out = cl._merge_quote_bar_image_text_pairs([pic(sender="张三"), reply(sender="")], image_bgr=quoted_picture)
    assert out == [cl.PseudoItem(name="图片 收到 ", class_name=TEXT_CLASS, aid=cl._BUBBLE_AID, side="left",
                                 rect=(40, 100, 300, 200), selected=False, kind="message",
                                 extras={"sender": "张三", "quote_bar": True})]


@pytest.mark.parametrize("top, paired", [(182, True), (183, False), (142, True), (141, False)])
def test_pair_gap_lies_between_minus_8_and_32(quoted_picture, top, paired):
    out = cl._merge_quote_bar_image_text_pairs([pic(), item("收到", (40, top, 300, top + 20))], image_bgr=quoted_picture)
    assert (len(out) == 1) is paired


@pytest.mark.parametrize("items", [
    [reply(top=100), pic(rect=(40, 150, 300, 200))],     # text above the picture
    [pic(), pic(rect=(40, 160, 300, 200))],               # picture then picture
    [pic(), reply(side="right")],
    [pic(side="right"), reply()],
])
def test_no_pair_without_a_left_picture_then_a_left_text(quoted_picture, items):
    assert cl._merge_quote_bar_image_text_pairs(items, image_bgr=quoted_picture) == items


def test_no_pair_without_a_bar(plain_bubble):
    items = [pic(), reply()]
    assert cl._merge_quote_bar_image_text_pairs(items, image_bgr=plain_bubble) == items
    assert cl._merge_quote_bar_image_text_pairs(items) == items
    assert cl._merge_quote_bar_image_text_pairs(items[:1], image_bgr=plain_bubble) == items[:1]


@pytest.mark.parametrize("pic_name, text, want", [
    ("", "收到", "图片 收到 "), ("图片 ", "", "图片 "), ("图片 ", "图片", "图片 ")])
def test_pair_names(quoted_picture, pic_name, text, want):
    out = cl._merge_quote_bar_image_text_pairs([pic(name=pic_name), reply(text)], image_bgr=quoted_picture)
    assert names(out) == [want]


def test_third_item_is_examined_after_a_pair(quoted_picture):
    items = [pic(), reply(), reply("好的", top=205)]
    out = cl._merge_quote_bar_image_text_pairs(items, image_bgr=quoted_picture, origin=(0.9, 0.9))
    assert names(out) == ["图片 收到 ", "好的"]
    assert out[1] == items[2]


# -- quote-bubble coalescing ------------------------------------------------------

def line(text, top, h=20, side="left", kind="message", x1=40, x2=300, **extras):
    return item(text, (x1, top, x2, top + h), side=side, kind=kind, **extras)


def coalesce(items, img):
    return cl._coalesce_quote_bar_bubble_items(items, image_bgr=img)


def test_quoted_picture_and_reply_coalesce(quoted_picture):
    out = coalesce([pic(), reply("收到了谢谢")], quoted_picture)
    assert out == [cl.PseudoItem(name="图片 收到了谢谢 ", class_name=TEXT_CLASS, aid=cl._BUBBLE_AID, side="left",
                                 rect=(40, 100, 300, 200), selected=False, kind="message", extras={})]


def test_author_line_text_starts_a_group_without_a_bar(plain_bubble):
    out = coalesce([line("店长：", 100), line("明天到货", 125)], plain_bubble)
    assert names(out) == ["店长： 明天到货 "]


@pytest.mark.parametrize("first", [
    line("店长：", 100, side="right"), line("12:30", 100, kind="time"), line("店长：", 100, kind="system"),
    line("张三", 100, kind="sender"), line("今天天气不错", 100), pic(rect=(40, 100, 300, 120)),
    line("你好 张三 @ 微信 今天", 100)])
def test_items_that_never_start_a_group(plain_bubble, first):
    items = [first, line("明天到货", 125)]
    assert coalesce(items, plain_bubble) == items


@pytest.mark.parametrize("gap, merged", [(88, True), (89, False), (-30, True)])
def test_parts_up_to_88_px_apart(plain_bubble, gap, merged):
    out = coalesce([line("店长：", 100), line("明天到货", 120 + gap)], plain_bubble)
    assert (len(out) == 1) is merged


@pytest.mark.parametrize("bottom, merged", [(300, True), (301, False)])
def test_bubble_at_most_200_px_high(plain_bubble, bottom, merged):
    out = coalesce([line("店长：", 100), item("明天到货", (40, 130, 300, bottom))], plain_bubble)
    assert (len(out) == 1) is merged


def test_at_most_four_parts(plain_bubble):
    items = [line("店长：", 100)] + [line(t, 125 + 25 * i) for i, t in enumerate(["第一行", "第二行", "第三行", "第四行"])]
    out = coalesce(items, plain_bubble)
    assert names(out) == ["店长： 第一行 第二行 第三行 ", "第四行"]


@pytest.mark.parametrize("s1, s2, merged", [
    ("张三", "李四", False), ("张三", "张三 @ 微信", True), ("", "李四", True)])
def test_parts_of_different_senders_stay_apart(plain_bubble, s1, s2, merged):
    out = coalesce([line("店长：", 100, sender=s1), line("明天到货", 125, sender=s2)], plain_bubble)
    assert (len(out) == 1) is merged


def test_merged_sender_is_the_first_one_normalised(plain_bubble):
    out = coalesce([line("店长：", 100), line("明天到货", 125, sender="张三@微信"), line("好的呀", 150, sender="李四")],
                   plain_bubble)
    assert out[0].extras["sender"] == "张三 @ 微信"


@pytest.mark.parametrize("text", ["报价单.pdf", "3条新消息", "张三 @ 微信"])
def test_files_badges_and_nicknames_stop_the_group(plain_bubble, text):
    items = [line("店长：", 100), line(text, 125)]
    assert coalesce(items, plain_bubble) == items


def test_time_row_below_stops_the_group(plain_bubble):
    items = [line("店长：", 100), line("12:30", 125, kind="time"), line("明天到货", 150)]
    assert coalesce(items, plain_bubble) == items


@pytest.mark.parametrize("middle, want", [
    (pic(rect=(40, 150, 300, 170), name=""), "图片 收到 "),               # blank pictures give one 图片
    (reply("收到", top=150), "图片 收到 "),                                # equal texts are written once
])
def test_part_texts_in_the_merged_name(quoted_picture, middle, want):
    items = [pic(name=""), middle, reply("收到", top=190)]
    assert names(coalesce(items, quoted_picture)) == [want]


def test_blank_media_part_adds_nothing_to_the_name(quoted_picture):
    items = [line("店长：", 100), item("", (40, 125, 300, 150), kind="media"), reply("收到", top=155)]
    assert names(coalesce(items, quoted_picture)) == ["店长： 收到 "]


def test_sender_row_between_parts_goes_with_the_bubble(plain_bubble):
    items = [line("店长：", 100), line("张三", 118, kind="sender", h=12), line("明天到货", 132)]
    assert names(coalesce(items, plain_bubble)) == ["店长： 明天到货 "]


def test_two_interlopers_in_a_row_stop_the_group(plain_bubble):
    items = [line("店长：", 100), line("张三", 118, kind="sender", h=6), line("李四", 122, kind="sender", h=6),
             line("明天到货", 132)]
    assert coalesce(items, plain_bubble) == items


def test_interloper_far_below_stops_the_group(plain_bubble):
    items = [line("店长：", 100), line("张三", 129, kind="sender", h=6), line("明天到货", 140)]
    assert coalesce(items, plain_bubble) == items


# regressions: what the group stepped over is not lost

def test_own_message_stepped_over_is_kept_after_the_bubble(plain_bubble):
    own = line("好的", 116, side="right", x1=400, x2=600)
    out = coalesce([line("店长：", 100), own, line("明天到货", 130)], plain_bubble)
    assert names(out) == ["店长： 明天到货 ", "好的"]
    assert out[1] == own


def test_centred_row_stepped_over_is_kept_after_the_bubble(plain_bubble):
    notice = line("你撤回了一条消息", 116, side="center", kind="message", x1=250, x2=390)
    out = coalesce([line("店长：", 100), notice, line("明天到货", 130)], plain_bubble)
    assert out[1:] == [notice]


def test_sender_row_stepped_over_after_the_last_part_is_kept(plain_bubble):
    row = line("张三", 150, kind="sender", h=12)
    items = [line("店长：", 100), line("明天到货", 130), row, line("09:30", 170, kind="time")]
    out = coalesce(items, plain_bubble)
    assert names(out) == ["店长： 明天到货 ", "张三", "09:30"]
    assert out[1] == row


# -- quote-reply normalisation ----------------------------------------------------

@pytest.mark.parametrize("kind", ["image", "voice", "time", "system", "sender"])
def test_only_message_items_are_normalised(kind):
    it = item("项目助理：明天几点开会 什么时候到", (0, 0, 200, 40), kind=kind)
    assert cl._normalize_quote_reply_items([it]) == [it]


@pytest.mark.parametrize("cls, want_cls", [
    ("", TEXT_CLASS), ("Vodizu::ChatItemView", TEXT_CLASS), ("Vodizu::ChatBubbleReferItemView", TEXT_CLASS),
    ("Vodizu::ChatFileItemView", "Vodizu::ChatFileItemView")])
def test_quote_name_from_text_alone(cls, want_cls):
    it = item("项目助理：明天几点开会 什么时候到", (0, 0, 200, 40), class_name=cls, sender="张三")
    (out,) = cl._normalize_quote_reply_items([it])
    assert out.name == "什么时候到 引用 项目助理 的消息 : 明天几点开会 "
    assert out.class_name == want_cls
    assert out.extras == {"sender": "张三"}


def quote_bar_bubble(img=None):
    img = fill(screen() if img is None else img, (40, 100, 340, 200), BUBBLE)
    return fill(img, (50, 106, 53, 160), BAR)


def test_bar_quote_gets_the_bar_formatter_and_the_mark():
    img = quote_bar_bubble()
    boxes = [box("客服小助手:", 60, 108, 160, 124), box("明天到货", 60, 126, 200, 140), box("好的", 60, 172, 120, 190)]
    it = item("客服小助手: 明天到货 好的", (40, 100, 340, 200))
    (out,) = cl._normalize_quote_reply_items([it], image_bgr=img, boxes=boxes)
    assert out.name == "好的 引用 客服小助手 的消息 : 明天到货 "
    assert out.extras == {"quote_bar": True}
    assert out.class_name == TEXT_CLASS


@pytest.mark.parametrize("length, marked", [(72, True), (73, False)])
def test_long_names_need_the_inset_panel_to_keep_their_bar(length, marked):
    img = quote_bar_bubble()
    name = ("项目助理：" + "一二三四五六七八九十" * 8)[:length]
    (out,) = cl._normalize_quote_reply_items([item(name, (40, 100, 340, 200))], image_bgr=img)
    assert ("quote_bar" in out.extras) is marked


def test_voice_transcription_taken_for_a_quote_becomes_a_voice_item():
    it = item("项目助理：5\" 转换完成 明天开会", (0, 0, 200, 40), sender="张三")
    (out,) = cl._normalize_quote_reply_items([it])
    assert (out.kind, out.class_name) == ("voice", "Vodizu::ChatVoiceItemView")
    assert out.name.endswith(" ") and not out.name.endswith("  ")
    assert out.extras == {"sender": "张三"}


def test_voice_duration_without_transcription_keeps_kind_and_class():
    it = item("5\" 项目助理：明天 开会 引用", (0, 0, 200, 40), class_name="Vodizu::ChatItemView")
    (out,) = cl._normalize_quote_reply_items([it])
    assert (out.kind, out.class_name) == ("message", "Vodizu::ChatItemView")
    assert out.name == "5\" 项目助理：明天 开会 "


def test_non_quote_messages_lose_nickname_tokens_only():
    token = item("你好 张三@微信", (0, 0, 200, 40))
    plain = item("  你好  ", (0, 50, 200, 90))
    only_token = item("张三@微信", (0, 100, 200, 140))
    out = cl._normalize_quote_reply_items([token, plain, only_token])
    assert names(out) == ["你好 ", "  你好  ", "张三@微信"]
    assert out[1] == plain and out[2] == only_token


def test_normalisation_keeps_the_list_length():
    items = [item("x", (0, i * 30, 100, i * 30 + 20), kind=k) for i, k in enumerate(["message", "image", "time"])]
    assert len(cl._normalize_quote_reply_items(items)) == 3
    assert cl._normalize_quote_reply_items([]) == []
