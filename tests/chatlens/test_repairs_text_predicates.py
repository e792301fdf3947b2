"""Quote authors that are no author, voice-bubble text, and a wrapped last character taken for a sender."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


@pytest.mark.parametrize("author, invalid", [
    (None, True), ("", True), ("   ", True), ("：", True), ("（", True), (")", True),
    ("0:15", True), ("12:30", True), ("1:2", True), ("7", True), ("09", True), ("１２", True),
    ("123", True), ("Abcd", False), ("123:45", False), ("张三丰的", False),
])
def test_invalid_quote_authors(author, invalid):
    assert cl._is_invalid_quote_author(author) is invalid


def test_short_author_that_is_a_nickname_is_valid():
    assert cl._is_invalid_quote_author("张三 @ 微信") is False  # long enough anyway
    assert cl._is_invalid_quote_author("@微信") is False  # three characters, a sender label


@pytest.mark.parametrize("name, voice", [
    ('3"', True), ("12″ ", True), ("语音 12″ 明天见", True), ("√ 转换", True), ("转换完成", True),
    ("12'", True), ("123", False), ("5:30", False), ("", False), (None, False), ("明天见", False),
])
def test_voice_bubble_texts(name, voice):
    assert cl._looks_like_voice_bubble_text(name) is voice


def _with_between(*between):
    return [item("动作细节 ", (0, 0, 100, 20)), *between, item("x", (0, 80, 20, 100))]


@pytest.mark.parametrize("items, sender, expected", [
    (_with_between(), "节", True),
    (_with_between(item("12:30", kind="time"), item("撤回", kind="system")), "节", True),
    (_with_between(item("", kind="voice")), "节", True),
    (_with_between(item("图片", kind="image")), "节", False),
    (_with_between(item("张三", kind="sender")), "节", False),
    (_with_between(), "细", False),
    ([item("动作细节"), item("别的话 "), item("x")], "节", False),  # the nearest message decides
])
def test_tail_character_walk(items, sender, expected):
    assert cl._is_message_tail_char_as_sender(sender, len(items) - 1, items) is expected


@pytest.mark.parametrize("sender", ["AB", "a", "1", "", None, "节节"])
def test_tail_character_needs_one_ideograph(sender):
    assert cl._is_message_tail_char_as_sender(sender, 1, [item("动作细节"), item("x")]) is False


def test_tail_character_at_the_top_of_the_list():
    assert cl._is_message_tail_char_as_sender("节", 0, [item("动作细节")]) is False
