"""Text tests of quote blocks: author lines, quote-block lines, @-mention
messages, standalone bubble texts, nickname tokens in a Name, and the quote
group tests that work on texts."""
import pytest

from kestrix import chatlens as cl
from quote_scene import item


@pytest.mark.parametrize("text, want", [
    ("店长（售后）：已发货", True),
    ("店长(售后) : 已发货", True),
    ("店长（售后）", False),
    ("店长（" + "一" * 16 + "）：", True),     # remark of 16 characters, nothing after the colon
    ("店长（" + "一" * 17 + "）：", False),
    ("店长：已发货", False),                    # 6 characters
    ("店长：今天下午已经全部发货了", True),      # 14 characters
    ("店长：一二三四五六七", False),            # exactly 10
    ("店长：一二三四五六七八", True),           # 11
    ("店长：", False),
    ("", False),
    (None, False),
])
def test_is_quote_author_fragment(text, want):
    assert cl._is_quote_author_fragment(text) is want


@pytest.mark.parametrize("text, item_name, want", [
    ("客服小助手:", "", True),
    ("@客服小助手 :", "", True),
    ("客服小助手：", "", False),                 # a full-width colon is not the inline form
    ("客服 小助手:", "找客服 小助手问问", True),  # name found in the item text
    ("客服 小助手:", "", False),
    ("2号店:", "去2号店看看", True),
    ("2号店:", "去3号店看看", False),
    ("Shop:", "", True),
    ("SHOP LIST:", "see the Shop List", True),   # case-insensitive
    ("1" * 28 + ":", "1" * 40, False),           # 29 characters
    ("1" * 27 + ":", "1" * 40, True),
    ("   ", "", False),
])
def test_is_quote_inline_author(text, item_name, want):
    assert cl._is_quote_inline_author(text, item_name) is want


def test_is_quote_inline_author_takes_one_or_two_arguments():
    assert cl._is_quote_inline_author("Shop:") is True


@pytest.mark.parametrize("text, want", [
    ("项目助理：", True),
    ("项目助理:", True),
    ("@甲 请看", True),      # a mention with a short Chinese message is no mention-only message
    ("@甲 @乙", False),
    ("甲@微信", False),
    ("店长（售后）：已发货", True),
    ("今天天气不错", False),
    ("", False),
])
def test_looks_like_quote_block_line(text, want):
    assert cl._looks_like_quote_block_line(text) is want


@pytest.mark.parametrize("text, want", [
    ("@甲 @乙", True),
    ("@甲@乙", True),
    ("@甲", True),
    ("@甲 你好", False),
    ("@甲 收到", False),
    ("@甲，", False),
    ("@甲 hello", False),
    ("@", False),
    ("@" + "甲" * 14, False),   # one mention of 15 characters
    ("@甲@微信", False),
    ("甲 @乙", False),
])
def test_looks_like_standalone_at_message(text, want):
    assert cl._looks_like_standalone_at_message(text) is want


@pytest.mark.parametrize("text, want", [
    ("一二三四五六七八九", False),                 # 9 characters
    ("HTTPS://a.b", True),
    ("季度报告终稿.pdf", True),
    ("一" * 28, False),
    ("一" * 29, True),
    ("一" * 28 + "：", False),                     # 29 characters, a quote-block line
])
def test_looks_like_standalone_bubble_text(text, want):
    assert cl._looks_like_standalone_bubble_text(text) is want


@pytest.mark.parametrize("name, want", [
    ("", ""),
    (None, ""),
    ("你好  世界\n朋友", "你好 世界 朋友"),
    ("你好 张三@微信", "你好"),
    ("你好 12345@微信 再见", "你好 再见"),
    ("张三@微信", ""),
    ("甲 乙 丙", "甲 乙 丙"),
])
def test_strip_embedded_sender_tokens_from_name(name, want):
    assert cl._strip_embedded_sender_tokens_from_name(name) == want


@pytest.mark.parametrize("text, want", [
    ("一二三四五六七八九一二三四五六七八", True),     # 18 ideographs
    ("一二三四五六七八九一二三四五六七八九十", False),  # 19
    ("A-1.2型号", True),
    ("卡片 标题", False),
    ("你的卡片", False),
    ("", False),
    (None, False),
])
def test_looks_like_card_title_only(text, want):
    assert cl._looks_like_card_title_only(text) is want


@pytest.mark.parametrize("a_rect, b_rect, want", [
    ((100, 0, 400, 20), (380, 30, 600, 50), True),    # overlap 20 / 220
    ((100, 0, 120, 20), (124, 30, 140, 50), True),    # apart, left edges 24 px apart
    ((100, 0, 120, 20), (125, 30, 140, 50), False),   # 25 px apart
])
def test_same_quote_bubble_column(a_rect, b_rect, want):
    assert cl._same_quote_bubble_column(item("a", a_rect), item("b", b_rect)) is want


def msg(name):
    return item(name, (0, 0, 100, 20))


def pic(name="图片"):
    return item(name, (0, 0, 100, 60), kind="image")


LONG_13 = "今天下午三点半大家一起开会"   # 13 characters, no colon


@pytest.mark.parametrize("group, want", [
    ([], False),
    ([pic(), pic()], False),
    ([pic(), msg("好的收到了")], True),               # picture and a reply of 4+ characters
    ([pic(), msg("好的吧")], False),                   # 3 characters: judged by the text rules
    ([pic(), msg("")], False),
    ([pic(), msg("客服小助手：")], False),              # the body is a quote-block line
    ([msg("店长：" + "一" * 21)], True),
    ([msg("店长：" + "一" * 20)], False),
    ([msg("今天下午三点半大家一起开会吧")], False),     # no colon
    ([msg("店长：一二三：" + "一" * 17)], True),        # split at the first colon only
    ([msg("店长："), msg(LONG_13)], True),
    ([msg("店长："), msg(LONG_13[:12])], False),
    ([msg("店长："), msg(LONG_13[:12] + "：")], False),
    ([msg(LONG_13), msg(LONG_13 + "啊")], False),      # no author line
])
def test_quote_coalesce_group_complete(group, want):
    assert cl._quote_coalesce_group_complete(group) is want
