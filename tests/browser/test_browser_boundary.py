"""Closing a browser object whose close button is None never fails."""
from fresh_interpreter import outcome

UNBOUND = "b = ZoBrowser.__new__(ZoBrowser)\nb.close_button = None"


def test_closing_without_a_close_button_does_nothing(tmp_path):
    said = outcome("b.close()", setup="from kestrix.ui.browser import ZoBrowser", prepare=UNBOUND, home=tmp_path)
    assert said == "value None"
