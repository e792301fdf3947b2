"""Time rows and notices in the forms the client draws, at the short gaps it
draws around them: each comes out as one time or notice item with its text,
and no message, voice or picture item lies over it, whatever the notice
says (a red packet taken, the new-messages divider, a recall's link word, a
long notice wrapped to two centred lines), on the background or on the pale
plate some looks draw behind them."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import Notice, Text, Time, render
from scenes.generator import generate_scene
from scenes.scoring import normalise_text, overlap, perfect_rows, scored_items, scored_truth

SENDER = "王芳 @ 微信"
CENTRED_KINDS = ("time", "system")

# (look of the scene of seed, the entries): the wide draw's looks of a group
# chat at 225 % (JPEG), a private chat at 100 %, a group chat at 200 %.
CENTRED_ROWS = [
    (1010, (Time("下午3:05", pad=0), Text("left", "这批货下午三点前可以出库吗", sender=SENDER),
            Notice("你撤回了一条消息", link="重新编辑", pad=0), Text("right", "好的"))),
    (1097, (Text("right", "明天下午三点前发给我"), Notice("王芳领取了你的红包", mark="red_packet", pad=1),
            Time("2026年3月10日 上午9:12", pad=0), Text("left", "收到"))),
    (1080, (Time("昨天 10:15"), Notice("以下为新消息", mark="divider", pad=0),
            Text("left", "会议纪要我已经发到群里了", sender=SENDER),
            Notice("“王芳”邀请“李建国”、“陈小雨”、“欧阳娜娜”、“黄晓明”和“司马光明”加入了群聊，"
                   "群聊参与人还有：张伟、刘洋"),
            Time("星期三 09:30", pad=2), Text("right", "欢迎"))),
]


# The grounds of the centred rows: the background, or a plate this many
# levels darker than it.
GROUNDS = {"on the background": 0, "on a plate": 14}


def _scene(seed, entries, darker=0):
    base = generate_scene(seed, "wide")
    plate = tuple(c - darker for c in base.palette.background) if darker else None
    palette = replace(base.palette, centre_plate=plate)
    return render(replace(base, entries=entries, height=None, scroll=None, palette=palette))


def _read(shown, rows, engine=None):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=engine)
    return scored_items(meta["items"], meta["mode"])


def _assert_centred_rows_read(shown, items):
    truth = scored_truth(shown.truth)
    for row in (t for t in truth if t.kind in CENTRED_KINDS):
        over = [it for it in items if overlap(it.rect, row.rect) > 0.3]
        assert [it.kind for it in over] == [row.kind], (row.text, over)
        assert normalise_text(over[0].text) == normalise_text(row.text)
    for message in (t for t in truth if t.kind == "message"):
        assert any(it.kind == "message" and overlap(it.rect, message.rect) > 0.5 for it in items), message.text


@pytest.mark.parametrize("darker", GROUNDS.values(), ids=GROUNDS.keys())
@pytest.mark.parametrize("seed, entries", CENTRED_ROWS)
def test_centred_rows_from_perfect_rows(seed, entries, darker):
    shown = _scene(seed, entries, darker)
    _assert_centred_rows_read(shown, _read(shown, perfect_rows(shown)))


@pytest.mark.parametrize("darker", GROUNDS.values(), ids=GROUNDS.keys())
@pytest.mark.parametrize("seed, entries", CENTRED_ROWS)
def test_centred_rows_from_the_engine(seed, entries, darker, scene_ocr, ocr_engine):
    shown = _scene(seed, entries, darker)
    rows, _elapsed = scene_ocr(shown)
    items = _read(shown, rows, ocr_engine)
    truth = scored_truth(shown.truth)
    # The engine may misread a glyph of a notice; no other item may stand over it.
    for row in (t for t in truth if t.kind in CENTRED_KINDS):
        over = [it.kind for it in items if overlap(it.rect, row.rect) > 0.3]
        assert over == [row.kind], (row.text, over)
