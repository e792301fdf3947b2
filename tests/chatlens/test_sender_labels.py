"""Sender label helpers: bare nicknames, the sender of a row, fragments, plausible senders."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


@pytest.mark.parametrize("text, expected", [
    ("张三 @ 微信", "张三"), ("张三@微信", "张三"), ("张三@港信", "张三"), ("张三 @ 某某有限公司", "张三 @ 某某有限公司"),
    ("  李四  ", "李四"), (None, ""),
])
def test_plain_core(text, expected):
    assert cl._sender_plain_core(text) == expected


def test_sender_label_text():
    assert cl._sender_label_text(item("张三 @ 微信", sender=" 李四@微信 ")) == "李四 @ 微信"
    assert cl._sender_label_text(item("张三@微信", sender="")) == "张三 @ 微信"
    assert cl._sender_label_text(item(" 张三@微信 ", sender=5)) == "张三 @ 微信"


@pytest.mark.parametrize("name, sender, expected", [
    ("赵", "赵六七 @ 微信", True), ("赵六", "赵六七 @ 微信", True), ("六七", "赵六七 @ 微信", True),
    ("七", "赵六七 @ 微信", True), ("赵六七", "赵六七 @ 微信", False), ("李", "赵六七 @ 微信", False),
    ("赵六七七七", "赵六七 @ 微信", False), ("甲乙丙丁", "甲乙丙丁戊己庚辛壬癸子丑 @ 微信", True),
    ("", "赵六七 @ 微信", False), ("赵", "", False), ("b c", "ab cd @ 微信", False), ("bc", "ab cd @ 微信", True),
])
def test_nickname_fragments(name, sender, expected):
    assert cl._is_sender_name_ocr_fragment(name, sender) is expected


@pytest.mark.parametrize("sender, it, expected", [
    ("张三 @ 微信", item("张三 @ 微信 你好"), True),
    ("张三 @ 微信", item(""), True),
    ("张三 @ 微信", item("好的"), True),
    ("张三", item("好的"), False),
    ("张三信", item("好的"), True),
    ("ab", item("", kind="image"), False),
    ("1@微信", item("今天天气很好我们去公园玩吧"), False),
    ("1@微信", item("今天天气很好我们去公园"), True),
    ("张三 @ 微信", item("李四：明天见"), False),
    ("张三 @ 微信", item("张三 @ 微信：明天见"), True),
    ("张三 @ 微信", item("@李四 明天见"), True),
    ("张三 @ 微信", item("张三 @ 微信\u3000明天见"), True),
    ("张三（备注）：", item("好的"), False),
    ("", item("好的"), False),
])
def test_plausible_senders(sender, it, expected):
    assert cl._is_plausible_sender_for_item(sender, it) is expected
