"""Helpers of the Moments tests."""

from kestrix.sim import scenes


class MainWindow:
    """What the host hands MomentsWnd: an object with a `root`."""

    def __init__(self):
        self.root = object()


def friends(count, **fields):
    """`count` posts of senders 友0, 友1, ... with texts 内容0, 内容1, ..."""
    return [scenes.Post(f"友{i}", f"内容{i}", **fields) for i in range(count)]
