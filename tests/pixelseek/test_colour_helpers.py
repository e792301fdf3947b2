"""parse_color, color_to_hex and sim_to_tolerance."""
import math

import pytest


@pytest.mark.parametrize(
    "color",
    [
        0xFF8000,
        "FF8000",
        "#ff8000",
        "0xFF8000",
        "0XFF8000",
        "#0xFF8000",
        "  FF8000 ",
        "FF8000-anything after",
        "255,128,0",
        " 255 , 128 , 0 , 9",
        (255, 128, 0, 7),
        [255, 128, 0],
        ("255", 128.9, 0),
    ],
)
def test_parse_color_accepts_every_documented_form(pixelseek, color):
    assert pixelseek.parse_color(color) == (255, 128, 0)


@pytest.mark.parametrize(
    "color, expected",
    [
        ("256,0,0", (0, 0, 0)),
        (-1, (255, 255, 255)),
        (True, (0, 0, 1)),
        (0x1FF8000, (255, 128, 0)),
        (2**80 + 0x010203, (1, 2, 3)),
        ((2**70 + 5, -1, 256), (5, 255, 0)),
    ],
)
def test_parse_color_masks_channels_to_eight_bits(pixelseek, color, expected):
    assert pixelseek.parse_color(color) == expected


@pytest.mark.parametrize(
    "color, message",
    [
        (None, "颜色为空"),
        ("", "颜色为空"),
        ("   ", "颜色为空"),
        ((), "颜色为空"),
        ("1,2", "颜色格式无效: '1,2'"),
        ((255, 0), "颜色格式无效: (255, 0)"),
        ("FFF", "颜色格式无效: 'FFF'（期望 RRGGBB）"),
        (1.5, "颜色格式无效: 1.5（期望 RRGGBB）"),
        ("GGGGGG", "invalid literal for int() with base 16: 'GGGGGG'"),  # the conversion's own error
        ("1,,2,3", "invalid literal for int() with base 10: ''"),
    ],
)
def test_parse_color_rejects_malformed_colours(pixelseek, color, message):
    with pytest.raises(ValueError) as err:
        pixelseek.parse_color(color)
    assert str(err.value) == message


@pytest.mark.parametrize(
    "rgb, text",
    [((255, 0, 0), "FF0000"), ((256, -1, 15.9), "00FF0F"), ((0, 0, 0), "000000"), ((1, 2, 171), "0102AB")],
)
def test_color_to_hex_writes_upper_case_pairs(pixelseek, rgb, text):
    assert pixelseek.color_to_hex(*rgb) == text


def test_color_to_hex_needs_numbers(pixelseek):
    with pytest.raises(TypeError):
        pixelseek.color_to_hex(None, 0, 0)


@pytest.mark.parametrize(
    "sim, tol",
    [
        (1.0, 0),
        (2.0, 0),
        (0.99, 3),
        (0.95, 13),
        (0.9, 25),
        (0.8, 51),
        (0.7, 77),
        (0.5, 128),
        (0.0, 255),
        (-0.5, 255),
        (math.nan, 0),
        (1, 0),
    ],
)
def test_sim_to_tolerance_follows_the_rounding_of_the_host(pixelseek, sim, tol):
    assert pixelseek.sim_to_tolerance(sim) == tol
    assert tol == round((1.0 - min(max(sim if sim == sim else 1.0, 0.0), 1.0)) * 255.0)


def test_sim_to_tolerance_rejects_what_is_no_number(pixelseek):
    with pytest.raises(TypeError):
        pixelseek.sim_to_tolerance(None)
