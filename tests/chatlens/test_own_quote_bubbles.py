"""Quote replies in own bubbles, green or blue: the quote panel is a lighter
tint of the bubble's fill and its grey bar may be lighter than a green fill
in a channel.  The look measures the bubble's fill, not the panel's, even
where a long panel outnumbers the bubble and a JPEG copy rings round the
glyphs; the bubble comes out as one message in the quote-reply form, its
reply under the panel kept in the right column, and a plain message above
it that reads like its reply stays a message of its own."""
from __future__ import annotations

import json
from pathlib import Path

import pytest
import kestrix.chatlens as cl
from scenes import ChatScene, Quote, RenderedScene, Text, render
from scenes.bubbles import quote_name
from scenes.generator import generate_scene
from scenes.model import QUOTED_PICTURE_TEXT
from scenes.scoring import normalise_text, perfect_rows
from scenes.style import BODY_TEXT, RECEIVED_STYLE, BubbleStyle, Palette

# Own bubble looks as the client draws them: the fill, its quote panel (the
# fill mixed with white) and the panel's grey bar.
BLUE = BubbleStyle(fill=(203, 220, 253), text=BODY_TEXT, quote_panel=(237, 243, 254), quote_bar=(189, 189, 189))
GREEN = BubbleStyle(fill=(141, 223, 99), text=BODY_TEXT, quote_panel=(213, 243, 197), quote_bar=(213, 213, 213))
GREEN_LIGHT = BubbleStyle(fill=(162, 234, 111), text=BODY_TEXT, quote_panel=(219, 247, 199),
                          quote_bar=(195, 195, 195))

LONG_QUOTED = ("合同的盖章版已经寄出。评审材料我已经放到共享盘里了。我要核对一下第三季度华东区的数据，"
               "在吗？明天上午的会议改到十点了。")
FILL_TOLERANCE = 4   # levels per channel between the measured and the drawn fill


def _palette(own: BubbleStyle) -> Palette:
    return Palette(background=(233, 233, 232), received=RECEIVED_STYLE, own=own)


def _analyse(shown: RenderedScene, rows=None):
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown) if rows is None else rows,
                                       mode="message", origin=shown.origin)
    return meta["items"]


def _messages(items) -> list[tuple[str, str]]:
    """(side, Name) of each message, the Name without blanks (a wrapped
    line's break reads as one)."""
    return [(it.side, normalise_text(it.name)) for it in items if it.kind == "message"]


def _look(shown: RenderedScene, trace: Path) -> dict:
    _analyse(shown)
    looks = [json.loads(line)["look"] for line in trace.read_text(encoding="utf-8").splitlines()
             if json.loads(line)["step"] == "look"]
    return looks[-1]


# Drawn scenes whose only own bubble is a quote reply: its panel, a lighter
# tint of the blue fill, outnumbers the bubble round it, and a JPEG copy
# rings round the reply's glyphs (3040); a quote of several sentences (3109).
OWN_QUOTE_DRAWS = [3040, 3109]


@pytest.mark.parametrize("seed", OWN_QUOTE_DRAWS)
def test_own_fill_is_the_bubble_not_its_quote_panel(seed, tmp_path, monkeypatch):
    trace = tmp_path / "trace.jsonl"
    monkeypatch.setenv("KESTRIX_TRACE", str(trace))
    scene = generate_scene(seed, "wide")
    shown = render(scene)
    own = _look(shown, trace)["own_fill"]
    assert own is not None
    assert max(abs(a - b) for a, b in zip(own, scene.palette.own.fill[::-1])) <= FILL_TOLERANCE
    monkeypatch.delenv("KESTRIX_TRACE")
    wanted = [normalise_text(t.text) for t in shown.truth if t.extras.get("quote") and t.side == "right"]
    got = [name for side, name in _messages(_analyse(shown)) if side == "right" and "引用" in name]
    assert wanted and got == wanted


# (own look, the quote, display scale): a long quote whose Name runs past the
# length at which a bar needs its panel to confirm it; a green bubble whose
# bar is lighter than the panel's blue channel; a picture quoted in a green
# bubble, its reply under a narrow panel.
OWN_QUOTES = [
    (BLUE, Quote("right", "今天的物流单号发群里了", quoted_author="Kevin Zhang", quoted_text=LONG_QUOTED), 2.0),
    (GREEN, Quote("right", "客户那边确认了，按原计划走", quoted_author="老K",
                  quoted_text="那我明天早上去前台取。这周的周报记得提交，下周一开始执行新的报销流程"), 2.0),
    (GREEN_LIGHT, Quote("right", "收到", quoted_author="司马光明（市场部）", quoted_text=QUOTED_PICTURE_TEXT,
                        quoted_picture=True, picture_seed=4), 1.75),
]


@pytest.mark.parametrize("own, quote, scale", OWN_QUOTES)
def test_own_quote_bubble_is_one_message_in_quote_form(own, quote, scale):
    scene = ChatScene(entries=(Text("left", "这批货下午三点前可以出库吗"), quote, Text("left", "好的")),
                      width=round(640 * scale), scale=scale, avatars=True, palette=_palette(own))
    messages = _messages(_analyse(render(scene)))
    wanted = normalise_text(quote_name(quote.reply, quote.quoted_author, quote.quoted_text))
    assert [name for side, name in messages if side == "right"] == [wanted]
    assert ("left", "好的") in messages


def test_plain_reply_above_an_own_picture_quote_with_the_same_words_stays_apart():
    quote = Quote("right", "对的", quoted_author="阿花Flower", quoted_text=QUOTED_PICTURE_TEXT,
                  quoted_picture=True, picture_seed=7)
    scene = ChatScene(entries=(Text("right", "那我明天早上去前台取"), Text("right", "对的"), quote),
                      avatars=True, palette=_palette(GREEN_LIGHT))
    messages = _messages(_analyse(render(scene)))
    assert messages == [("right", "那我明天早上去前台取"), ("right", "对的"),
                        ("right", normalise_text(quote_name("对的", "阿花Flower", QUOTED_PICTURE_TEXT)))]


def test_own_quote_bubbles_read_by_the_engine(scene_ocr):
    """The same bubbles from the real engine's rows keep the quote form."""
    for own, quote, scale in OWN_QUOTES[1:]:
        scene = ChatScene(entries=(Text("left", "这批货下午三点前可以出库吗"), quote),
                          width=round(640 * scale), scale=scale, avatars=True, palette=_palette(own),
                          key=f"own-quote-{len(quote.reply)}-{scale}")
        shown = render(scene)
        rows, _elapsed = scene_ocr(shown)
        right = [it for it in _analyse(shown, rows) if it.kind == "message" and it.side == "right"]
        assert len(right) == 1
        assert " 引用 " in right[0].name and quote.reply.replace("，", "") in right[0].name.replace("，", "")


# (side, quoted text, display scale): a quoted text that is itself a common
# short reply stays the quoted text under its author line, read neither as
# a message of its own nor as a quoted picture.
SHORT_QUOTED = [
    ("right", "嗯", 1.5),
    ("right", "ok", 2.0),
    ("right", "好的", 2.0),
    ("left", "对", 1.5),
]


@pytest.mark.parametrize("side, quoted, scale", SHORT_QUOTED)
def test_short_quoted_text_stays_the_quote(side, quoted, scale):
    quote = Quote(side, "收到，我马上处理", quoted_author="张伟", quoted_text=quoted)
    scene = ChatScene(entries=(Text("left", "这批货下午三点前可以出库吗"), quote, Text("left", "好的，我整理一下马上发你")),
                      width=round(640 * scale), scale=scale, avatars=True, palette=_palette(GREEN))
    messages = _messages(_analyse(render(scene)))
    assert messages == [("left", normalise_text("这批货下午三点前可以出库吗")),
                        (side, normalise_text(quote_name(quote.reply, "张伟", quoted))),
                        ("left", normalise_text("好的，我整理一下马上发你"))]
