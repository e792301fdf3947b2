"""Received voice bubbles the page OCR misread: the icon read as a bracket
before the seconds with their mark lost (") 35", ")53"), the icon read as a
bracket after them ("9 (", "=9 ("), or the seconds alone with the icon
unread ("59"): under the sender's nickname each is that sender's voice.  A
reply of digits in its own small bubble stays a message."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, Voice, render
from scenes.scoring import perfect_rows

MEMBERS = ("何琳 @ 微信", "139****6695 @ 某某新材料科技有限公司", "Kevin Zhang @ 星河科技有限公司")


def received(shown, rows):
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    return [(it.kind, (it.extras.get("sender") or "").replace(" ", "")) for it in meta["items"]
            if it.side == "left" and it.kind != "sender"]


def misread(rows, readings):
    """The rows with each voice's seconds read as `readings` says."""
    return [[q, readings.get(text, text), s] for q, text, s in rows]


@pytest.mark.parametrize("readings", [
    {'35"': ") 35", '9"': ")9", '53"': "»53"},
    {'35"': "35 (", '9"': "=9 (", '53"': '53" （'},
    {'35"': "35", '9"': "9", '53"': "53"},
    {'35"': '●) 35"', '9"': "=9 (=", '53"': '"53 (o'},
])
@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_misread_voice_bubbles_keep_their_senders(readings, scale):
    entries = (Time("10:15"),) + tuple(Voice("left", s, sender=m) for s, m in zip((35, 9, 53), MEMBERS))
    shown = render(ChatScene(key="voice_misreads", entries=entries, avatars=True, scale=scale))
    rows = misread(perfect_rows(shown), readings)
    assert received(shown, rows) == [("voice", m.replace(" ", "")) for m in MEMBERS]


@pytest.mark.parametrize("reply", ["2", "59"])
def test_digit_reply_in_its_own_bubble_stays_a_message(reply):
    entries = (Time("10:15"), Text("left", reply, sender=MEMBERS[0]), Text("left", "收到", sender=MEMBERS[1]))
    shown = render(ChatScene(key="digit_reply", entries=entries, avatars=True))
    assert received(shown, perfect_rows(shown)) == [("message", MEMBERS[0].replace(" ", "")),
                                                    ("message", MEMBERS[1].replace(" ", ""))]


@pytest.mark.parametrize("seconds", [33, 4])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_voice_bubble_whose_line_went_unread_is_read_whole(seconds, scale):
    entries = (Time("10:15"), Voice("left", seconds, sender=MEMBERS[2]), Text("left", "收到", sender=MEMBERS[0]))
    shown = render(ChatScene(key="voice_unread", entries=entries, avatars=True, scale=scale))
    rows = [r for r in perfect_rows(shown) if r[1] != f'{seconds}"']
    assert received(shown, rows) == [("voice", MEMBERS[2].replace(" ", "")), ("message", MEMBERS[0].replace(" ", ""))]
