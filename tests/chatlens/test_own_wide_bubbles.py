"""An own (right) bubble wide enough to wrap: its short last line ends left of
the middle of the view and must stay the bubble's last line, not become a
received message of its own; received lines at the left edge stay left."""
import pytest

from kestrix import chatlens as cl
from scenes import ChatScene, Text, render

ORIGIN = (30, 50)
OWN_WIDE = "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据谢谢"
RECEIVED_WIDE = "早上好，今天下午三点的评审会我们换到三楼的大会议室，投影仪已经调试好了，大家记得带上电脑"


def bare(text):
    return "".join(text.split())


@pytest.fixture(scope="module", params=[False, True], ids=["plain", "avatars"])
def chat(request):
    entries = (Text("left", RECEIVED_WIDE, sender="Anna @ 微信"), Text("right", "收到"), Text("right", OWN_WIDE),
               Text("left", "好的"))
    return render(ChatScene(entries=entries, origin=ORIGIN, width=700, avatars=request.param,
                            key="own-wide-bubble" + ("-avatars" if request.param else "")))


@pytest.fixture(scope="module")
def meta(chat, scene_ocr):
    _text, meta = cl.build_pseudo_tree(chat.image, scene_ocr.rows(chat), origin=ORIGIN,
                                       ocr_engine=cl._get_crop_ocr_engine())
    return meta


def test_last_line_left_of_the_middle_stays_in_the_own_bubble(chat, scene_ocr, meta):
    boxes = cl.parse_rapidocr_result(scene_ocr.rows(chat))
    last = [b for b in boxes if b.text.strip() and OWN_WIDE.endswith(b.text.strip())][-1]
    assert not OWN_WIDE.startswith(last.text.strip())  # the bubble did wrap
    assert last.cx < chat.width * 0.48                 # and its last line ends left of the middle
    (own,) = [it for it in meta["items"] if it.kind == "message" and bare(it.name) == bare(OWN_WIDE)]
    assert own.side == "right"
    # its rect holds the last line too
    assert own.rect[3] >= last.y2 + ORIGIN[1]


def test_every_message_keeps_its_side(chat, meta):
    shown = [(it.side, bare(it.name)) for it in meta["items"] if it.kind == "message"]
    assert shown == [("left", bare(RECEIVED_WIDE)), ("right", "收到"), ("right", bare(OWN_WIDE)), ("left", "好的")]
