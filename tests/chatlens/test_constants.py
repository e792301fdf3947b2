"""The analyser's module constants as the host sees them.

Every constant is defined once in C++ and bound into the module namespace as
a real Python object: patterns compiled by Python's own `re`, tuples,
frozensets, a dict, and numbers that keep their int/float type.  The
differential tests run every pattern through both engines — Python's `re`
and the C++ engine the analyser uses — over a corpus of chat texts and
require identical answers.
"""
import re

import pytest

from kestrix import _pysem
from kestrix import chatlens as cl

Pattern = re.Pattern

# Every module constant and the Python type it must have.
CONSTANT_TYPES = {
    **dict.fromkeys(
        [
            "_TIME_RE", "_MSG_TIME_LINE_RE", "_DATE_TIME_RE", "_BADGE_NUM_RE", "_BADGE_COUNT_RE",
            "_UNREAD_IN_TEXT_RE", "_STICKY_RE", "_NEW_MESSAGES_BADGE_RE", "_MEDIA_DURATION_RE",
            "_VOICE_RE", "_VOICE_DURATION_RE", "_VOICE_DURATION_FRAGMENT_RE", "_VOICE_TRANSCRIBE_HINT",
            "_INVALID_QUOTE_TAIL_RE", "_TRANSFER_RE", "_FILE_EXT_RE", "_FILE_SIZE_RE",
            "_FILE_SIZE_TAIL_RE", "_MULTI_FILE_ENTRY_RE", "_FILE_ICON_LETTER_RE", "_FILE_SIZE_ONLY_RE",
            "_EXTERNAL_WECHAT_SENDER_RE", "_WECHAT_AT_SENDER_RE", "_WECHAT_AT_SENDER_LOOSE_RE",
            "_WECHAT_AT_MARKER_RE", "_SENDER_LABEL_RE", "_SENDER_PREFIX_RE", "_FLAT_OCR_PAREN_NICK_RE",
            "_FLAT_OCR_HYPHEN_NICK_RE", "_FLAT_OCR_VOICE_ICON_RE", "_FLAT_OCR_VOICE_BUBBLE_ICON_RE",
            "_FLAT_OCR_VOICE_DURATION_RE", "_FLAT_OCR_VOICE_DURATION_NUM_RE",
        ],
        Pattern,
    ),
    **dict.fromkeys(
        [
            "_SYSTEM_MSG_PATTERNS", "_WECHAT_AT_OCR_FIXES", "_MESSAGE_BODY_OCR_FIXES",
            "_MUTE_HINTS", "_MEDIA_HINTS", "_SESSION_HINTS", "_SYSTEM_HINTS", "_SENDER_REJECT_HINTS",
        ],
        tuple,
    ),
    **dict.fromkeys(
        ["_SENDER_SINGLE_CHAR_REJECT", "_VALID_SHORT_REPLY", "_COMMON_SHORT_REPLIES", "_FILE_NAME_FRAGMENTS"],
        frozenset,
    ),
    "_SHORT_REPLY_OCR_FIX": dict,
    "_FILE_SIZE_UNIT": str,
    "_BUBBLE_AID": str,
    **dict.fromkeys(
        ["_QUOTE_BUBBLE_MAX_GAP", "_QUOTE_BUBBLE_MAX_HEIGHT", "_QUOTE_BUBBLE_MAX_PARTS",
         "_MAX_SINGLE_BUBBLE_CROP_H", "_SHORT_BUBBLE_MAX_CROP_OCR"],
        int,
    ),
    **dict.fromkeys(
        [
            "_CHAT_LEFT_EDGE_MAX_RATIO", "_CHAT_RIGHT_EDGE_MIN_RATIO", "_CHAT_CENTER_BAND_RATIO",
            "_SENDER_BUBBLE_MIN_GAP", "_SENDER_BUBBLE_MAX_GAP", "_SHORT_BUBBLE_OCR_SCALE",
            "_FLAT_OCR_LEFT_COL_TOL", "_FLAT_OCR_SENDER_TEXT_MAX_GAP", "_FLAT_OCR_LEFT_BODY_X_OFF_MAX",
            "_FLAT_OCR_IMAGE_OCR_X_OFF", "_FLAT_OCR_TINY_TEXT_HEIGHT", "_FLAT_OCR_TINY_VS_SENDER_RATIO",
            "_FLAT_OCR_CENTER_MAX_RATIO", "_FLAT_OCR_CENTER_MAX_PX", "_FLAT_OCR_SCATTER_GAP",
            "_FLAT_OCR_SCATTER_X_JUMP",
        ],
        float,
    ),
}


def constant_names():
    return {name for name in vars(cl) if re.fullmatch(r"_[A-Z][A-Z0-9_]*", name)}


def test_namespace_holds_exactly_the_module_constants():
    assert constant_names() == set(CONSTANT_TYPES)


@pytest.mark.parametrize("name", sorted(CONSTANT_TYPES))
def test_constant_has_its_python_type(name):
    # type(), not isinstance(): a bool is no int, and an int is no float.
    assert type(getattr(cl, name)) is CONSTANT_TYPES[name]


# ---------------------------------------------------------------- patterns

@pytest.mark.parametrize(
    ("name", "source", "ignore_case"),
    [
        ("_BADGE_NUM_RE", r"^\d{1,3}$", False),
        ("_MSG_TIME_LINE_RE", r"^(昨天|今天|星期[一二三四五六日天]|周[一二三四五六日])(\s*\d{1,2}:\d{1,2})?$|^\d{1,2}:\d{1,2}$", False),
        ("_NEW_MESSAGES_BADGE_RE", r"^(?:\d+条?)?新(?:消息|消)(?:息)?$|^\d+条新消$|^\d+新消$", True),
        ("_VOICE_RE", r'^(语音|\[语音\])|语音\d|^\d+"?\s*秒', False),
        ("_VOICE_DURATION_RE", r"^\d{1,2}['\"″]?\s*$", False),
        ("_FLAT_OCR_VOICE_DURATION_RE", r'^\d{1,3}\s*["\'″”°]?\s*$', False),
        ("_INVALID_QUOTE_TAIL_RE", r"\s*引用\s+(?:[\)）(]|00|\d{1,2}:\d{2}|\d{1,2})\s+的消息\s*:\s*.*$", False),
        ("_TRANSFER_RE", r"微信转账|已被接收|已收款|￥\s*\d", False),
        ("_FILE_SIZE_RE", r"^[\d.]+\s*(?:[KMG]B?|B)$", True),
        ("_FILE_SIZE_TAIL_RE", r"[\d.]+\s*(?:[KMG]B?|B)\s*$", True),
        ("_MULTI_FILE_ENTRY_RE", r"(.+?\.(?:pptx?|xlsx?|docx?|pdf|mp4|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|md))(?:\s+\w)?\s+([\d.]+\s*(?:[KMG]B?|B))", True),
        ("_FILE_SIZE_ONLY_RE", r"^(?:[PXWpxw]\s*)?[\d.]+\s*(?:[KMG]B?|B)$", True),
        ("_FILE_ICON_LETTER_RE", r"^[PXWpxw]$", False),
        ("_WECHAT_AT_SENDER_LOOSE_RE", r"^[\u4e00-\u9fff\w\-·.,\s]{0,24}@\s*微信\s*$", False),
        ("_SENDER_PREFIX_RE", r"^([\u4e00-\u9fff][\u4e00-\u9fff\w\-·\s]{0,22}(?:\s*[\(（][^)）]{1,24}[\)）])?|[\u4e00-\u9fff\w\-·\s]{2,28}\s*[\(（][^)）]{1,24}[\)）])\s+(.+)$", False),
        ("_FLAT_OCR_VOICE_ICON_RE", r"^[·.•‧∙\s\)）\(（\]\[]+$", False),
    ],
)
def test_pattern_constant_has_its_source_and_flags(name, source, ignore_case):
    pattern = getattr(cl, name)
    assert pattern.pattern == source
    assert bool(pattern.flags & re.IGNORECASE) is ignore_case
    assert pattern.flags & ~(re.IGNORECASE | re.UNICODE) == 0


def test_only_the_file_and_badge_patterns_ignore_case():
    ignoring = {n for n in CONSTANT_TYPES if CONSTANT_TYPES[n] is Pattern and getattr(cl, n).flags & re.IGNORECASE}
    assert ignoring == {
        "_FILE_EXT_RE", "_FILE_SIZE_RE", "_FILE_SIZE_TAIL_RE", "_MULTI_FILE_ENTRY_RE",
        "_FILE_SIZE_ONLY_RE", "_NEW_MESSAGES_BADGE_RE",
    }


def test_size_patterns_are_built_around_the_unit_text():
    assert cl._FILE_SIZE_UNIT == "(?:[KMG]B?|B)"
    for name in ("_FILE_SIZE_RE", "_FILE_SIZE_TAIL_RE", "_MULTI_FILE_ENTRY_RE", "_FILE_SIZE_ONLY_RE"):
        assert cl._FILE_SIZE_UNIT in getattr(cl, name).pattern


def test_system_notice_patterns_are_five_in_their_order():
    assert [p.pattern for p in cl._SYSTEM_MSG_PATTERNS] == [
        "邀请.{0,24}(?:加入|进入了).{0,12}群",
        "(?:加入|进入了).{0,8}群",
        "企业通讯录",
        "(?:撤回|撤销)$",
        r"^\d{1,2}:\d{2}\s+.*(?:邀请|加入|撤回|撤销|移出|群主|通讯录)",
    ]
    assert all(type(p) is Pattern and p.flags == re.UNICODE for p in cl._SYSTEM_MSG_PATTERNS)


# ------------------------------------------------------ words and numbers

@pytest.mark.parametrize(
    ("name", "value"),
    [
        ("_MUTE_HINTS", ("消息免打扰", "免打扰")),
        ("_SESSION_HINTS", ("置顶聊天", "消息免打扰", "[条]", "条]")),
        ("_BUBBLE_AID", "chat_message_list.qt_scrollarea_viewport.chat_bubble_item_view"),
        ("_SHORT_REPLY_OCR_FIX", {"区": "对"}),
        ("_VALID_SHORT_REPLY", frozenset("好嗯是行对在哦啊也") | {"ok", "OK", "Ok", "A", "a"}),
        ("_SENDER_SINGLE_CHAR_REJECT", frozenset("好嗯是行对在哦啊也飞小yY节")),
    ],
)
def test_word_constant_value(name, value):
    assert getattr(cl, name) == value


@pytest.mark.parametrize(
    ("name", "size", "first", "last"),
    [
        ("_MEDIA_HINTS", 13, "图片", "音乐"),
        ("_SYSTEM_HINTS", 17, "撤回了一条消息", "添加到企业"),
        ("_SENDER_REJECT_HINTS", 41, "失败", "企业通讯录"),
    ],
)
def test_ordered_word_list_keeps_its_order(name, size, first, last):
    words = getattr(cl, name)
    assert (len(words), words[0], words[-1]) == (size, first, last)
    assert all(type(w) is str for w in words)


def test_common_short_replies_extend_the_valid_ones():
    assert len(cl._COMMON_SHORT_REPLIES) == 26
    assert cl._VALID_SHORT_REPLY < cl._COMMON_SHORT_REPLIES
    assert {"好的", "没问题", "也可以的"} <= cl._COMMON_SHORT_REPLIES


@pytest.mark.parametrize(("text", "valid"), [("Ok", True), ("A", True), ("oK", False), ("Y", False)])
def test_valid_short_reply_compares_exactly(text, valid):
    assert (text in cl._VALID_SHORT_REPLY) is valid


def test_file_name_fragments():
    assert len(cl._FILE_NAME_FRAGMENTS) == 17
    assert {"新建", "未命名", "pptx", "txt"} <= cl._FILE_NAME_FRAGMENTS


@pytest.mark.parametrize(
    ("name", "value"),
    [
        ("_QUOTE_BUBBLE_MAX_GAP", 88),
        ("_QUOTE_BUBBLE_MAX_PARTS", 4),
        ("_SHORT_BUBBLE_MAX_CROP_OCR", 10),
        ("_SENDER_BUBBLE_MIN_GAP", -4.0),
        ("_SENDER_BUBBLE_MAX_GAP", 48.0),
        ("_CHAT_RIGHT_EDGE_MIN_RATIO", 0.87),
        ("_SHORT_BUBBLE_OCR_SCALE", 2.0),
        ("_FLAT_OCR_TINY_VS_SENDER_RATIO", 0.72),
        ("_FLAT_OCR_SCATTER_X_JUMP", 72.0),
    ],
)
def test_tuning_number_value(name, value):
    assert getattr(cl, name) == value


def test_column_limits_of_a_narrow_screenshot():
    # 400 px wide: 400 * 0.05 = 20 is below the 28 px floor.
    assert max(400 * cl._CHAT_LEFT_EDGE_MAX_RATIO, 28.0) == 28.0
    assert min(400 * cl._CHAT_RIGHT_EDGE_MIN_RATIO, 400.0) == 348.0
    assert max(400 * cl._CHAT_CENTER_BAND_RATIO, 36.0) == 80.0


# ------------------------------------------------------------ repair tables

def apply_table(table, text):
    for pattern, replacement in table:
        text = pattern.sub(replacement, text)
    return text


def test_repair_tables_are_pairs_of_pattern_and_replacement():
    for table, size in ((cl._WECHAT_AT_OCR_FIXES, 8), (cl._MESSAGE_BODY_OCR_FIXES, 16)):
        assert len(table) == size
        for row in table:
            assert type(row) is tuple and len(row) == 2
            assert type(row[0]) is Pattern and type(row[1]) is str
            # Compiled without flags; the name row's inline (?i) shows in .flags.
            assert row[0].flags == re.compile(row[0].pattern).flags


@pytest.mark.parametrize(
    ("text", "fixed"),
    [
        ("甲乙@港信", "甲乙 @ 微信"),
        ("甲乙 @ 徽信", "甲乙  @ 微信"),
        ("甲乙@数信", "甲乙 @ 微信"),
        ("Ab人 甲乙", "Ab甲乙"),
        ("Ab 人甲乙", "Ab 人甲乙"),
        ("qorel @ 微信", "Quorel @ 微信"),
        ("QUOREL", "Quorel"),
        ("Qorel信", "Quorel信"),
        ("Qarel信", "Quorel @ 微信"),
        ("末茉 @ 微信", "茉茉 @ 微信"),
    ],
)
def test_sender_repair_table(text, fixed):
    assert apply_table(cl._WECHAT_AT_OCR_FIXES, text) == fixed


@pytest.mark.parametrize(
    ("text", "fixed"),
    [
        ("这个 具休", "这个 具体"),
        ("会史一些", "会更精准一些"),
        ("会史精", "会更精准"),
        ("期河了一民", "玖撤回了一条消息"),
        ("白己看", "自己看"),
        ("颜色快一点", "颜色块一点"),
        ("色快", "色块"),
    ],
)
def test_body_repair_table(text, fixed):
    assert apply_table(cl._MESSAGE_BODY_OCR_FIXES, text) == fixed


@pytest.mark.parametrize(
    "text",
    ["这件掉色快吗", "褪色快", "对吧", "你看对吧？", "不然加点糖", "要不然加点", "对比一下"],
)
def test_body_repairs_leave_everyday_speech_alone(text):
    # 对吧, 不然加点 and 掉色快/褪色快 are what people write; rewriting them
    # corrupted correctly read messages.
    assert apply_table(cl._MESSAGE_BODY_OCR_FIXES, text) == text


def test_body_repairs_mend_a_colour_block_next_to_a_fading_one():
    assert apply_table(cl._MESSAGE_BODY_OCR_FIXES, "掉色快，颜色快") == "掉色快，颜色块"


# ------------------------------------------- Python re vs the C++ engine

# Positive examples of the patterns, and near misses.
CHAT_TEXTS = [
    # times and dates
    "12:30", "9:05", "24:99", "昨天", "今天 9:05", "昨天 9:05", "周日10:00", "星期天 08:15",
    "星期六", "3月12日", "3月12日 10:00", "2024年3月12日", "１２:３０", "１２月３日", "12:3", "123:45",
    # badges and the session list
    "4", "11条", "[11条]", "[4", "1000", "１２", "99+", "你好[3条]世界[12条]", "[1000条]",
    "3个置顶", "12 个置顶聊天", "12条新消息", "新消息", "新消", "12条新消", "12新消", "新消息息",
    "置顶聊天", "消息免打扰",
    # media and voice
    "0:15", "10:05", "1:5", "语音", "[语音]", "语音5", "发了语音", '5"', "12″", "5'", "6-", "12 秒",
    '3"秒', "123", "12°", "12”", "12 \" ", "转换完成", "√ 转换", "√转换", "((", "（)", "( )",
    "· · •", "‧∙ [ ]", "..", "()（）",
    # notices
    "张三邀请李四加入了群聊", "张三邀请李四和王五等十几位朋友进入了某某讨论群", "李四加入群聊",
    "王五进入了群", "企业通讯录", "你撤回", "对方撤销", "撤回了一条消息", "12:30 张三 撤回",
    "12:05  李四 移出 群聊", "9:05\t群主 已更改", "以上是打招呼的内容",
    # quotes and transfers
    "你好 引用 ) 的消息 : 视频", "引用 0:15 的消息: 视频", "好 引用  12 的消息:xx\n",
    "好 引用 00 的消息 ：xx", "￥ 200.00", "￥2", "微信转账", "已收款", "已被接收",
    # file names and sizes
    "文件.pdf文档", "报告.PDF", "x.docx.", "notes.md", "a.pdf 1.2MB b.docx 30KB",
    "报表.xlsx X 1.5M", "照片.JPEG 300 kb", "clip.mp4\n", "12.5 KB", "3m", "100B", "12 kB",
    "1.2.3K", "12 TB", "100 GBB", "P 12KB", "w3.4mb", "W", "x", "q", "PX", "新建 文档.docx",
    # senders and nicknames
    "123 @ 微信", "123@微信 ", "张三 @ 微信", "张三@微信", "@ 微信", "张三,@微信", "张三 @ 某某公司",
    "Abc", "Abc(备注)", "甲乙（销售部）", "甲乙 丙丁 你好", "甲乙(销售部) 在吗", "小王-销售 你好",
    "张三-李四", "Tom·Lee", "ab_c.d (x)", "A1·b2", "张三🙏 @ 微信", "张三 @ 微信 你好",
    # texts the repair tables rewrite, and texts they must leave
    "甲乙@港信", "甲乙 @ 徽信", "甲乙@ 数信", "Ab人 甲乙", "Ab 人甲乙", "a人\u3000张", "qorel @ 微信",
    "Qorel信", "Qarel信", "QUORE1", "qu0rel", "末茉", "亻丫", "这个 具休", "颜色快", "掉色快",
    "褪色快", "色快", "对吧", "不然加点", "会史一些", "会史精", "期河了一民", "龙毕街道", "新华T园",
    "新华I园", "吸取出案", "真科", "既色", "竖个人", "面竞", "跟看变", "白己", "区", "好", "ok",
    # odd white space, emoji, case folding, empty
    "", " ", "\n", "\u3000", "\xa0", "\u2028", "a\x85b", "\x1c12:30", "12:30\u3000", "\t12:30",
    "12:30\n\n", "😀12:30", "👍好的", "🙏🙏", "12 \u212aB", "12 ſ", "ＰＤＦ.pdf", "x.ＰＤＦ",
]

# Each text also as the last line of a message, padded, and inside a line.
VARIANTS = [
    lambda s: s,
    lambda s: s + "\n",
    lambda s: " " + s + "\u3000",
    lambda s: "前" + s + "后",
]

CORPUS = sorted({variant(text) for text in CHAT_TEXTS for variant in VARIANTS})


def pattern_cases():
    """(id, pattern, replacement templates) for every pattern constant."""
    cases = []
    for name in sorted(CONSTANT_TYPES):
        if CONSTANT_TYPES[name] is Pattern:
            pattern = getattr(cl, name)
            templates = [r"<\g<0>>"] + ([r"[\1]"] if pattern.groups else [])
            cases.append((name, pattern, templates))
    for i, pattern in enumerate(cl._SYSTEM_MSG_PATTERNS):
        cases.append((f"_SYSTEM_MSG_PATTERNS[{i}]", pattern, [r"<\g<0>>"]))
    for table in ("_WECHAT_AT_OCR_FIXES", "_MESSAGE_BODY_OCR_FIXES"):
        for i, (pattern, replacement) in enumerate(getattr(cl, table)):
            cases.append((f"{table}[{i}]", pattern, [replacement]))
    return cases


PATTERN_CASES = pattern_cases()


def engine_answers(pattern, templates, text, groups):
    """Every answer the readers ask of a pattern, as comparable values."""

    def spans(m):
        return None if m is None else tuple(m.span(i) for i in range(groups + 1))

    return {
        "match": spans(pattern.match(text)),
        "search": spans(pattern.search(text)),
        "fullmatch": spans(pattern.fullmatch(text)),
        "finditer": [spans(m) for m in pattern.finditer(text)],
        **{f"sub {t!r}": pattern.sub(t, text) for t in templates},
    }


@pytest.mark.parametrize(("name", "pattern", "templates"), PATTERN_CASES, ids=[c[0] for c in PATTERN_CASES])
def test_cpp_engine_answers_as_python_re(name, pattern, templates):
    ours = _pysem.Regex(pattern.pattern, pattern.flags)
    assert ours.groups == pattern.groups
    differences = []
    for text in CORPUS:
        expected = engine_answers(pattern, templates, text, pattern.groups)
        got = engine_answers(ours, templates, text, pattern.groups)
        differences += [(text, op, expected[op], got[op]) for op in expected if got[op] != expected[op]]
    assert differences == []


def test_corpus_holds_positive_examples_of_every_pattern():
    # Guards the differential test against a corpus that only ever misses.
    silent = [name for name, pattern, _ in PATTERN_CASES if not any(pattern.search(t) for t in CORPUS)]
    assert silent == []
