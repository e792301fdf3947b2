"""A voice message's transcript is told by the pixels where its text does not
tell it: the completion mark's small pale print, which the engine may miss,
still shows as a line of ink under the transcript's text in its bubble; and
a number on a text bubble without the sound wave beside it is a reply of its
own, no voice's duration to glue to the message under it."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Voice, render
from scenes.scoring import perfect_rows

TRANSCRIPT = "老板说先别动，等通知"
MARK = "转换完成"


def _bare(text):
    return "".join(text.split())


def _analysed(shown, rows):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    return meta["items"]


@pytest.mark.parametrize("side, scale, jpeg_quality", [
    ("left", 1.0, None), ("right", 1.0, None), ("right", 1.0, 80), ("left", 1.5, None), ("right", 1.5, None),
    ("left", 2.0, 85), ("right", 2.0, 85)])
def test_a_transcript_whose_mark_went_unread_stays_with_its_voice(side, scale, jpeg_quality):
    shown = render(ChatScene(width=800, scale=scale, key="unread-mark", jpeg_quality=jpeg_quality,
                             entries=(Text("left", "好的"), Voice(side, 2, transcript=TRANSCRIPT),
                                      Text("right", "收到了"))))
    rows = [r for r in perfect_rows(shown) if MARK not in r[1]]   # the mark's print left unread
    items = _analysed(shown, rows)
    voices = [_bare(it.name) for it in items if it.kind == "voice"]
    assert len(voices) == 1 and TRANSCRIPT in voices[0]
    assert not [it for it in items if it.kind == "message" and TRANSCRIPT in _bare(it.name)]


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_plain_text_under_its_voice_is_no_transcript(scale):
    shown = render(ChatScene(width=800, scale=scale, key="voice-then-text",
                             entries=(Voice("left", 7), Text("left", TRANSCRIPT))))
    items = _analysed(shown, perfect_rows(shown))
    assert [_bare(it.name) for it in items if it.kind == "message"] == [TRANSCRIPT]


@pytest.mark.parametrize("rows_from", ["perfect", "engine"])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_number_without_the_sound_wave_is_a_reply_of_its_own(rows_from, scale, scene_ocr):
    shown = render(ChatScene(width=800, scale=scale, key="number-over-text",
                             entries=(Text("right", "几点到"), Text("left", "2"), Text("left", "这个问题我来跟进"))))
    rows = perfect_rows(shown) if rows_from == "perfect" else scene_ocr(shown)[0]
    messages = [_bare(it.name) for it in _analysed(shown, rows) if it.kind == "message" and it.side == "left"]
    assert messages == ["2", "这个问题我来跟进"]

