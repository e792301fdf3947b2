"""Items that swallowed a sender's nickname row are split into one item per message."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


def test_middle_nickname_splits_into_bands():
    it = item("你好 张三@微信 在吗", (100, 200, 300, 260), note="x")
    first, second = cl._split_items_with_embedded_wechat_sender([it])
    assert (first.name, first.rect, first.extras) == ("你好 ", (100, 200, 300, 230),
                                                     {"note": "x", "split_from_merged": True})
    assert (second.name, second.rect) == ("在吗 ", (100, 230, 300, 260))
    assert second.extras == {"note": "x", "sender": "张三 @ 微信", "split_from_merged": True}
    assert it.extras == {"note": "x"}


def test_bands_are_at_least_eight_pixels():
    out = cl._split_items_with_embedded_wechat_sender([item("你好 张三@微信 在吗", (0, 100, 50, 110))])
    assert [it.rect for it in out] == [(0, 100, 50, 108), (0, 105, 50, 113)]


def test_leading_nickname_moves_into_the_sender():
    it = item("张三 @ 微信 在吗", (100, 200, 300, 260))
    (out,) = cl._split_items_with_embedded_wechat_sender([it])
    assert (out.name, out.rect, out.extras) == ("在吗 ", it.rect, {"sender": "张三 @ 微信", "split_from_merged": True})


def test_other_items_pass_but_the_list_is_resorted():
    right = item("你好 张三@微信 在吗", (600, 50, 900, 80), side="right")
    pic = item("图片", (0, 10, 200, 40), kind="image")
    plain = item("今天开会", (0, 5, 200, 30))
    out = cl._split_items_with_embedded_wechat_sender([right, pic, plain])
    assert out == [plain, pic, right]
    assert cl._split_items_with_loose_wechat_sender_tokens([right, pic, plain]) == [plain, pic, right]
    assert cl._split_items_with_embedded_wechat_sender([]) == []


@pytest.mark.parametrize("name, parts", [
    ("甲 张三@微信 乙 李四@微信 丙", [("甲 张三@微信 乙", ""), ("丙", "李四 @ 微信")]),
    ("你好 引用 王五 的消息 : 图片 张三@微信 在吗", [("你好", ""), ("在吗", "张三 @ 微信")]),
    ("你好", [("你好", "")]), ("", []), (None, []),
    ("张三 @ 微信 在吗", [("在吗", "张三 @ 微信")]),
])
def test_name_split_at_embedded_senders(name, parts):
    assert cl._split_name_on_embedded_wechat_sender(name) == parts


@pytest.mark.parametrize("name, expected", [
    ("张三@微信", False), ("你好 张三@微信 在吗", True), ("你好 张三@微信", False), ("", False),
    ("你好 张三@威信 在吗", True),
])
def test_nickname_in_the_middle(name, expected):
    assert cl._name_has_embedded_wechat_sender_middle(name) is expected


@pytest.mark.parametrize("name, expected", [
    ("好的收到了 好的收到了", "好的收到了 "),
    ("好的 好的", "好的 好的"),
    ("好的收到了", "好的收到了"),
    ("", ""), (None, ""),
])
def test_doubled_prefix(name, expected):
    assert cl._dedupe_doubled_message_prefix(name) == expected


def test_regression_doubled_prefix_keeps_the_quote_after_it():
    assert (cl._dedupe_doubled_message_prefix("好的收到了 好的收到了 引用 王五 的消息 : 图片")
            == "好的收到了 引用 王五 的消息 : 图片 ")


@pytest.mark.parametrize("name, expected", [
    ("Bertu微信", ("Bertu微信", "")), ("Bertu微信 好", ("好", "Bertu @ 微信")), ("好 Bertu微信", ("好 Bertu微信", "")),
    ("你好呀 Bertu微信", ("你好呀", "Bertu @ 微信")), ("张三信 李四信", ("张三信 李四信", "")),
    ("", ("", "")), (None, ("", "")), ("我 相信", ("我 相信", "")),
])
def test_loose_token_at_either_end(name, expected):
    assert cl._split_loose_wechat_sender_from_name(name) == expected


@pytest.mark.parametrize("name, parts", [
    ("A Qorel信 B", [("A", ""), ("B", "Quorel @ 微信")]), ("A B Qorel信", [("A B", "")]),
    ("Qorel信 B", [("B", "Quorel @ 微信")]), ("Qorel信", [("Qorel信", "")]), ("", []),
    ("A Qorel信 B Qarel信 C", [("A", ""), ("B Qarel信 C", "Quorel @ 微信")]),
    ("我 相信 你", [("我 相信 你", "")]),
])
def test_name_cut_at_first_loose_token(name, parts):
    assert cl._split_name_on_loose_sender_token(name) == parts


def test_loose_pass_splits_left_messages():
    it = item("好的 张三信 明天见", (0, 100, 200, 160))
    first, second = cl._split_items_with_loose_wechat_sender_tokens([it])
    assert (first.name, first.rect, "sender" in first.extras) == ("好的 ", (0, 100, 200, 130), False)
    assert (second.name, second.rect, second.extras["sender"]) == ("明天见 ", (0, 130, 200, 160), "张三 @ 微信")
    lone = item("张三信 明天见", (0, 100, 200, 160))
    (only,) = cl._split_items_with_loose_wechat_sender_tokens([lone])
    assert (only.name, only.rect, only.extras["sender"]) == ("明天见 ", (0, 100, 200, 160), "张三 @ 微信")
    unchanged = item("我相信你", (0, 100, 200, 160))
    assert cl._split_items_with_loose_wechat_sender_tokens([unchanged]) == [unchanged]
