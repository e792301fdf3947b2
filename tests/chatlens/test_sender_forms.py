"""Sender-name text forms: normal forms, the OCR repair table, loose lines."""
import pytest

import kestrix.chatlens as cl


@pytest.mark.parametrize("text, expected", [
    ("PoQ@港信", "PoQ @ 微信"), ("PoQ @ 港信", "PoQ  @ 微信"), ("A  B@微信", "A B @ 微信"),
    ("nick@ 微信", "nick @ 微信"), ("nick @微信", "nick @微信"), ("@微信", "@ 微信"), ("abc,@微信", "abc @ 微信"),
    ("abc，@微信", "abc， @ 微信"), ("张三@@微信", "张三@ @ 微信"), ("Bertu 微信", "Bertu 微信"),
    ("张三信", "张三信"), ("", ""), (None, ""), ("a@徽信", "a @ 微信"), ("a@数信", "a @ 微信"),
])
def test_external_normal_form(text, expected):
    assert cl._normalize_wechat_at_sender_text(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("a人 张", "a张"), ("Ab 人甲乙", "Ab 人甲乙"), ("Qarel信", "Quorel @ 微信"), ("x末茉y末茉", "x茉茉y茉茉"),
    ("qorel @ 微信", "Quorel @ 微信"), (" 甲乙@港信 ", "甲乙 @ 微信"),
])
def test_repair_table(text, expected):
    assert cl._fix_wechat_sender_ocr(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("Bertu 微信", "Bertu @ 微信"), ("Bertu🙏微信", "Bertu @ 微信"), ("PoQ @ 港信", "PoQ @ 微信"),
    ("ab💕cd微信", "ab cd @ 微信"), ("Bertu🍊微信", "Bertu🍊 @ 微信"), ("张三信", "张三 @ 微信"),
    ("张三@@微信", "张三 @ 微信"), ("微信", "微 @ 微信"), ("信", "信"), ("hello world", "hello world"),
    ("  ", ""), (None, ""), ("Qorel信", "Quorel @ 微信"), ("Qarel信", "Quorel @ 微信"),
])
def test_loose_lines(text, expected):
    assert cl._normalize_loose_wechat_sender_line(text) == expected


@pytest.mark.parametrize("text", [
    "我相信", "发短信", "诚信", "通信", "回信", "来信", "自信", "确信", "写信", "书信", "加我微信", "加微信",
    "你微信", "我的微信", "发微信",
])
def test_regression_everyday_words_ending_in_xin_stay_as_read(text):
    assert cl._normalize_loose_wechat_sender_line(text) == text
    assert not cl._is_loose_wechat_sender_token(text)
    assert not cl._looks_like_sender_label(text)


@pytest.mark.parametrize("text, expected", [
    ("张三信", "张三 @ 微信"), ("小李微信", "小李 @ 微信"), ("相信@微信", "相信 @ 微信"),
])
def test_nicknames_ending_in_xin_are_still_read(text, expected):
    assert cl._normalize_loose_wechat_sender_line(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("王@某公司", "王 @ 某公司"), ("王@ 某公司", "王 @ 某公司"), ("王  @   某公司", "王 @ 某公司"),
    ("王 @某公司", "王 @某公司"), ("王@微信", "王@微信"), ("王@@公司", "王 @ @ 公司"), (None, ""),
])
def test_enterprise_spacing(text, expected):
    assert cl._normalize_enterprise_at_sender_text(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("张三", True), ("(a)", False), ("(ab)", False), ("(张三)", True), ("(abc)", True), ("(张三）", True),
    ("李(  a )", False), ("x（备注）y(a)", True),
])
def test_sender_parens(text, expected):
    assert cl._is_valid_sender_parens(text) is expected
