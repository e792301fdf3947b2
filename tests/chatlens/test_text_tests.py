"""The shared text tests: time stamps, file sizes and names, fragments, media words, short replies."""
import pytest

import kestrix.chatlens as cl


@pytest.mark.parametrize("text", [
    "10:30", "9:5", "10.30", "10：30", "1 0:3 0", "昨天", "今天 8:01", "前天 10:30", "阶天10.30", "明天1030",
    "星期三", "星期天", "周日 9:00", "周天 9:00", "星期—", "周_10:20", "星期 10:20", "1月2日", "12月31日 23:59",
    "２３:５９",
])
def test_time_stamps(text):
    assert cl._is_time_text(text)


@pytest.mark.parametrize("text", [
    "", None, "   ", "前天", "周天", "星期", "123:45", "10:305", "2024年1月2日", "下午3:20", "上午 10:00",
])
def test_not_time_stamps(text):
    assert not cl._is_time_text(text)


@pytest.mark.parametrize("text, expected", [
    ("昨天 10：30", "昨天10:30"), ("星期—", "星期一"), ("周_9:05", "周一9:05"), ("星期10:30", "星期一10:30"),
    ("1 0 : 3 0", "10:30"), ("星期", "星期"), ("星期天", "星期天"), ("周一", "周一"), ("星期一 8:00", "星期一8:00"),
    ("ab ：c", "ab:c"), ("   ", ""), (None, ""),
])
def test_time_repairs(text, expected):
    assert cl._normalize_chat_time_ocr(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("29B", True), ("1.2 MB", True), ("3k", True), ("10 kb", True), ("5G", True), ("..B", True),
    ("key.txt 29B", True), ("a b29B", True), ("１２KB", True),
    ("key.txt29B", False), ("KB", False), ("1.2TB", False), ("29 bytes", False), ("", False), (None, False),
    ("key.txt\t29B", False),   # only a blank counts before a trailing size
])
def test_file_size_tokens(text, expected):
    assert cl._is_file_size_token(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("report.pdf", True), ("REPORT.PDF", True), ("a.docx", True), ("archive.7z", True), ("readme.txt 29B", True),
    ("0123456789abcdef", True), ("a.doc1", False), ("报告.pdf文件", False), ("deadbeef", False), ("29B", False),
    ("1.2 MB", False), ("", False), (None, False),
])
def test_file_names(text, expected):
    assert cl._looks_like_filename(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("文 report.pdf", "report.pdf"), ("文report.pdf", "文report.pdf"), ("报告 report.pdf", "报告 report.pdf"),
    ("文 hello", "文 hello"), ("  文 a.txt 29B ", "a.txt 29B"), (None, ""), ("  ", ""),
])
def test_stray_leading_character(text, expected):
    assert cl._strip_leading_ocr_garbage(text) == expected


@pytest.mark.parametrize("text, expected", [
    ("新建", True), ("文件传输助手", True), ("DOC", True), ("Doc", True), ("document", True), ("P", True),
    ("w", True), ("29B", True), ("x.pptx", True), ("Document", False), ("PX", False), ("hello", False), ("", False),
])
def test_file_name_fragments(text, expected):
    assert cl._looks_like_file_name_fragment(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("客服 @ 微信 你好", True), ("", False), ("新建文档", False), ("a.pdf", False), ("iPhone 12 Max", False),
    ("大小 3k 的图", False),
])
def test_sender_split_candidates(text, expected):
    assert cl._should_try_split_sender(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("图片", True), ("视频号动态", True), ("[语音] 3", True), ("下载3", True), ("收到[链接]", True),
    ("下载 3", False), ("我的文件", False), ("", False),
])
def test_media_names(text, expected):
    assert cl._looks_media_name(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("好", True), (" 好的 ", True), ("ok", True), ("OK", True), ("Ok", True), ("A", True), ("a", True),
    ("也可以的", True), ("oK", False), ("好的呀", False), ("", False), (None, False),
])
def test_common_short_replies(text, expected):
    assert cl._is_common_short_reply(text) is expected
