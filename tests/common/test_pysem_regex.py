"""Differential tests: kx::py::Regex (PCRE2 with Python's dialect) against re."""
import _sre
import re
from concurrent.futures import ThreadPoolExecutor

import pytest

from kestrix import _pysem as ps
from pysem_corpus import all_code_points, make_corpus

CORPUS = make_corpus(800, seed=7)
ALL = all_code_points()
I, M, S, X, A = re.IGNORECASE, re.MULTILINE, re.DOTALL, re.VERBOSE, re.ASCII

# The analyser's own patterns and the constructs they rely on, in Python syntax.
PATTERNS = [
    (r"^\d{1,2}:\d{2}$", 0),
    (r"(?i)\bkb\b", 0),
    (r"\s+", 0),
    (r"[\u4e00-\u9fff]+", 0),
    (r"^(\d{1,2}:\d{1,2}|昨天(\s*\d{1,2}:\d{1,2})?|今天(\s*\d{1,2}:\d{1,2})?|星期[一二三四五六日天](\s*\d{1,2}:\d{1,2})?"
     r"|周[一二三四五六日](\s*\d{1,2}:\d{1,2})?|\d{1,2}月\d{1,2}日(\s*\d{1,2}:\d{1,2})?|星期六|星期日|星期天)$", 0),
    (r"^(昨天|今天|星期[一二三四五六日天]|周[一二三四五六日])(\s*\d{1,2}:\d{1,2})?$|^\d{1,2}:\d{1,2}$", 0),
    (r"^\[?(\d{1,3})条?\]?$", 0),
    (r"\[(\d{1,3})条\]", 0),
    (r"\d+\s*个置顶", 0),
    (r"^(?:\d+条?)?新(?:消息|消)(?:息)?$|^\d+条新消$|^\d+新消$", I),
    (r"邀请.{0,24}(?:加入|进入了).{0,12}群", 0),
    (r"(?:撤回|撤销)$", 0),
    (r"^\d{1,2}:\d{2}\s+.*(?:邀请|加入|撤回|撤销|移出|群主|通讯录)", 0),
    (r"^(语音|\[语音\])|语音\d|^\d+\"?\s*秒", 0),
    (r"^\d{1,2}['\"″]?\s*$", 0),
    (r"^\d{1,2}[-'\"″]?\s*$", 0),
    (r"转换完成|√\s*转换", 0),
    (r"\s*引用\s+(?:[\)）(]|00|\d{1,2}:\d{2}|\d{1,2})\s+的消息\s*:\s*.*$", 0),
    (r"微信转账|已被接收|已收款|￥\s*\d", 0),
    (r"\.(mp4|mov|avi|mkv|pdf|docx?|xlsx?|pptx?|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|json|xml|html?)\b", I),
    (r"^[\d.]+\s*(?:[KMG]B?|B)$", I),
    (r"[\d.]+\s*(?:[KMG]B?|B)\s*$", I),
    (r"(.+?\.(?:pptx?|xlsx?|docx?|pdf|mp4|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|md))(?:\s+\w)?\s+([\d.]+\s*(?:[KMG]B?|B))", I),
    (r"^(?:[PXWpxw]\s*)?[\d.]+\s*(?:[KMG]B?|B)$", I),
    (r"^\d+\s*@\s*微信\s*$", 0),
    (r"^[\u4e00-\u9fff\w\-·.\s]{1,22}\s*@\s*微信\s*$", 0),
    (r"^[\u4e00-\u9fff\w\-·.,\s]{0,24}@\s*微信\s*$", 0),
    (r"^(?:[\u4e00-\u9fff][\u4e00-\u9fff\w\-·\s]{0,22}(?:\s*[\(（][^)）]{1,24}[\)）])?"
     r"|[\u4e00-\u9fff\w\-·\s]{2,28}\s*[\(（][^)）]{1,24}[\)）])\s*$", 0),
    (r"^([\u4e00-\u9fff][\u4e00-\u9fff\w\-·\s]{0,22}(?:\s*[\(（][^)）]{1,24}[\)）])?"
     r"|[\u4e00-\u9fff\w\-·\s]{2,28}\s*[\(（][^)）]{1,24}[\)）])\s+(.+)$", 0),
    (r"^[\u4e00-\u9fffA-Za-z][\u4e00-\u9fffA-Za-z0-9_·.\s\-]{0,22}[\(（][^)）]{1,28}[\)）]$", 0),
    (r"^[·.•‧∙\s\)）\(（\]\[]+$", 0),
    (r"^\d{1,3}\s*[\"\'″”°]?\s*$", 0),
    (r"([A-Za-z])人\s*([\u4e00-\u9fff])", 0),
    (r"(?i)q(?:uo|o|ua)rel", 0),
    # lazy quantifiers, alternation, anchors, groups
    (r"(.+?)\s", 0), (r"a.*?b", 0), (r"cat|category|c", 0), (r"(\d)+", 0), (r"(a|b)*c", 0),
    (r"(?:ab)+?", 0), (r"\d++", 0), (r"(?>a+)b", 0), (r"\d{2,}", 0), (r"\d{,2}", 0), (r"a{}", 0),
    (r"x{,}", 0), (r"\d{3}?", 0), (r"^", 0), (r"$", 0), (r"\A\w", 0), (r"\w\Z", 0), (r"(?m)^\w+$", 0),
    (r"^\w+$", M), (r"(?P<h>\d+):(?P<m>\d+)", 0), (r"(?P<x>a)(?P=x)", 0), (r"(a)|(b)", 0), (r"(a)?(b)", 0),
    (r"(<)?\w+(?(1)>|$)", 0), (r"(?<=@)\s*\w+", 0), (r"(?<!\d)\d{2}(?!\d)", 0), (r"(?#note)\d", 0),
    # word boundaries next to CJK, empty matches
    (r"\b微信\b", 0), (r"\b\w+\b", 0), (r"\B", 0), (r"\b", 0), (r"x*", 0), (r"", 0), (r"(?=\d)", 0),
    (r"a|", 0), (r"\s*", 0),
    # classes, escapes, dot
    (r"[^\W\d_]+", 0), (r"[\w\-·.\s]{1,22}", 0), (r"[^)）]{1,24}", 0), (r"[\]\[]+", 0), (r"[-a]", 0),
    (r"[a-]", 0), (r"[\d.]+", 0), (r"[\x1c-\x1f]", 0), (r"[\U0001F600-\U0001F64F]", 0), (r"\u3000", 0),
    (r"\x85", 0), (r"[\W\d]+", 0), (r"[^\s\d]+", 0), (r".", 0), (r".", S), (r"a.c", 0), (r"\0|\101", 0),
    (r"\t|\n|\r", 0), (r"[]a]", 0), (r"[^]a]", 0), (r"\.\-\(", 0),
    # case-insensitive matching with re's own case rules
    (r"[a-z]+", I), (r"ǅ", I), (r"İ", I), (r"i", I), (r"straße", I), (r"σ", I), (r"[^k]", I),
    (r"[Σσς]+", I), (r"ſ|k", I), (r"[\U00010400x]", I), (r"(?i:kb)B", 0), (r"a(?-i:b)", I),
    # ASCII and verbose
    (r"\w+", A), (r"\d", A), (r"(?a)\s", 0), (r"[a-z]", I | A), (r"(?x) \d+ \s* # comment\n [a-z]", 0),
    (r"\d+ \s* [a-z] # tail", X),
]

TEMPLATES = ["", "-", r"<\g<0>>", r"\n\t", "\\\\", r"\&"]


def match_view(m):
    if m is None:
        return None
    groups = m.groups()
    return m.span(), m.group(), groups, [m.span(i) for i in range(len(groups) + 1)]


def templates_for(compiled):
    out = list(TEMPLATES)
    if compiled.groups:
        out += [r"\1", r"\g<1>", rf"[\g<{compiled.groups}>]", r"\10" if compiled.groups >= 10 else r"\1\1"]
    out += [rf"\g<{name}>" for name in compiled.groupindex]
    return out


def check_pattern_on(ours, theirs, s):
    assert match_view(ours.match(s)) == match_view(theirs.match(s))
    assert match_view(ours.search(s)) == match_view(theirs.search(s))
    assert match_view(ours.fullmatch(s)) == match_view(theirs.fullmatch(s))
    assert [match_view(m) for m in ours.finditer(s)] == [match_view(m) for m in theirs.finditer(s)]
    assert ours.findall(s) == theirs.findall(s)
    for t in templates_for(theirs):
        assert ours.sub(t, s) == theirs.sub(t, s), t
    assert ours.subn("#", s, 1) == theirs.subn("#", s, 1)
    assert ours.split(s) == theirs.split(s)
    assert ours.split(s, 1) == theirs.split(s, 1)


@pytest.mark.parametrize("pattern, flags", PATTERNS)
def test_pattern_agrees_with_re_on_corpus(pattern, flags):
    theirs = re.compile(pattern, flags)
    ours = ps.Regex(pattern, flags)
    assert ours.groups == theirs.groups
    assert ours.groupindex == dict(theirs.groupindex)
    for s in CORPUS:
        try:
            check_pattern_on(ours, theirs, s)
        except AssertionError as e:
            raise AssertionError(f"{pattern!r} on {s!r}: {e}") from None


@pytest.mark.parametrize("pattern", [
    r"\w", r"\W", r"\d", r"\D", r"\s", r"\S", r".", r"[^\W\d]", r"[\w\-·.\s]", r"[\W\d]", r"[^\Wa]",
    r"[^\w\s]", r"(?a)\w", r"(?a)\s", r"(?a)[^\W]", r"(?a)\D", r"\b", r"\B", r"(?s).",
])
def test_categories_agree_on_every_code_point(pattern):
    marker = "|" if pattern in (r"\b", r"\B") else ""
    assert ps.Regex(pattern).sub(marker, ALL) == re.sub(pattern, marker, ALL)


def _cased_universe():
    cps = [c for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF
           and (_sre.unicode_iscased(c) or chr(c).lower() != chr(c) or chr(c).upper() != chr(c))]
    return "".join(map(chr, cps)) + "0_ -中😀"


CASED = _cased_universe()


@pytest.mark.parametrize("start", range(7))
def test_ignorecase_literals_agree_on_every_cased_code_point(start):
    # Every seventh cased code point (a different slice per case), each
    # as a one-letter pattern matched against all cased code points.
    for ch in CASED[start::7]:
        pattern = "(?i)" + re.escape(ch)
        assert ps.Regex(pattern).findall(CASED) == re.findall(pattern, CASED), repr(ch)


@pytest.mark.parametrize("pattern", [
    r"(?i)[a-z]", r"(?i)[^a-z]", r"(?i)[A-Z0-9]", r"(?i)[\u0100-\u017f]", r"(?i)[^\u0100-\u017f]",
    r"(?i)[ſk]", r"(?i)[^ſk]", r"(?i)[\U00010400x]", r"(?i)[^\U00010400x]", r"(?i)[\U00010400-\U0001044f]",
    r"(?i)[\U00010428-\U0001044f]", r"(?i)[\u1c80-\u1c88]", r"(?i)[^\W\d]", r"(?i)[\w\-]", r"(?i)[^\w\-]",
    r"(?i)[\u0370-\u03ff]", r"(?i)[^k]", r"(?i)[İi]", r"(?ai)[a-z]", r"(?ai)k", r"(?i)[a-\U00010400]",
    r"(?i)[ǅ-ǌ]", r"(?i)[^\u0390-\u03b0]", r"(?i)[Ω]", r"(?i)[\u2126\u212a\u212b]",
])
def test_ignorecase_classes_agree_on_every_cased_code_point(pattern):
    assert ps.Regex(pattern).findall(CASED) == re.findall(pattern, CASED)


@pytest.mark.parametrize("pattern, repl, text", [
    (r"(\d+)", r"<\1>", "a12b3"), (r"(?P<n>\d)", r"\g<n>\g<n>", "x1y2"), (r"(a)|(b)", r"[\2]", "ab"),
    (r"(a)", r"\101\0", "a"), (r"(a)", r"\g< 1>", "a"), (r"a", r"\g<0>\g<0>", "aa"),
])
def test_sub_templates_agree(pattern, repl, text):
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        expected = re.sub(pattern, repl, text)
    assert ps.Regex(pattern).sub(repl, text) == expected


def test_ignorecase_back_reference_agrees_outside_the_special_case_pairs():
    # re compares a back reference by simple lower case, PCRE2 by its case
    # folding: they differ only for letters such as Σ/σ/ς, ſ/s, İ/i.
    pattern = r"(\w+) \1"
    texts = ["Ab ab", "KB kb", "中文 中文", "ÀÉ àé", "ab ac", "Straße STRASSE", "ǅ ǆ", "１２ １２"]
    for t in texts:
        assert match_view(ps.Regex(pattern, I).search(t)) == match_view(re.search(pattern, t, I)), t


def test_sub_with_a_function_and_count():
    r = ps.Regex(r"\d")
    assert r.sub(lambda m: f"<{m.group()}>", "a1b2c3", 2) == re.sub(r"\d", lambda m: f"<{m.group()}>", "a1b2c3", 2)


@pytest.mark.parametrize("pattern", [
    "(", ")", "a**", "*a", "a{2}{3}", "[z-a]", r"\q", "(?P<1>a)", "(?P=x)", "a{2,1}", "(?i", "x(?i)y",
    r"\1(a)", "(a)(?P<a>b)(?P<a>c)", "[a", r"[\w-z]", "(?<=a+)b", r"\u12", r"\U00110000", "(?z)", "$*",
    "(?L)a", r"(a\1)",
])
def test_patterns_that_re_refuses_are_refused(pattern):
    with pytest.raises(re.error):
        re.compile(pattern)
    with pytest.raises(ValueError):
        ps.Regex(pattern)


@pytest.mark.parametrize("repl, error", [
    (r"\2", ValueError), (r"\g<x>", IndexError), (r"\g<1", ValueError), ("\\", ValueError), (r"\q", ValueError),
    (r"\g<-1>", ValueError), (r"\g<>", ValueError),
])
def test_bad_templates_are_refused_like_re(repl, error):
    with pytest.raises((re.error, IndexError)) as theirs:
        re.sub(r"(a)", repl, "a")
    assert isinstance(theirs.value, IndexError) == (error is IndexError)
    with pytest.raises(error):
        ps.Regex(r"(a)").sub(repl, "a")


def test_match_and_search_from_a_position_agree():
    theirs, ours = re.compile(r"^\d|\d\b"), ps.Regex(r"^\d|\d\b")
    for s in CORPUS[:300]:
        for pos in (-1, 0, 1, 3, len(s), len(s) + 2):
            assert match_view(ours.match(s, pos)) == match_view(theirs.match(s, pos))
            assert match_view(ours.search(s, pos)) == match_view(theirs.search(s, pos))


def test_negative_count_and_maxsplit_do_nothing_as_in_re():
    assert ps.Regex(r"\d").sub("x", "a1b2", -1) == re.sub(r"\d", "x", "a1b2", count=-1)
    assert ps.Regex(r"\d").split("a1b2", -1) == re.split(r"\d", "a1b2", maxsplit=-1)


def test_findall_with_several_groups_gives_tuples():
    pattern = r"(\d)(x)?"
    assert ps.Regex(pattern).findall("1x2") == re.findall(pattern, "1x2")


def test_text_keeps_a_leading_byte_order_mark_and_astral_offsets():
    s = "\ufeff😀ab\U00020000c"
    m = ps.Regex(r"[a-c]+").search(s)
    assert m.span() == re.search(r"[a-c]+", s).span() == (2, 4)
    assert ps.Regex(r"\S+").findall(s) == [s]


def test_one_compiled_pattern_serves_many_threads():
    ours, theirs = ps.Regex(PATTERNS[27][0]), re.compile(PATTERNS[27][0])
    texts = CORPUS * 3

    def run(chunk):
        return [(match_view(ours.search(s)), ours.split(s)) for s in chunk]

    chunks = [texts[i::8] for i in range(8)]
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(run, chunks))
    for chunk, got in zip(chunks, results):
        assert got == [(match_view(theirs.search(s)), theirs.split(s)) for s in chunk]


def test_lone_surrogates_never_match_but_do_not_disturb_the_rest():
    # A str may hold a lone surrogate; PCRE2 treats it as a code point that
    # no pattern item matches (re's "." would match it).
    text = "1\ud8002\udfff34"
    assert ps.Regex(r"\d+").findall(text) == re.findall(r"\d+", text)
    assert ps.Regex(r"\d").sub("#", text) == re.sub(r"\d", "#", text)
    assert ps.Regex(r".").findall("a\ud800b") == ["a", "b"]
