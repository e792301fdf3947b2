"""Differential tests: the C++ str helpers against Python's own str methods."""
import unicodedata

import pytest

from kestrix import _pysem as ps
from pysem_corpus import all_code_points, make_corpus

CORPUS = make_corpus(2500)
ALL = all_code_points()


def python_int(s):
    try:
        return int(s)
    except ValueError:
        return None


def python_float(s):
    try:
        return float(s)
    except ValueError:
        return None


def same_float(a, b):
    if a is None or b is None:
        return a is b
    return (a != a and b != b) or (a == b and str(a) == str(b))


@pytest.mark.parametrize("ours, method", [
    (ps.where_space, str.isspace),
    (ps.where_decimal, str.isdecimal),
    (ps.where_digit, str.isdigit),
    (ps.where_alpha, str.isalpha),
    (ps.where_alnum, str.isalnum),
])
def test_character_classes_agree_on_every_code_point(ours, method):
    assert ours(ALL) == [i for i, c in enumerate(ALL) if method(c)]


def test_identifier_rules_agree_on_every_code_point():
    assert [ps.isidentifier(c) for c in ALL[::3]] == [c.isidentifier() for c in ALL[::3]]
    assert [ps.isidentifier("a" + c) for c in ALL[1::3]] == [("a" + c).isidentifier() for c in ALL[1::3]]


def test_decimal_values_agree_on_every_code_point():
    assert ps.decimal_values(ALL) == [unicodedata.decimal(c, -1) for c in ALL]


@pytest.mark.parametrize("ours, method", [(ps.lower, str.lower), (ps.upper, str.upper)])
def test_case_mapping_agrees_on_every_code_point(ours, method):
    # One long str exercises every mapping, the one-to-many ones included.
    assert ours(ALL) == method(ALL)


@pytest.mark.parametrize("text, expected", [
    ("ΟΔΟΣ", "οδος"), ("ΣΑΣ", "σας"), ("Σ", "σ"), ("ΑΣ.", "ας."), ("ΑΣ'Σ", "ασ'ς"),
    ("İ", "i\u0307"), ("a\u0345Σ", "a\u0345ς"), ("ΑΣΑ", "ασα"),
])
def test_lower_handles_final_sigma_and_dotted_capital_i(text, expected):
    assert text.lower() == expected
    assert ps.lower(text) == expected


@pytest.mark.parametrize("ours, method", [
    (ps.lower, str.lower), (ps.upper, str.upper), (ps.strip, str.strip), (ps.lstrip, str.lstrip),
    (ps.rstrip, str.rstrip), (ps.splitlines, str.splitlines), (ps.isspace, str.isspace),
    (ps.isdigit, str.isdigit), (ps.isdecimal, str.isdecimal), (ps.isalpha, str.isalpha),
    (ps.isalnum, str.isalnum), (ps.isascii, str.isascii), (ps.isidentifier, str.isidentifier), (ps.length, len),
])
def test_one_argument_helpers_agree_on_corpus(ours, method):
    for s in CORPUS:
        assert ours(s) == method(s), repr(s)


@pytest.mark.parametrize("chars", [" ", "\n ", "中文", "😀a", "\u3000", ""])
def test_strip_with_chars_agrees(chars):
    for s in CORPUS:
        assert ps.strip(s, chars) == s.strip(chars), repr(s)
        assert ps.lstrip(s, chars) == s.lstrip(chars), repr(s)
        assert ps.rstrip(s, chars) == s.rstrip(chars), repr(s)


@pytest.mark.parametrize("maxsplit", [-1, 0, 1, 2])
def test_split_on_white_space_agrees(maxsplit):
    for s in CORPUS:
        assert ps.split(s, None, maxsplit) == s.split(None, maxsplit), repr(s)


@pytest.mark.parametrize("sep", [" ", "\n", "中", "@ ", "ab", "😀"])
@pytest.mark.parametrize("maxsplit", [-1, 0, 1])
def test_split_and_rsplit_on_separator_agree(sep, maxsplit):
    for s in CORPUS:
        assert ps.split(s, sep, maxsplit) == s.split(sep, maxsplit), repr(s)
        assert ps.rsplit(s, sep, maxsplit) == s.rsplit(sep, maxsplit), repr(s)


def test_split_refuses_an_empty_separator():
    with pytest.raises(ValueError, match="empty separator"):
        ps.split("abc", "")


def test_join_agrees():
    for sep in ["", ", ", "中"]:
        assert ps.join(sep, CORPUS[:50]) == sep.join(CORPUS[:50])


def _needles(s):
    yield ""
    yield "中"
    yield "\n"
    if s:
        yield s[len(s) // 2:]
        yield s[:2]
        yield s[-1]


def test_find_family_agrees_on_corpus():
    for s in CORPUS:
        for sub in _needles(s):
            assert ps.find(s, sub) == s.find(sub), (s, sub)
            assert ps.rfind(s, sub) == s.rfind(sub), (s, sub)
            assert ps.count(s, sub) == s.count(sub), (s, sub)
            assert ps.contains(s, sub) == (sub in s), (s, sub)
            assert ps.startswith(s, sub) == s.startswith(sub), (s, sub)
            assert ps.endswith(s, sub) == s.endswith(sub), (s, sub)
            for start in (-3, 1, len(s), len(s) + 1):
                assert ps.find(s, sub, start) == s.find(sub, start), (s, sub, start)


@pytest.mark.parametrize("old, new, count", [
    ("", "-", -1), ("", "-", 2), (" ", "", -1), ("中", "文文", 1), ("\n", "\\n", -1), ("ab", "", 0),
])
def test_replace_agrees(old, new, count):
    for s in CORPUS:
        assert ps.replace(s, old, new, count) == s.replace(old, new, count), repr(s)


def test_slices_and_indexing_agree():
    for s in CORPUS[:600]:
        n = len(s)
        for a in (-n - 2, -2, 0, 1, n // 2, n, n + 3):
            assert ps.slice_from(s, a) == s[a:]
            assert ps.slice_to(s, a) == s[:a]
            for b in (-1, 2, n):
                assert ps.slice(s, a, b) == s[a:b]
            if -n <= a < n:
                assert ps.at(s, a) == s[a]
            else:
                with pytest.raises(IndexError):
                    ps.at(s, a)


def test_int_and_float_parsing_agree_on_corpus():
    for s in CORPUS:
        assert ps.to_int(s) == python_int(s), repr(s)
        assert same_float(ps.to_float(s), python_float(s)), repr(s)


@pytest.mark.parametrize("text", [
    "１２", " ٣٤ ", "\u3000-7\u3000", "+0_0", "1__0", "_1", "1_", "0x10", "1 2", "", "-", "007",
    "\x1c12\x1f", "१२३", "²", "1.5",
])
def test_int_of_unicode_digits_and_white_space(text):
    assert ps.to_int(text) == python_int(text)


@pytest.mark.parametrize("text", [
    " 1_0.5 ", "1e5_0", "1_e5", "inf", "-Infinity", "+nan", "nan(1)", "1e400", "-1e-400", "1.", ".5",
    ".", "e5", "1e", "0x1p3", "１.５", "\u20071.5\u2007", "infinity_", "1e-310",
])
def test_float_of_edge_texts(text):
    assert same_float(ps.to_float(text), python_float(text))


def test_int_too_large_for_64_bits_raises_overflow():
    with pytest.raises(OverflowError):
        ps.to_int("9223372036854775808")
    assert ps.to_int("-9223372036854775808") == -9223372036854775808


def test_utf8_round_trip_and_invalid_input():
    for s in CORPUS:
        assert ps.to_utf8(s) == s.encode("utf-8")
        assert ps.from_utf8(s.encode("utf-8")) == s
    for bad in [b"\xff", b"\xc3", b"\xe4\xb8", b"\xc0\x80", b"\xf4\x90\x80\x80"]:
        with pytest.raises(ValueError, match="invalid UTF-8"):
            ps.from_utf8(bad)


def test_from_int_agrees():
    for n in [0, -1, 7, 10**18, -(2**63)]:
        assert ps.from_int(n) == str(n)
