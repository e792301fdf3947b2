"""Odd values at the pro-note module's boundary: a control of None, text
where a list of controls is expected, window handles of None or beyond 64
bits, and long multi-byte texts in refusals."""
import pytest

from fresh_interpreter import outcome

SETUP = "import kestrix.miniapp.goodsmemo_max as gx"


@pytest.mark.parametrize("call, expected", [
    ("gx._try_click(None)", "value False"),
    ("gx._find_anchor_index([None])", "value -1"),
])
def test_a_missing_control_gives_the_failure_value(tmp_path, call, expected):
    assert outcome(call, setup=SETUP, home=tmp_path) == expected


def test_text_for_a_list_of_controls_is_refused_naming_the_parameter(gmx):
    refusal = r"^_find_anchor_index\(\) parameter 'controls': must be a list of items, not str$"
    with pytest.raises(TypeError, match=refusal):
        gmx._find_anchor_index("控" * 1_000_000)


@pytest.mark.parametrize("name, args, expected", [
    ("_window_valid", (), False),
    ("_miniapp_window_matches", (), False),
    ("_list_children", (), []),
    ("_find_child_miniapp_hwnd", (), None),
    ("_collect_state_signature", (), ""),
    ("_find_clickable_controls", (["下载"],), []),
])
def test_a_window_handle_of_none_is_no_window(gmx, desk, name, args, expected):
    assert getattr(gmx, name)(None, *args) == expected


def test_a_handle_beyond_64_bits_is_refused_naming_the_parameter(gmx, desk):
    with pytest.raises(ValueError, match=r"_window_valid\(\) parameter 'hwnd': a window handle must fit in 64 bits"):
        gmx._window_valid(2 ** 64)


def test_a_refusal_cuts_a_multi_byte_text_at_a_character(gmx):
    with pytest.raises(TypeError, match=r"_window_valid\(\) parameter 'hwnd' must be .*\.\.\.$"):
        gmx._window_valid("ab" + "🌀" * 120)
