"""A post made from a control of None is refused naming the parameter; it
never reaches the post's parsing."""
from fresh_interpreter import outcome

PARENT = """
class Parent:
    root = object()
"""


def test_a_post_of_no_control_is_a_type_error_naming_it(tmp_path):
    said = outcome("Moments(None, Parent())", setup="from kestrix.ui.moment import Moments\n" + PARENT, home=tmp_path)
    assert said == "raised TypeError Moments() parameter 'control' must be a control, not None"
