"""Differential tests: Python and NumPy number rules against the C++ helpers."""
import math
import random
import struct

import numpy as np
import pytest

from kestrix import _pysem as ps


def sample_floats(count, seed):
    rng = random.Random(seed)
    out = [0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 2.675, 0.125, 1e-5, 1e15 + 0.5, 2.0**52 + 0.5, 1e300, 5e-324]
    while len(out) < count:
        kind = rng.randrange(5)
        if kind == 0:
            out.append(rng.randint(-2000, 2000) / rng.choice([2, 4, 8, 10, 100, 1000]))
        elif kind == 1:
            out.append(rng.uniform(-1e6, 1e6))
        elif kind == 2:
            out.append(rng.choice([-1, 1]) * 10.0 ** rng.uniform(-30, 30))
        elif kind == 3:
            bits = rng.getrandbits(64)
            x = struct.unpack("<d", struct.pack("<Q", bits))[0]
            if math.isfinite(x):
                out.append(x)
        else:
            out.append(rng.randint(-10**6, 10**6) + 0.5)
    return out


FLOATS = sample_floats(4000, 11)


def same(a, b):
    return (a != a and b != b) or (a == b and math.copysign(1, a) == math.copysign(1, b))


def test_round_half_to_even_agrees():
    for x in FLOATS:
        if abs(x) < 9e18:
            assert ps.round_int(x) == round(x), x


@pytest.mark.parametrize("ndigits", [-5, -2, -1, 0, 1, 2, 3, 6, 17, 400, -400])
def test_round_to_digits_agrees(ndigits):
    for x in FLOATS:
        assert same(ps.round_to(x, ndigits), round(x, ndigits)), (x, ndigits)


def test_round_to_keeps_non_finite_values_and_refuses_overflow():
    assert math.isnan(ps.round_to(math.nan, 2))
    assert ps.round_to(-math.inf, 2) == -math.inf
    with pytest.raises(OverflowError):
        round(1.7976931348623157e308, -308)
    with pytest.raises(OverflowError):
        ps.round_to(1.7976931348623157e308, -308)


@pytest.mark.parametrize("x, error", [(math.nan, ValueError), (math.inf, OverflowError), (1e19, OverflowError)])
def test_round_int_refuses_what_does_not_fit(x, error):
    with pytest.raises(error):
        ps.round_int(x)


def test_trunc_int_agrees():
    for x in FLOATS:
        if abs(x) < 9e18:
            assert ps.trunc_int(x) == int(x)


def test_integer_floor_division_and_modulo_agree():
    rng = random.Random(3)
    for _ in range(3000):
        a, b = rng.randint(-10**12, 10**12), rng.choice([rng.randint(-50, 50) or 1, rng.randint(-10**6, 10**6) or 7])
        assert ps.floordiv_int(a, b) == a // b
        assert ps.floormod_int(a, b) == a % b


def test_float_floor_division_and_modulo_agree():
    rng = random.Random(4)
    divisors = [3.0, -3.0, 0.1, -0.1, 1e-300, 7.5, -2.0, math.inf, -math.inf]
    for a in FLOATS[:1500] + [math.inf, -math.inf, math.nan]:
        b = rng.choice(divisors)
        assert same(ps.floordiv_float(a, b), a // b), (a, b)
        assert same(ps.floormod_float(a, b), a % b), (a, b)


@pytest.mark.parametrize("call, args", [
    (ps.floordiv_int, (1, 0)), (ps.floormod_int, (1, 0)), (ps.floordiv_float, (1.0, 0.0)),
    (ps.floormod_float, (1.0, 0.0)),
])
def test_division_by_zero_raises_zero_division_error(call, args):
    with pytest.raises(ZeroDivisionError):
        call(*args)


def sample_arrays(count, seed):
    rng = random.Random(seed)
    out = [[1.0], [2.0, 1.0], [0.1, 0.2, 0.3], [5.0] * 9]
    while len(out) < count:
        n = rng.choice([1, 2, 3, 5, 8, 9, 16, 33, 130, 300])
        pool = [rng.uniform(-100, 100), 1e16, 1.0, 0.1, -3.3, 7e15, 1e-5]
        out.append([rng.choice(pool) if rng.random() < 0.3 else rng.uniform(-1e3, 1e3) for _ in range(n)])
    return out


ARRAYS = sample_arrays(400, 5)


@pytest.mark.parametrize("q", [0, 5, 10, 25, 33.3, 50, 75, 90, 95, 99.9, 100])
def test_percentile_agrees_with_numpy_linear(q):
    for values in ARRAYS:
        assert ps.percentile(values, q) == np.percentile(np.array(values), q), (values, q)


def test_median_mean_and_std_agree_with_numpy():
    for values in ARRAYS:
        a = np.array(values)
        assert ps.median(values) == np.median(a)
        assert ps.mean(values) == np.mean(a)
        assert ps.pstdev(values) == np.std(a)


def test_nan_propagates_like_numpy():
    values = [1.0, math.nan, 3.0]
    assert math.isnan(np.percentile(values, 50)) and math.isnan(ps.percentile(values, 50))
    assert math.isnan(np.median(values)) and math.isnan(ps.median(values))


def test_empty_input_gives_nan():
    # np.mean/np.median/np.std give nan (with a warning); np.percentile raises
    # IndexError there, where this layer also answers nan.
    assert math.isnan(ps.mean([])) and math.isnan(ps.median([])) and math.isnan(ps.pstdev([]))
    assert math.isnan(ps.percentile([], 50))


@pytest.mark.parametrize("q", [-1, 100.5, math.nan])
def test_percentile_outside_0_to_100_is_refused(q):
    with pytest.raises(ValueError):
        np.percentile([1.0], q)
    with pytest.raises(ValueError, match="range"):
        ps.percentile([1.0], q)


def test_uint8_arithmetic_wraps_like_numpy():
    for a in range(0, 256, 7):
        for b in range(0, 256, 11):
            x, y = np.array([a], dtype=np.uint8), np.array([b], dtype=np.uint8)
            assert ps.u8_sub(a, b) == int((x - y)[0])
            assert ps.u8_add(a, b) == int((x + y)[0])
