"""The flat tree forms videos: every time row there has the side "center",
a duration badge read on a thumbnail too, so the badge is told from a chat
time by where it lies."""
import pytest

import kestrix.chatlens as cl
from chat_items import item

REFER = "Vodizu::ChatBubbleReferItemView"


def picture(rect=(100, 200, 300, 400)):
    return item("图片", rect, kind="image", class_name=REFER, msg_type="image")


@pytest.mark.parametrize("badge_rect, merges", [
    ((250, 380, 290, 396), True),    # on the thumbnail's lower right corner
    ((262, 410, 298, 426), True),    # just below, at its right edge
    ((180, 412, 220, 428), False),   # below its middle: a centred chat time
])
def test_centre_side_badges_merge_by_geometry(badge_rect, merges):
    badge = item("0:15", badge_rect, kind="time", side="center", class_name="Vodizu::ChatItemView")
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge])
    assert [it.kind for it in out] == (["video"] if merges else ["image", "time"])

