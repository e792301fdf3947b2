"""Nickname rows dressed in note marks or hearts ("♪Jack王♪", "李强（仓库）♪",
"李♡强"): the page engine's glyphs lack the mark, so it reads the row
without it.  The row's ink still shows the mark (a note's head low on its
left and its stem and flag leaning right; a heart's two lobes, hollow
middle and low point); the row read again with those glyphs painted over
gives the page's text back, so they were read as nothing, and each mark
goes back where the row read up to it ends.  A row whose ink shows no such
glyph, or whose glyph of such a shape the engine reads ("d", "J", "V",
"W"), keeps its reading."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.fonts import ZENHEI_FAMILY
from scenes.scoring import perfect_rows

MARKS = ("♪", "♡")


def unspaced(text: str) -> str:
    return "".join(text.split())


def chat(member: str, scale: float, face: str):
    entries = (Time("09:30"), Text("left", "合同的盖章版已经寄出", sender=member), Text("right", "收到，谢谢"),
               Text("left", "质检报告明天出来", sender="刘洋 @ 微信"))
    return render(ChatScene(key="note_rows", entries=entries, avatars=True, scale=scale, font=face,
                            width=round(640 * scale)))


def senders_of(shown, rows, tree):
    if tree == "flat":
        _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                             image_obj=shown.image)
    else:
        _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    return [unspaced(it.extras.get("sender", "")) for it in meta["items"] if it.kind == "message" and it.side == "left"]


def without_marks(rows):
    """The rows as the page engine reads them: no marks."""
    for mark in MARKS:
        rows = [[corners, text.replace(mark, "").strip(), score] for corners, text, score in rows]
    return rows


# (nickname, scale, face)
MARKED = [
    ("♪Jack王♪", 1.0, "WenQuanYi Micro Hei"),
    ("李强（仓库）♪", 1.5, "Noto Sans CJK SC"),
    ("♪郑浩", 2.0, ZENHEI_FAMILY),
    ("小雨♪晴天", 1.25, "WenQuanYi Micro Hei"),
    ("李♡强", 1.0, "WenQuanYi Micro Hei"),
    ("♡Amy陈♡", 1.5, "Noto Sans CJK SC"),
]


@pytest.mark.parametrize("member, scale, face", MARKED)
@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_a_note_mark_the_engine_read_as_nothing_is_put_back(member, scale, face, tree):
    shown = chat(member, scale, face)
    got = senders_of(shown, without_marks(perfect_rows(shown)), tree)
    assert got == [unspaced(member), "刘洋@微信"]


@pytest.mark.parametrize("member, scale, face", [
    ("Jack王", 1.0, "WenQuanYi Micro Hei"), ("David陈", 1.5, "Noto Sans CJK SC"), ("JJ林", 1.25, ZENHEI_FAMILY),
    ("WAVE吴", 1.0, "WenQuanYi Micro Hei"), ("Vivian", 2.0, ZENHEI_FAMILY)])
@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_a_row_without_note_marks_keeps_its_reading(member, scale, face, tree):
    shown = chat(member, scale, face)
    assert senders_of(shown, perfect_rows(shown), tree) == [member, "刘洋@微信"]
