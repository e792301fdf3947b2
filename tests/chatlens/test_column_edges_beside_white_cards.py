"""The message columns are measured on the bubbles that hug them: an own
file card, drawn white as the received bubbles are, that reaches left of
the view's middle is no received bubble, so the received column's edge
stays at the received bubbles and the nickname row over one of them is
read as its sender, not as a message."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Text, render
from scenes.scoring import perfect_rows

NICK = "星河科技市场部-刘洋（负责华南）"


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_own_white_cards_left_of_the_middle_leave_the_received_column_where_it_is(scale):
    scene = ChatScene(width=round(530 * scale), scale=scale, avatars=True, key="white-cards",
                      entries=(File("right", "项目计划书.txt", "45.3M"), File("right", "项目计划书.mp4", "75.8K"),
                               File("right", "会议纪要_0518.docx", "1.2M"),
                               Text("left", "颜色再深一点会更好", sender=NICK), Text("right", "好的")))
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    messages = [it for it in meta["items"] if it.kind == "message"]
    reply = next(it for it in messages if it.name.strip() == "颜色再深一点会更好")
    assert reply.extras.get("sender", "") == NICK
    assert not any(NICK in it.name for it in messages)
