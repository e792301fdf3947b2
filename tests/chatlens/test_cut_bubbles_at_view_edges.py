"""Bubbles the view's top or bottom edge cuts: a bubble scrolled so far out
of the view that its line's glyphs are cut is no message, whether the
engine read the cut line or a crop of the bubble did; a bubble whose line
shows whole while its padding is cut stays a message."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Text, render
from scenes.chat import page_height
from scenes.scoring import perfect_rows, scored_items, scored_truth

SENDER = "王芳 @ 微信"
ENTRIES = (Text("left", "这批货下午三点前可以出库吗", sender=SENDER), Text("right", "可以，仓库已经在备货了"),
           Text("left", "那我明天早上去前台取", sender=SENDER))


def _cut_scene(scale, cut_share, edge):
    """The chat seen with its last (edge "bottom") or first (edge "top")
    bubble's line cut by `cut_share` of its ink height (negative: that much
    of its padding cut, the line whole), and that line's text."""
    base = ChatScene(entries=ENTRIES, width=int(560 * scale), scale=scale)
    whole = render(base)
    target = ENTRIES[-1].text if edge == "bottom" else ENTRIES[0].text
    ink = next(b.rect for b in whole.text_boxes if b.text == target)
    cut = round((ink[3] - ink[1]) * cut_share)
    if edge == "bottom":
        return render(replace(base, height=ink[3] - cut, scroll=0)), target
    return render(replace(base, height=page_height(base) - (ink[1] + cut), scroll=ink[1] + cut)), target


def _messages(shown, rows, engine):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=engine)
    return [it for it in scored_items(meta["items"], meta["mode"]) if it.kind == "message"]


# (scale, share of the line's ink height the edge cuts off, edge)
CUT_LINES = [(1.0, 0.3, "bottom"), (2.0, 0.15, "bottom"), (2.5, 0.5, "bottom"), (1.5, 0.4, "top"),
             (2.5, 0.2, "top")]


@pytest.mark.parametrize("scale, cut_share, edge", CUT_LINES)
def test_a_bubble_whose_line_the_edge_cuts_is_no_message(scale, cut_share, edge, scene_ocr, ocr_engine):
    shown, target = _cut_scene(scale, cut_share, edge)
    truth = scored_truth(shown.truth)
    assert target not in [t.text for t in truth]
    expected = [t.text for t in truth if t.kind == "message"]
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        assert [m.text.strip() for m in _messages(shown, rows, ocr_engine)] == expected


@pytest.mark.parametrize("scale, edge", [(1.0, "bottom"), (2.0, "bottom"), (2.0, "top")])
def test_a_bubble_whose_line_shows_whole_stays_a_message(scale, edge, scene_ocr, ocr_engine):
    shown, target = _cut_scene(scale, -0.2, edge)
    assert target in [t.text for t in scored_truth(shown.truth)]
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        assert target in [m.text.strip() for m in _messages(shown, rows, ocr_engine)]


FILE_ENTRIES = (File("left", "员工通讯录.csv", "167.9K", sender=SENDER), Text("right", "收到，我核对一下"),
                File("right", "报价单-第三版.xlsx", "88.2K"))


def _cut_card_scene(scale, edge):
    """The chat seen with its first (edge "top") or last (edge "bottom")
    file card cut by the edge through its padding, its lines whole."""
    base = ChatScene(entries=FILE_ENTRIES, width=int(560 * scale), scale=scale)
    whole = render(base)
    slack = max(1, round(2 * scale))
    if edge == "bottom":
        size = next(b.rect for b in whole.text_boxes if b.text == FILE_ENTRIES[-1].size)
        return render(replace(base, height=size[3] + slack, scroll=0)), FILE_ENTRIES[-1].name
    name = next(b.rect for b in whole.text_boxes if b.text == FILE_ENTRIES[0].name)
    top = name[1] - slack
    return render(replace(base, height=page_height(base) - top, scroll=top)), FILE_ENTRIES[0].name


@pytest.mark.parametrize("scale, edge", [(1.0, "bottom"), (2.0, "bottom"), (1.5, "top")])
def test_a_file_card_the_edge_cuts_is_no_file_message(scale, edge, scene_ocr, ocr_engine):
    shown, name = _cut_card_scene(scale, edge)
    assert not any(name in t.text for t in scored_truth(shown.truth))
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        assert not any(name in m.text for m in _messages(shown, rows, ocr_engine))


# (scale, side of the card, px at 100 % of the card's lower part that show)
CARDS_CUT_OVER_THEIR_SIZE = [(1.0, "left", 45), (1.5, "right", 55), (2.0, "left", 35), (1.0, "right", 55)]


@pytest.mark.parametrize("scale, side, shown_px", CARDS_CUT_OVER_THEIR_SIZE)
def test_a_file_card_whose_name_the_top_edge_cuts_off_is_no_message(scale, side, shown_px, scene_ocr, ocr_engine):
    # The top edge hides the card's name or cuts its glyphs: its size line and
    # the icon's label show whole, small print that no message's line is.
    entries = (File(side, "季度报告_v2.pdf", "1.2MB", sender=SENDER if side == "left" else None),
               Text(side, "收到，我看一下", sender=SENDER if side == "left" else None), Text("right", "好的"))
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True)
    whole = render(base)
    card = whole.local_rect(next(t for t in whole.truth if "file_name" in t.extras))
    top = card[3] - round(shown_px * scale)
    shown = render(replace(base, height=page_height(base) - top, scroll=top))
    expected = [t.text for t in scored_truth(shown.truth) if t.kind == "message"]
    assert expected == ["收到，我看一下", "好的"]
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        assert [m.text.strip() for m in _messages(shown, rows, ocr_engine)] == expected
