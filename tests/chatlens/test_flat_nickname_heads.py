"""Nickname rows whose head the page OCR lost ("****5489@微信" for
"177****5489 @ 微信", "om Li @ …" for "Tom Li @ …"): the flat tree sees the
lost glyphs' ink between the nickname column and the row's box, reads the
row once more from the column, and names the sender whole."""
import unicodedata

import numpy as np
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

STEADY = "赵磊 @ 微信"


def plain(text):
    return "".join(unicodedata.normalize("NFKC", text or "").split())


def glyph_runs(rgb, x1, y1, x2, y2):
    """Column runs of ink in the row's band, left to right: one per glyph of
    the row's head (its digits and letters stand apart)."""
    band = rgb[int(y1):int(y2), int(x1):int(x2)].astype(int)
    background = np.median(band.reshape(-1, 3), axis=0)
    ink = (np.abs(band - background).max(axis=2) > 40).any(axis=0)
    runs, start = [], None
    for x, on in enumerate(ink):
        if on and start is None:
            start = x
        elif not on and start is not None:
            runs.append((int(x1) + start, int(x1) + x))
            start = None
    return runs


def rows_with_cut_head(shown, member, lost_glyphs, lost_chars):
    """The scene's rows, the member's nickname row without its first glyphs."""
    rgb, rows = shown.rgb(), []
    for quad, text, score in perfect_rows(shown):
        if text == member:
            (x1, y1), (x2, y2) = quad[0], quad[2]
            cut = glyph_runs(rgb, x1, y1, x2, y2)[lost_glyphs - 1][1] + 1
            quad = [[cut, y1], [x2, y1], [x2, y2], [cut, y2]]
            text = text[lost_chars:]
        rows.append([quad, text, score])
    return rows


def flat_senders(shown, rows):
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    return [plain(it.extras.get("sender")) for it in meta["items"] if it.side == "left" and it.kind != "sender"]


def scene(member, scale):
    return ChatScene(key="flat_nickname_heads", scale=scale, avatars=True, entries=(
        Time("09:12"), Text("left", "样品今天能寄出吗", sender=STEADY),
        Text("left", "明天上午的会议改到十点了", sender=member), Text("left", "收到", sender=STEADY)))


@pytest.mark.parametrize("member, lost_glyphs, lost_chars", [
    ("177****5489 @ 微信", 3, 3),
    ("Tom Li @ 某某新材料科技有限公司", 1, 2),
    ("Linda刘 @ 微信", 1, 1),      # one narrow Latin capital, a third of a glyph wide
])
@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_nickname_row_that_lost_its_head_is_read_whole(member, lost_glyphs, lost_chars, scale):
    shown = render(scene(member, scale))
    assert flat_senders(shown, rows_with_cut_head(shown, member, lost_glyphs, lost_chars)) == [
        plain(STEADY), plain(member), plain(STEADY)]


def test_row_read_again_to_no_more_keeps_its_text():
    """A box that starts right of the column over its own first glyph: the
    reading says nothing before the box's text, which stays."""
    member = "小马（客服） @ 微信"
    shown = render(scene(member, 1.0))
    rows = []
    for quad, text, score in perfect_rows(shown):
        if text == member:
            quad = [[quad[0][0] + 4, quad[0][1]], quad[1], quad[2], [quad[3][0] + 4, quad[3][1]]]
        rows.append([quad, text, score])
    assert flat_senders(shown, rows) == [plain(STEADY), plain(member), plain(STEADY)]


def pseudo_senders(shown, rows):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    return [plain(it.extras.get("sender")) for it in meta["items"] if it.side == "left" and it.kind != "sender"]


@pytest.mark.parametrize("member, lost", [("Leo2023王", 1), ("Jack王 @ 微信", 1), ("小王88", 1)])
@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_a_name_drawn_twice_takes_the_reading_that_lost_no_glyph(member, lost, scale):
    """The engine read one copy of a member's row whole and lost the head of
    another, its box still over the whole ink: the copy that shows the same
    ink takes the fuller reading, in both trees."""
    shown = render(ChatScene(key="twin_nickname_rows", scale=scale, avatars=True, entries=(
        Time("09:12"), Text("left", "样品今天能寄出吗", sender=member),
        Text("left", "明天上午的会议改到十点了", sender=STEADY), Text("left", "收到", sender=member))))
    rows, seen = [], 0
    for quad, text, score in perfect_rows(shown):
        if text == member:
            seen += 1
            if seen == 1:
                text = text[lost:]
        rows.append([quad, text, score])
    expected = [plain(member), plain(STEADY), plain(member)]
    assert pseudo_senders(shown, rows) == expected
    assert flat_senders(shown, rows) == expected
