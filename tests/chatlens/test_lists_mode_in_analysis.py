"""The mode an analysis guesses from its measured look: chats that show no
green, no second column and no time stamp the Part's pattern knows are still
message lists when lines lie on bubbles or rows stand centred on the
background; guess_mode called on its own keeps its own answer."""
import dataclasses

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Notice, SessionListScene, SessionRow, Text, Time, render
from scenes.scoring import perfect_rows
from scenes.style import RECEIVED_STYLE, Palette

# a near-white received fill on a light background: within one colour
# tolerance of each other
NEAR_WHITE = Palette(background=(243, 242, 243), received=dataclasses.replace(RECEIVED_STYLE, fill=(250, 250, 250)))

WIDE_CHATS = {
    "short received replies, near-white": ChatScene(tuple(Text("left", t) for t in ("好", "收", "A", "对")),
                                                    width=900, palette=NEAR_WHITE),
    "own replies only, blue": ChatScene(tuple(Text("right", t) for t in ("好", "收到", "1")), width=900,
                                        theme="wecom"),
    "a time and a notice only": ChatScene((Time("2020年10月10日 16:45"), Notice("139****3428 修改群名为“项目群”")),
                                          width=900),
}


@pytest.mark.parametrize("name", WIDE_CHATS)
def test_a_wide_chat_without_the_parts_cues_is_a_message_list(name):
    scene = render(WIDE_CHATS[name])
    rows = perfect_rows(scene)
    w, h = scene.image.size
    assert w > h  # the shape alone would say "session"
    _text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    assert meta["mode"] == "message"
    assert any(it.kind in ("message", "time", "system") for it in meta["items"])


def test_guess_mode_on_its_own_keeps_the_shape_rule():
    scene = render(WIDE_CHATS["a time and a notice only"])
    boxes = cl.parse_rapidocr_result((perfect_rows(scene), 0.0))
    w, h = scene.image.size
    assert cl.guess_mode(boxes, w, h) == "session"


def test_a_session_list_stays_a_session_list():
    scene = render(SessionListScene(tuple(SessionRow(t) for t in ("王芳", "项目群", "李雷", "文件传输助手"))))
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin)
    assert meta["mode"] == "session"
