"""Message names cleaned of quote tails, nicknames and leading garbage; noise items dropped."""
import pytest

import kestrix.chatlens as cl
from chat_items import item, names


@pytest.mark.parametrize("name, cleaned", [
    ("好的 引用 00 的消息 : 10", "好的"), ("好的引用 ) 的消息 : )", "好的"), ("引用 00 的消息 : 10", ""),
    ("好的 引用 张三 的消息 : 10", "好的 引用 张三 的消息 : 10"),
    ("好的 引用", "好的"), ("好的 引用 a", "好的"), ("好的 引用 12:30", "好的"), ("好的 引用 （", "好的 引用 （"),
    ("好的 引用 )", "好的"), ("好的 Bertu", "好的"), ("好的 poq@微信", "好的"), (None, ""),
])
def test_spurious_quote_tails(name, cleaned):
    assert cl._strip_spurious_quote_suffix(name) == cleaned


@pytest.mark.parametrize("name, cleaned", [
    ("这批货下午出库 王芳", "这批货下午出库"), ("这批货下午出库 Kiwi_88", "这批货下午出库"),
    ("这批货下午出库 Jorn@微信", "这批货下午出库"), ("这批货下午出库 好的", "这批货下午出库 好的"),
    ("这批货下午出库 收到", "这批货下午出库 收到"), ("这批货下午出库 节", "这批货下午出库 节"),
    ("这批货下午出库 ab", "这批货下午出库 ab"), ("短句 王芳", "短句 王芳"), ("五个字的话 王", "五个字的话 王"),
])
def test_trailing_nicknames(name, cleaned):
    assert cl._strip_trailing_embedded_sender_name(name) == cleaned


def test_other_kinds_pass_untouched():
    items = [item("图片 Bertu", kind="image"), item("12:30", kind="time"), item(")", kind="system"),
             item("王芳 @ 微信", kind="sender")]
    assert cl._clean_message_item_names(items) == items


@pytest.mark.parametrize("name", ["引用 00 的消息 : 10", ")", "（", "x", "Z", "   "])
def test_noise_items_are_dropped(name):
    assert cl._clean_message_item_names([item(name)]) == []


@pytest.mark.parametrize("name", ["A", "a", "A ", "ok", "好"])
def test_valid_short_replies_of_one_letter_stay(name):
    (kept,) = cl._clean_message_item_names([item(name, sender="王芳 @ 微信")])
    assert kept.name.strip() == name.strip()


def test_nickname_in_the_text_becomes_the_sender_unless_one_is_known():
    text = "Kiwi微信 明天上午十点见"
    fresh, known = cl._clean_message_item_names([item(text), item(text, sender="陈静 @ 微信")])
    assert (fresh.name, fresh.extras) == ("明天上午十点见 ", {"sender": "Kiwi @ 微信"})
    assert (known.name, known.extras) == ("明天上午十点见 ", {"sender": "陈静 @ 微信"})


def test_rebuilt_and_kept_items():
    without_key, clean, respelled = cl._clean_message_item_names(
        [item("你好"), item("你好", sender="王芳 @ 微信"), item("你好 ", sender="王芳@微信")])
    assert (without_key.name, without_key.extras) == ("你好 ", {})
    assert clean.name == "你好"                       # nothing changed: the item is kept as it is
    assert respelled.extras == {"sender": "王芳 @ 微信"}


def test_voice_names_are_cleaned_too():
    assert names(cl._clean_message_item_names([item('语音 6" 引用', kind="voice")])) == ['语音 6" ']
