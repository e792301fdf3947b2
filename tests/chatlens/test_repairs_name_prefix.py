"""Times, display names and brackets that OCR glued in front of a message; Latin nickname prefixes; media senders."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


@pytest.mark.parametrize("name, cleaned", [
    ("00:10", "00:10"),                              # the time must be followed by white space
    ("09:30 Bertu 微信 你好", "你好"),
    ("09:30 ) Bertu 你好", "你好"),                 # two rounds
    ("Bertu Bertu Bertu Bertu Bertu 你好", "Bertu 你好"),  # four rounds at most
    ("bertu 你好", "你好"), ("Quorel @微信 在吗", "在吗"), ("Bertu 微信", "微信"), ("Bertu微信", "Bertu微信"),
    ("） 好的", "好的"), (None, ""), ("  ", ""),
])
def test_leading_garbage(name, cleaned):
    assert cl._strip_leading_message_ocr_garbage(name) == cleaned


@pytest.mark.parametrize("name, split", [
    ("Kiwi微信 明天见", ("明天见", "Kiwi @ 微信")),
    ("  Kiwi🙏微信   明天 见 ", ("明天 见", "Kiwi🙏 @ 微信")),
    ("9Kiwi微信 明天见", ("9Kiwi微信 明天见", "")),
    ("张三微信 明天见", ("张三微信 明天见", "")),
    ("Abcdefghijklmn微信 明天见", ("Abcdefghijklmn微信 明天见", "")),  # 14 characters before 微信
    ("Kiwi微信明天见", ("Kiwi微信明天见", "")),
    ("Kiwi微信 明天\n见", ("Kiwi微信 明天\n见", "")),
    (None, ("", "")),
])
def test_latin_nickname_prefix(name, split):
    assert cl._split_merged_latin_wechat_sender_prefix(name) == split


def test_media_senders():
    items = [
        item("图片", kind="image", sender="张三"),
        item("视频 ", kind="video", sender="王芳 @ 微信"),
        item("好的 ", sender="张"),
        item("图片", kind="media", sender=""),
        item("你好 ", sender="李四@微信"),
        item("x ", kind="image"),
    ]
    out = cl._sanitize_media_item_senders(items)
    assert [it.extras.get("sender") for it in out] == [None, "王芳 @ 微信", "张", None, "李四 @ 微信", None]
    assert [it.name for it in out] == [it.name for it in items]
    assert items[0].extras == {"sender": "张三"}  # the input is not edited


def test_media_sender_that_is_the_tail_of_the_message_above():
    items = [item("动作细节 "), item("节 ", sender="节")]
    assert "sender" not in cl._sanitize_media_item_senders(items)[1].extras
