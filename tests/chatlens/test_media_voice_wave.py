"""Voice bubbles told by their sound-wave icon: a duration line beside the
wave is a voice message whatever form OCR gives its seconds mark (or none),
and takes its bubble's rect; a bare number in a bubble without the wave is
a reply; two voice bubbles in a row stay two; a voice bubble cut by the
view's edge is no item."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, Voice, render
from scenes.fonts import NOTO_FAMILY
from scenes.scoring import perfect_rows


def analyse(shown, rows=None):
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown) if rows is None else rows,
                                       mode="message", origin=shown.origin)
    return meta["items"]


def kinds_and_names(items, *kinds):
    return [(it.kind, it.side, " ".join(it.name.split())) for it in items if it.kind in kinds]


def iou(a, b):
    return cl._rect_iou_t(a, b)


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_one_digit_reply_is_a_message_and_a_voice_below_it_a_voice(scale):
    # Beside an avatar the digit's rect is widened past its small bubble; the
    # pixels show no wave in that bubble, so "1" and "2" stay replies.
    entries = (Time("13:52"), Text("left", "样品今天能寄出吗"), Text("left", "1"), Text("right", "2"),
               Text("left", "对"), Voice("left", 9))
    shown = render(ChatScene(key="digit_replies", entries=entries, avatars=True, scale=scale, font=NOTO_FAMILY,
                             width=900))
    got = kinds_and_names(analyse(shown), "message", "voice")
    assert got == [("message", "left", "样品今天能寄出吗"), ("message", "left", "1"), ("message", "right", "2"),
                   ("message", "left", "对"), ("voice", "left", '语音 9" √转换完成')]


@pytest.mark.parametrize("scale, side", [(1.0, "left"), (1.75, "right"), (1.25, "right")])
def test_voice_bubbles_in_a_row_stay_apart_and_take_their_bubbles(scale, side):
    # The duration sits well inside a voice bubble (the wave and the padding
    # around it): the item still lies in its column, and two durations one
    # below the other are two messages, not one.
    sender = "135****7594 @ 微信" if side == "left" else None
    entries = (Time("00:43"), Voice(side, 56, sender=sender), Voice(side, 59, sender=sender),
               Voice(side, 4, sender=sender, transcript="收到，我会准时到"))
    shown = render(ChatScene(key="voices_in_a_row", entries=entries, avatars=True, scale=scale, width=760))
    items = [it for it in analyse(shown) if it.kind == "voice"]
    truth = shown.of_kind("voice")
    assert [" ".join(it.name.split()) for it in items] == [
        '语音 56" √转换完成', '语音 59" √转换完成', '语音 4" 收到，我会准时到 √转换完成']
    for it, t in zip(items, truth):
        assert iou(it.rect, t.rect) > 0.8 and it.side == side


# The engine's readings of a duration line: the mark as two single quotes or
# a curly quote, lost, or the wave read as glyphs before or after it.
READINGS = ['56"', "56", "56''", "56”", ')56"', '·)56"', '*) 56', ")}56", '“56 (', '56" (t', '56" (*', '56" (t=',
            '56" (= ']


@pytest.mark.parametrize("reading", READINGS)
def test_the_wave_makes_any_reading_of_a_duration_a_voice(reading):
    entries = (Time("10:05"), Voice("left", 56), Voice("right", 56), Text("left", "56"))
    shown = render(ChatScene(key="duration_readings", entries=entries, avatars=True, width=700))
    rows = [[quad, reading if text == '56"' else text, score] for quad, text, score in perfect_rows(shown)]
    got = kinds_and_names(analyse(shown, rows), "message", "voice")
    # The bare "56" in a text bubble keeps its text: no wave beside it.
    assert got == [("voice", "left", '语音 56" √转换完成'), ("voice", "right", '语音 56" √转换完成'),
                   ("message", "left", "56")]


@pytest.mark.parametrize("cut", [True, False])
def test_a_voice_bubble_cut_by_the_bottom_edge_is_no_item(cut):
    entries = (Time("10:05"), Text("left", "在吗"), Voice("left", 17))
    whole = render(ChatScene(key="voice_at_edge", entries=entries, avatars=True))
    voice = whole.of_kind("voice")[0]
    height = voice.rect[3] - 12 if cut else voice.rect[3] + 20
    shown = render(ChatScene(key="voice_at_edge", entries=entries, avatars=True, height=height, scroll=0))
    got = kinds_and_names(analyse(shown), "voice")
    assert got == ([] if cut else [("voice", "left", '语音 17" √转换完成')])
    assert len(shown.of_kind("voice")) == (0 if cut else 1)


@pytest.mark.parametrize("mark", ["√", "V", "/"])
def test_the_completion_mark_read_as_a_slash_is_no_transcript_text(mark):
    name = cl._format_voice_message_name(f'49" 出库单请发我邮箱 {mark}转换完成')
    assert " ".join(name.split()) == '语音 49" 出库单请发我邮箱 √转换完成'


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_wide_voice_bubble_takes_its_whole_fill(scale):
    # The label sits at the wave's end of a long bubble: the rect reaches
    # the bubble's far edge, not only the glyphs.
    entries = (Time("10:05"), Voice("left", 60), Voice("right", 58), Text("left", "收到了"))
    shown = render(ChatScene(key="wide_voice", entries=entries, avatars=True, width=900, scale=scale,
                             jpeg_quality=85))
    voices = [it for it in analyse(shown) if it.kind == "voice"]
    truth = shown.of_kind("voice")
    assert len(voices) == len(truth) == 2
    for it, t in zip(voices, truth):
        assert iou(it.rect, t.rect) > 0.9, (it.rect, t.rect)


@pytest.mark.parametrize("scale, side", [(1.0, "right"), (1.25, "left"), (2.0, "right")])
def test_two_stacked_voices_stay_two(scale, side):
    # Two voice messages in a row whose names read alike ("语音 48"",
    # "语音 32"") are no two readings of one message.
    entries = (Time("12:33"), Text(side, "明白，我跟仓库说一下"), Voice(side, 48), Voice(side, 32),
               Text("left", "发票已经开好了，稍后快递给你"))
    shown = render(ChatScene(key="stacked_voices", entries=entries, avatars=True, width=820, scale=scale,
                             jpeg_quality=88))
    got = kinds_and_names(analyse(shown), "voice")
    assert got == [("voice", side, '语音 48" √转换完成'), ("voice", side, '语音 32" √转换完成')]


@pytest.mark.parametrize("scale", [1.0, 2.0])
@pytest.mark.parametrize("size, margin", [(16, 14), (20, 12), (40, 14)])
def test_a_transcript_beside_small_avatars_stays_one_voice(scale, size, margin):
    # A small avatar stands further from the edge than three quarters of its
    # side: it still gives the column its edge, so the transcript's bubble
    # keeps its column, and the transcript, once joined to its voice, is not
    # found missing and added again.
    from scenes.model import AvatarLook
    sender = "张三-Sales @ 远景科技"
    entries = (Time("10:05"), Voice("left", 34, sender=sender, transcript="这个地址对吗"),
               Text("left", "好的收到", sender=sender), Text("right", "嗯"))
    shown = render(ChatScene(key="small_avatars", entries=entries, avatars=True, scale=scale, width=700,
                             avatar_look=AvatarLook(size=size, margin=margin)))
    items = analyse(shown)
    assert [" ".join(it.name.split()) for it in items if it.kind == "voice"] == ['语音 34" 这个地址对吗 √转换完成']
    assert not [it for it in items if it.kind == "message" and "地址" in it.name]


@pytest.mark.parametrize("quality", [85, 90, 95])
@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_a_voice_on_a_fill_near_the_background_in_a_jpeg_copy_is_a_voice(quality, scale):
    # A near-white fill (250) a few levels above a light background (243):
    # a JPEG copy's noise spreads the fill's pixels between the wave and the
    # label towards the background's shade, and the voice must stay a voice,
    # not a message '46"'.
    from dataclasses import replace

    from scenes.style import DEFAULT_PALETTE, RECEIVED_STYLE
    palette = replace(DEFAULT_PALETTE, background=(243, 243, 243),
                      received=replace(RECEIVED_STYLE, fill=(250, 250, 250)))
    entries = (Time("10:05"), Text("left", "明天几点出发"), Voice("left", 46), Text("right", "九点吧"))
    shown = render(ChatScene(key="near_background_voice", entries=entries, avatars=True, width=830,
                             scale=scale, palette=palette, jpeg_quality=quality))
    got = analyse(shown)
    assert kinds_and_names(got, "voice") == [("voice", "left", '语音 46" √转换完成')]
    assert not [it for it in got if it.kind == "message" and "46" in it.name]
