"""Bubbles drawn close to their sender's avatar tile: a voice bubble whose
tail touches the tile is still told by its wave (the walk across the
bubble stops at the tile), short replies whose tiles a JPEG copy rings
with near-background pixels are found one by one and read by crop OCR
where the page rows miss them, and a reply of one thin glyph under a
quote bubble stays a message of its own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Voice, render
from scenes.fonts import NOTO_FAMILY
from scenes.model import AvatarLook, BubbleShape, Spacing
from scenes.scoring import normalise_text, perfect_rows

# The tile stands 5 px (at 100 %) left of the bubble's body and the tail is
# 7 px wide: the tail's tip touches the tile.
TOUCHING = AvatarLook(size=26, margin=7, gap=5, picture=True, seed=177)
WIDE_TAIL = BubbleShape(BODY_LINE_HEIGHT=25, BUBBLE_PAD_X=9, BUBBLE_PAD_Y=11, BUBBLE_RADIUS=6, TAIL_TOP=9, TAIL_WIDTH=7,
                        TAIL_HEIGHT=12)


def analyse(shown, rows):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    return meta["items"]


def found(items, *kinds):
    return [(it.kind, it.side, normalise_text(it.name)) for it in items if it.kind in kinds]


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_voice_bubbles_whose_tails_touch_the_tile_stay_voices(scale):
    # Had the walk run on over the tile, the bubbles would read as bare
    # numbers, and a quote bubble under them would be taken for a transcript.
    entries = (Voice("left", 41), Voice("left", 4), Quote("left", "行", "Amy王小美", "周五之前能给个初稿吗"),
               Text("right", "在吗？明天上午的会议改到十点了"))
    shown = render(ChatScene(key="voice_tails", entries=entries, avatars=True, avatar_look=TOUCHING,
                             shape=WIDE_TAIL, scale=scale, width=round(760 * scale)))
    got = found(analyse(shown, perfect_rows(shown)), "voice", "message")
    assert [kind for kind, _side, _name in got] == ["voice", "voice", "message", "message"]
    assert got[:2] == [("voice", "left", normalise_text('语音 41" √转换完成')),
                       ("voice", "left", normalise_text('语音 4" √转换完成'))]


# (display scale, the short reply the page rows miss)
MISSED = {"a digit at 100 %": (1.0, "2"), "a glyph at 125 %": (1.25, "好")}


@pytest.mark.parametrize("scale, missed", MISSED.values(), ids=MISSED.keys())
def test_short_replies_beside_ringed_tiles_are_found_one_by_one(scale, missed):
    # The JPEG copy's rings around the tiles, near the background, join the
    # column's bubbles into one block; off the tiles' columns each bubble is
    # a block of its own, and the crop reads the reply the rows lack.
    look = AvatarLook(size=46, gap=4, picture=True, seed=128)
    texts = ("可以，仓库已经在备货了", "收到", missed, "OK", "明天见")
    shown = render(ChatScene(key="ringed_tiles", entries=tuple(Text("left", t) for t in texts), avatars=True,
                             avatar_look=look, shape=BubbleShape(TAIL_WIDTH=7), scale=scale,
                             width=round(912 * scale), jpeg_quality=83, spacing=Spacing(entry_gap=16, run_gap=12)))
    rows = [row for row in perfect_rows(shown) if row[1] != missed]
    got = found(analyse(shown, rows), "message")
    assert got == [("message", "left", normalise_text(t)) for t in texts]


def test_a_thin_glyph_under_a_quote_bubble_is_a_message_of_its_own():
    # The glyph's item shares too few columns with the quote bubble's for
    # the band of background between them to be looked for in them alone.
    quoted = ("OK 那就按这个版本提交。PPT 第3页的数据需要更新。首付款30%在签约后七个工作日内支付，"
              "我要核对一下第三季度华东区的数据，客户那边确认了，按原计划走。")
    entries = (Text("right", "麻烦帮我看一下这个报价"), Quote("left", "对", "陈晨", quoted), Text("left", "I"),
               Text("right", "[微笑]"))
    look = AvatarLook(size=31, margin=20, gap=5, colours=((177, 121, 127), (124, 181, 124)), seed=537)
    shown = render(ChatScene(key="thin_glyph", entries=entries, avatars=True, avatar_look=look, scale=1.75,
                             width=1200, font=NOTO_FAMILY, jpeg_quality=80))
    left = [it for it in analyse(shown, perfect_rows(shown)) if it.kind == "message" and it.side == "left"]
    assert len(left) == 2 and normalise_text(left[1].name) == normalise_text("I")
