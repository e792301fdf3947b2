"""Generated text corpus for the differential tests of kestrix._pysem.

Seeded, so every run sees the same strings: chat-like tokens mixed with the
code points where Python's string rules are easy to get wrong (Unicode
white space and digits, astral emoji, case mappings that change length,
Greek final sigma, trailing newlines).
"""
import random
import sys

CJK = "中文测试你好微信撤回昨天今天星期一二三四五六日周月群邀请加入语音转换完成引用的消息"
FULLWIDTH = "０１２３４５６７８９ＡＢＣＫａｂｃｋ（）：．"
OTHER_DIGITS = "٠١٢٣٤٥٦٧٨٩۳०१२৩๓"
NUMERIC_NOT_DECIMAL = "²³¹①⑩ⅫⅦ½¼〇"
SPACES = [" ", "\t", "\n", "\r", "\x0b", "\x0c", "\x1c", "\x1d", "\x1e", "\x1f", "\x85", "\xa0",
          "\u1680", "\u2000", "\u2009", "\u200a", "\u200b", "\u2028", "\u2029", "\u202f", "\u205f",
          "\u3000", "\ufeff", "\r\n"]
EMOJI = ["😀", "🙏", "👍🏻", "🇨🇳", "𠀀", "𝐀", "𐐀", "𐐨", "\U0001f600\u200d\U0001f4bb"]
CASE_SPECIALS = "İıſKßẞǅǈﬀŉΣσςΐϐẞ\u0345ᾈᾀ"
GREEK = ["ΟΔΟΣ", "ΣΑΣ", "Σ", "ΑΣ.", "ΑΣ'Σ", "ἈΣ\u0301", "a\u0345Σ"]
ASCII = "abcxyzABCXYZKkSs0123456789_ .,:;-@()[]\"'/\\|*+?{}$^#"
PUNCT = "·•‧∙″”°￥，。！？【】「」…—"
TOKENS = [
    "12:30", "9:05", "24:99", "昨天 9:05", "周日10:00", "3月12日 10:00", "星期六", "2024年3月12日",
    "12.5 KB", "3m", "100B", "12 TB", "1.2.3K", "a.pdf 1.2MB b.docx 30KB", "报告.PDF", "文件.pdf文档",
    "x.docx.", "notes.md", "甲乙 @ 微信", "@ 微信", "123 @微信", "Abc(备注)", "甲乙（销售部）", "[11条]",
    "11条", "[4", "12条新消息", "新消息", "语音", "[语音]", "5\"", "12″", "6-", "√ 转换", "￥ 200.00",
    "Quorel", "qorel", "Qarel信", "KB", "kb", "Kb", "İstanbul", "STRASSE", "straße", "ǅemal",
    "_", "__init__", "a_b", "1_000", " 1_0.5 ", "1e5", "-0", "+7", "inf", "-Infinity", "nan", "1e400",
    "0x10", "１２", "٣٤", "1__0", "1.", ".5", "-.5e-3",
]


def _piece(rng: random.Random) -> str:
    kind = rng.randrange(11)
    if kind == 0:
        return rng.choice(TOKENS)
    if kind == 1:
        return "".join(rng.choice(CJK) for _ in range(rng.randint(1, 4)))
    if kind == 2:
        return rng.choice(SPACES)
    if kind == 3:
        return "".join(rng.choice(FULLWIDTH + OTHER_DIGITS + NUMERIC_NOT_DECIMAL) for _ in range(rng.randint(1, 3)))
    if kind == 4:
        return rng.choice(EMOJI)
    if kind == 5:
        return "".join(rng.choice(CASE_SPECIALS) for _ in range(rng.randint(1, 2)))
    if kind == 6:
        return rng.choice(GREEK)
    if kind == 7:
        return "".join(rng.choice(PUNCT) for _ in range(rng.randint(1, 2)))
    return "".join(rng.choice(ASCII) for _ in range(rng.randint(1, 5)))


def make_corpus(count: int, seed: int = 20240317) -> list:
    rng = random.Random(seed)
    out = ["", "\n", " ", "a\n", "\n\n", "a\nb\n", "Σ", "ΑΣ", "İ", "\u3000１２\u3000", "\x1c12\x1f"]
    out += TOKENS
    while len(out) < count:
        text = "".join(_piece(rng) for _ in range(rng.randint(0, 7)))
        if rng.random() < 0.2:
            text += rng.choice(["\n", "\r\n", "\n\n", " \n"])
        out.append(text)
    return out


def all_code_points() -> str:
    """Every code point that a str can hand to the C++ layer (no surrogates)."""
    return "".join(chr(c) for c in range(sys.maxunicode + 1) if not 0xD800 <= c <= 0xDFFF)
