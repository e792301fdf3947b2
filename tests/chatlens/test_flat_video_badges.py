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
    ((250, 410, 258, 428), True),    # below, overlapping by exactly the least overlap (8 px)
    ((251, 410, 258, 428), False),   # below, overlapping by 7 px
    ((250, 436, 290, 452), True),    # its top 36 px under the picture's bottom
    ((250, 437, 290, 453), False),   # 37 px under it
])
@pytest.mark.parametrize("side", ["center", "left", "right", ""])
def test_badges_merge_by_geometry_whatever_their_side(badge_rect, merges, side):
    badge = item("0:15", badge_rect, kind="time", side=side, class_name="Vodizu::ChatItemView")
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge])
    assert [it.kind for it in out] == (["video"] if merges else ["image", "time"])

