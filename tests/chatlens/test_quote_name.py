"""The quote-reply Name: splitting a merged Name into reply, author and quoted
text, and writing the quote form from the Name alone."""
import pytest

from kestrix import chatlens as cl


@pytest.mark.parametrize("name, parts", [
    ("项目助理：明天几点开会 什么时候到", ("什么时候到", "项目助理", "明天几点开会")),
    ("项目助理（市场部）：明天开会 怎么安排", ("怎么安排", "项目助理（市场部）", "明天开会")),
    ("项目助理：怎么了 好的", ("好的", "项目助理", "怎么了")),         # a cue word at index 0 does not cut
    ("项目助理：明天 开会 九点 半", ("九点 半", "项目助理", "明天 开会")),
    ("项目助理：收到 好的", ("好的", "项目助理", "收到")),
    ("项目助理：@甲 @乙 收到", ("@乙 收到", "项目助理", "@甲")),
    ("项目助理：明天开会", None),                                  # one word only
    ("项目助理：明天见 @乙", None),                                # the reply is a mention-only message
    ("好的 引用 项目助理 的消息 : 明天见 ", None),                 # already in quote form
    ("", None),
    (None, None),
    ("一" * 23 + "：明天见 好的", None),                           # author of 23 characters
    ("一" * 11 + "：明天见 好的", ("好的", "一" * 11, "明天见")),       # reads as a quote-block line
    ("@甲 @乙 @丙 @丁：明天见 好的", None),                        # a long mention-only author
    ("店长（售后部门的值班同事）：明天见 好的", ("好的", "店长（售后部门的值班同事）", "明天见")),
    ("3条新消息：明天见 好的", None),                              # the scroll badge is no author
    ("店长（售后） 明天见 好的", ("好的", "店长（售后）", "明天见")),  # remark without a colon
    ("张三@微信 你好：明天见 好的", ("好的", "你好", "明天见")),      # nickname token dropped first
])
def test_split_quote_reply_name_parts(name, parts):
    assert cl._split_quote_reply_name_parts(name) == parts


@pytest.mark.parametrize("name, want", [
    ("项目助理：明天几点开会 什么时候到", "什么时候到 引用 项目助理 的消息 : 明天几点开会 "),
    ("项目助理：明天开会", "项目助理：明天开会 "),
    ("甲乙：明天见 好的", "甲乙：明天见 好的 "),            # two-character author is invalid
    ("好的 引用 项目助理 的消息 : 明天见 ", "好的 引用 项目助理 的消息 : 明天见 "),
    ("好的  引用\t项目助理 的消息 : 明天见", "好的 引用 项目助理 的消息 : 明天见 "),
    ("甲乙：明天见\t好的", "甲乙：明天见\t好的 "),          # invalid author: inner white space kept
    ("", ""),
    (None, ""),
    ("张三@微信", "张三@微信 "),                            # nothing left after the token strip
])
def test_format_quote_reply_name(name, want):
    assert cl._format_quote_reply_name(name) == want


def test_formatted_names_end_in_exactly_one_blank():
    for name in ["项目助理：明天几点开会 什么时候到", "你好  ", "甲乙：明天见 好的   "]:
        out = cl._format_quote_reply_name(name)
        assert out.endswith(" ") and not out.endswith("  ")
