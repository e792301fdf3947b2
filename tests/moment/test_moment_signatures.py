import inspect

import pytest

from kestrix.ui.base import BaseUISubWnd
from kestrix.ui.moment import Moments, MomentsWnd

E = inspect.Parameter.empty


@pytest.mark.parametrize("function, expected", [
    (MomentsWnd.__init__, [("self", E), ("parent", E), ("timeout", 3)]),
    (MomentsWnd.Refresh, [("self", E)]),
    (MomentsWnd.GetMoments, [("self", E), ("next_page", False), ("speed1", 3), ("speed2", 1)]),
    (Moments.__init__, [("self", E), ("control", E), ("parent", E)]),
    (Moments._parse, [("self", E)]),
    (Moments._download_pic, [("self", E), ("msgitem", E), ("dir_path", None)]),
    (Moments.SaveImages, [("self", E), ("save_index", None), ("dir_path", None)]),
    (Moments.Like, [("self", E), ("like", True)]),
    (Moments.Comment, [("self", E), ("text", E)]),
    (Moments.sender_info, [("self", E)]),
])
def test_signatures(function, expected):
    params = inspect.signature(function).parameters.values()
    assert [(p.name, p.default) for p in params] == expected
    assert all(p.kind is inspect.Parameter.POSITIONAL_OR_KEYWORD for p in params)


def test_classes_are_host_windows_of_this_module():
    assert issubclass(MomentsWnd, BaseUISubWnd) and issubclass(Moments, BaseUISubWnd)
    assert MomentsWnd._ui_cls_name == "SnsWnd"
    assert (MomentsWnd.__module__, MomentsWnd.__qualname__) == ("kestrix.ui.moment", "MomentsWnd")
    assert Moments.SaveImages.__qualname__ == "Moments.SaveImages"
