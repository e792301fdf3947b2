"""A message cut by the view's bottom edge keeps the lines that show whole:
the crop re-read of its bubble does not add the line the edge cuts through."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

HE = "何琳（客服） @ 微信"
LONG = "运输途中破损的我们负责补发，请各组负责人提前安排好人手，仓库的库存盘点明天早上八点开始，我要核对一下第三季度华东区的数据。"
CHAT = dict(width=734, scale=1.25, font="WenQuanYi Micro Hei", avatars=True,
            avatar_look=AvatarLook(size=33, margin=17, gap=9, top=1),
            entries=(Text("left", "老板说先别动，等通知", sender="张伟 @ 微信"), Time("03:43"), Text("left", LONG, sender=HE)))


def _second_line_rows():
    full = render(ChatScene(**CHAT))
    (line,) = [tb.rect for tb in full.text_boxes if tb.text.startswith("排好")]
    return line[1], line[3]


@pytest.mark.parametrize("share", [0.35, 0.7])
def test_the_line_the_bottom_edge_cuts_is_not_read_into_the_message(share):
    top, bottom = _second_line_rows()
    shown = render(ChatScene(height=round(top + share * (bottom - top)), scroll=0, **CHAT))
    whole = [t for t in shown.truth if t.kind == "message"][-1]
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    last = [it for it in meta["items"] if it.kind == "message"][-1]
    assert "".join(last.name.split()) == "".join(whole.text.split())
    assert last.extras.get("sender") == HE
