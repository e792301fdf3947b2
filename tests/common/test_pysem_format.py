"""Differential tests: Python's repr and %-formatting against the C++ helpers."""
import math
import random
import struct

import pytest

from kestrix import _pysem as ps
from pysem_corpus import make_corpus

CORPUS = make_corpus(2500, seed=99)


def sample_floats(count, seed):
    rng = random.Random(seed)
    out = [0.0, -0.0, 30.0, 0.1, 1e-4, 1e-5, 9.999e-5, 1e15, 1e16, 9999999999999998.0, 1e16 - 2, 123456789012345680.0,
           1e22, 1e100, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -1.5, 0.30000000000000004,
           math.inf, -math.inf, math.nan, 2.675, 1 / 3]
    while len(out) < count:
        kind = rng.randrange(3)
        if kind == 0:
            out.append(rng.randint(-10**6, 10**6) / rng.choice([1, 10, 100, 1000, 3]))
        elif kind == 1:
            out.append(rng.choice([-1, 1]) * 10.0 ** rng.uniform(-320, 308))
        else:
            x = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
            if not math.isnan(x):
                out.append(x)
    return out


FLOATS = sample_floats(6000, 1)


def test_repr_float_agrees():
    for x in FLOATS:
        assert ps.repr_float(x) == repr(x), x


@pytest.mark.parametrize("digits", [0, 1, 2, 3, 6])
def test_fixed_formatting_agrees_with_percent_f(digits):
    for x in FLOATS:
        assert ps.format_fixed(x, digits) == "%.*f" % (digits, x), x


def test_fixed_formatting_refuses_negative_digits():
    with pytest.raises(ValueError, match="digits"):
        ps.format_fixed(1.0, -1)


def test_repr_int_bool_none_agree():
    for n in [0, -1, 42, 2**63 - 1, -(2**63)]:
        assert ps.repr_int(n) == repr(n)
    assert (ps.repr_bool(True), ps.repr_bool(False), ps.repr_none()) == (repr(True), repr(False), repr(None))


def test_repr_str_agrees_on_corpus():
    for s in CORPUS:
        assert ps.repr_str(s) == repr(s), s


@pytest.mark.parametrize("text", [
    "it's", 'say "hi"', "both ' and \"", "back\\slash", "\x00\x7f\x80\x9f\xa0\xad", "\u200b\u2028\ufeff",
    "\U000e0001\U0010ffff", "\ud800", "tab\there\r\n", "微信 @ 😀",
])
def test_repr_str_quotes_and_escapes_like_python(text):
    assert ps.repr_str(text) == repr(text)


def test_repr_of_string_lists_agrees():
    for i in range(0, len(CORPUS), 7):
        items = CORPUS[i:i + 4]
        assert ps.repr_str_list(items) == repr(items)
    assert ps.repr_str_list([]) == repr([])
