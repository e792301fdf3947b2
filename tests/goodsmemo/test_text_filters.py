"""Debug printers, name normalisation and the page-furniture filter."""
import io
import sys

import pytest


@pytest.mark.parametrize("text, key", [
    (None, ""), ("", ""), (" \t\u3000", ""), (12, ""),
    ("下 载\n", "下载"), ("松开使用 商品笔记 打开", "松开使用商品笔记打开"),
    ("a\u00a0b\u2028c\u001fd", "abcd"), ("a\u200bb\ufeff", "a\u200bb\ufeff"),
])
def test_normalize_text(gm, text, key):
    assert gm._normalize_text(text) == key


@pytest.mark.parametrize("text, unwanted", [
    (None, True), ("", True), ("   ", True),
    (" 下 载 ", True), ("转\n发", True), ("\ue646", True),
    ("9:05", True), ("12:30", True), ("123:30", False), ("12：30", False), ("12:3", False),
    ("１２", True), ("123", True), ("1234", False),
    ("!?", True), ("…!?", True), ("!?!?", False), ("a", False), ("好", False), ("é", True), ("の", True),
    ("商品笔记", True), ("这是一段提到商品笔记的很长很长很长的正文内容", False),
])
def test_is_unwanted_text(gm, text, unwanted):
    assert gm._is_unwanted_text(text) is unwanted


def test_author_line_teaches_the_name(gm):
    assert gm._is_unwanted_text("小 明") is False  # before the author line: content
    assert gm._is_unwanted_text("来自「小 明」") is True
    assert gm._DYNAMIC_UNWANTED_TEXT_KEYS == {"小明"}
    assert gm._is_unwanted_text("小明") is True and gm._is_unwanted_text(" 小\t明 ") is True
    assert gm._is_unwanted_text("来自「  」") is True
    assert gm._is_unwanted_text("来自「" + "长" * 41 + "」") is True
    assert gm._DYNAMIC_UNWANTED_TEXT_KEYS == {"小明"}


def test_learnt_names_are_forgotten_for_the_next_note(gm):
    # A name learnt on one note must not drop the same text on the next.
    gm._is_unwanted_text("来自「阿花」")
    assert gm._is_unwanted_text("阿花") is True
    gm._reset_learnt_author_names()
    assert gm._DYNAMIC_UNWANTED_TEXT_KEYS == set()
    assert gm._is_unwanted_text("阿花") is False


def test_printers_read_their_switch_at_every_call(gm, monkeypatch):
    out = io.StringIO()
    monkeypatch.setattr(sys, "stdout", out)
    gm._sprint("[Select] off")
    gm._dprint("[GoodsMemoV2] off")
    monkeypatch.setattr(gm, "DEBUG_SELECT_DOWNLOAD", True)
    gm._sprint("[Select] 开")
    gm._dprint("[GoodsMemoV2] still off")
    monkeypatch.setattr(gm, "DEBUG_GOODSMEMO_V2", True)
    gm._dprint("[GoodsMemoV2] 开")
    assert out.getvalue() == "[Select] 开\n[GoodsMemoV2] 开\n"


def test_printer_write_errors_reach_the_caller(gm, monkeypatch):
    class Closed(io.StringIO):
        def write(self, _text):
            raise ValueError("I/O operation on closed file.")

    monkeypatch.setattr(sys, "stdout", Closed())
    monkeypatch.setattr(gm, "DEBUG_SELECT_DOWNLOAD", True)
    with pytest.raises(ValueError, match="closed file"):
        gm._sprint("[Select] x")
