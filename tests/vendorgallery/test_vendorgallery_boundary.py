"""Odd values at the album module's boundary: a picture control of None,
window handles of None or beyond 64 bits, and time-outs whose __float__
raises."""
import pytest

from kestrix.miniapp import vendorgallery as vg

from fresh_interpreter import outcome


@pytest.mark.parametrize("call", ["vg._click_image_and_save(0, None)", "vg._click_image_and_save(None, None)"])
def test_a_missing_picture_control_saves_nothing(tmp_path, call):
    assert outcome(call, setup="import kestrix.miniapp.vendorgallery as vg", home=tmp_path) == "value None"


@pytest.mark.parametrize("call, expected", [
    (lambda: vg._get_page_state(None), ""),
    (lambda: vg._send_page_down(None), False),
], ids=["page-state", "page-down"])
def test_a_window_handle_of_none_is_no_window(desk, call, expected):
    assert call() == expected


class RaisingNumber:
    """A time-out whose __float__ raises."""

    def __float__(self):
        raise ZeroDivisionError("float")


@pytest.mark.parametrize("call", [
    lambda: vg._search_vendorgallery_hwnd(RaisingNumber()),
    lambda: vg._search_all_vendorgallery_hwnds(RaisingNumber()),
    lambda: vg._handle_save_image_dialog(RaisingNumber()),
], ids=["search", "search-all", "save-dialog"])
def test_an_error_inside_a_conversion_is_raised_as_met(desk, call):
    with pytest.raises(ZeroDivisionError):
        call()


@pytest.mark.parametrize("call", [
    lambda: vg._get_page_state(2 ** 70),
    lambda: vg._close_single_vendorgallery_window(2 ** 70),
], ids=["page-state", "close-single"])
def test_a_handle_beyond_64_bits_is_refused_as_a_value(desk, call):
    with pytest.raises(ValueError, match="a window handle must fit in 64 bits"):
        call()
