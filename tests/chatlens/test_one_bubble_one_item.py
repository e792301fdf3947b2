"""One bubble, one item: lines the fill of one bubble runs through make one
item, and lines that a band of the chat background parts make two, however
close the engine's rows stand."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Voice, render
from scenes.look import BubbleShape
from scenes.model import Spacing
from scenes.scoring import perfect_rows

# A theme's tight bubbles: little padding above and below the lines, and the
# short gap within one speaker's run, so that the lines of two bubbles stand
# no further apart than the lines of one.
TIGHT_SHAPE = BubbleShape(BODY_LINE_HEIGHT=23, BUBBLE_PAD_X=11, BUBBLE_PAD_Y=6)
TIGHT_SPACING = Spacing(entry_gap=23, run_gap=7)
# ... and a tight line pitch besides.
TIGHT_PITCH_SHAPE = BubbleShape(BODY_LINE_HEIGHT=19, BUBBLE_PAD_X=12, BUBBLE_PAD_Y=6)
FONT = "WenQuanYi Micro Hei"


def analysed(scene, rows):
    _text, meta = cl.build_pseudo_tree(scene.image, rows, mode="message", origin=scene.origin)
    return [(it.kind, " ".join(it.name.split())) for it in meta["items"] if it.kind in ("message", "voice")]


def rows_of(shown, reader, scene_ocr):
    return perfect_rows(shown) if reader == "perfect" else scene_ocr(shown)[0]


@pytest.mark.parametrize("reader", ["perfect", "engine"])
@pytest.mark.parametrize("scale, theme", [(1.0, "wechat"), (1.0, "wecom"), (1.5, "wecom")])
def test_a_voice_bubble_its_transcript_and_the_next_voice_are_two_voice_messages(reader, scale, theme, scene_ocr):
    shown = render(ChatScene(key="tight_voices", width=490, scale=scale, theme=theme, avatars=True, shape=TIGHT_SHAPE,
                             spacing=TIGHT_SPACING, font=FONT, entries=(
                                 Voice("right", 24, transcript="出库单请发我邮箱"), Voice("right", 27),
                                 Text("right", "可以，仓库已经在备货了"))))
    assert analysed(shown, rows_of(shown, reader, scene_ocr)) == [
        ("voice", '语音 24" 出库单请发我邮箱 √转换完成'), ("voice", '语音 27" √转换完成'),
        ("message", "可以，仓库已经在备货了")]


@pytest.mark.parametrize("scale, side, reader", [
    (1.0, "right", "perfect"), (1.0, "right", "engine"), (1.0, "left", "perfect"), (1.0, "left", "engine"),
    (2.0, "left", "engine"),
])
def test_the_lines_of_a_wide_quote_bubble_make_one_quote_reply(scale, side, reader, scene_ocr):
    # A long quoted text wraps across the middle of the view: its lines in the
    # other column lie in the same bubble, no message of their own.
    sender = None if side == "right" else "孙丽（老板）"
    quoted = "请各组负责人提前安排好人手，我要核对一下第三季度华东区的数据"
    shown = render(ChatScene(key="wide_quote", scale=scale, avatars=True, entries=(
        Quote(side, "好", "孙丽", quoted, sender=sender),)))
    got = analysed(shown, rows_of(shown, reader, scene_ocr))
    assert len(got) == 1, got
    assert got[0][0] == "message" and got[0][1].startswith("好 引用 孙丽 的消息 :")


@pytest.mark.parametrize("reader", ["perfect", "engine"])
@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_a_transcript_read_with_its_duration_is_one_voice_message(reader, scale, scene_ocr):
    shown = render(ChatScene(key="transcript", width=539, scale=scale, avatars=True, shape=TIGHT_PITCH_SHAPE,
                             spacing=Spacing(entry_gap=15, run_gap=11), font=FONT, entries=(Voice("right", 3, transcript="明白，我跟仓库说一下"),
                                      Text("right", "我这边下午也可以帮忙核对数量"))))
    assert analysed(shown, rows_of(shown, reader, scene_ocr)) == [
        ("voice", '语音 3" 明白，我跟仓库说一下 √转换完成'), ("message", "我这边下午也可以帮忙核对数量")]
