"""Odd values at the album module's boundary: a picture control of None and
window handles of None."""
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
