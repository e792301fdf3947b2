"""Quote bubbles and voice transcripts the view's edge cuts: a quote whose
author and quoted lines or whose reply the edge cuts is no message, though
the lines that show are whole; a voice bubble whose transcript the bottom
edge cuts is no voice item, and the transcript's lines no message.  The
messages around them stay."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Voice, render
from scenes.chat import page_height
from scenes.model import AvatarLook, Spacing
from scenes.scoring import perfect_rows, scored_items, scored_truth

SENDER = "王芳 @ 微信"
QUOTED = "这批货下午三点前可以出库吗，仓库那边说还要再等一下"
REPLY = "好的，我跟仓库确认一下"
TRANSCRIPT = "明天早上九点在会议室见"


def _items(shown, rows, engine):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=engine)
    return scored_items(meta["items"], meta["mode"])


def _line(whole, text):
    return next(b.rect for b in whole.text_boxes if b.text == text)


def _quote_scene(scale, edge, side):
    """A quote bubble between two messages, seen with the view's top edge
    through its quoted text (its reply whole) or its bottom edge through the
    reply's line (its quote block whole)."""
    quote = Quote(side, REPLY, quoted_author="李雷", quoted_text=QUOTED, sender=SENDER if side == "left" else None)
    entries = (Text("left", "价格没问题，明天下单", sender=SENDER), quote, Text("right", "收到"))
    if edge == "bottom":
        entries = entries[:2]
    else:
        entries = entries[1:]
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale)
    whole = render(base)
    if edge == "bottom":
        reply = _line(whole, REPLY)
        return render(replace(base, height=(reply[1] + reply[3]) // 2, scroll=0))
    quoted = _line(whole, next(b.text for b in whole.text_boxes if b.text and b.text in QUOTED))
    top = (quoted[1] + quoted[3]) // 2
    return render(replace(base, height=page_height(base) - top, scroll=top))


# (scale, edge that cuts the quote, side of the quote)
CUT_QUOTES = [(1.0, "top", "left"), (2.0, "top", "right"), (1.5, "bottom", "left"), (2.5, "bottom", "left")]


@pytest.mark.parametrize("scale, edge, side", CUT_QUOTES)
def test_a_quote_the_edge_cuts_is_no_message(scale, edge, side, scene_ocr, ocr_engine):
    shown = _quote_scene(scale, edge, side)
    truth = scored_truth(shown.truth)
    assert not any(REPLY in t.text for t in truth)
    expected = sorted(t.text for t in truth if t.kind == "message")
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert not any(REPLY in it.text or "李雷" in it.text for it in items)
        assert sorted(it.text.strip() for it in items if it.kind == "message") == expected


def _transcript_scene(scale, cut_share, avatar_look=AvatarLook()):
    """A voice bubble with its transcript, the view's bottom edge through the
    transcript's bubble `cut_share` of the way down from its first line's top
    (1.0 and more: past its first line, through the completion mark), with
    the message above it and avatars beside each message."""
    entries = (Text("left", "价格没问题，明天下单", sender=None), Voice("left", 12, transcript=TRANSCRIPT))
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True, avatar_look=avatar_look)
    whole = render(base)
    line = _line(whole, TRANSCRIPT)
    bottom = line[1] + round((line[3] - line[1]) * cut_share)
    return render(replace(base, height=bottom, scroll=0))


@pytest.mark.parametrize("scale, cut_share", [(1.0, 1.6), (2.0, 1.4), (1.5, 0.5)])
def test_a_voice_whose_transcript_the_bottom_edge_cuts_is_no_item(scale, cut_share, scene_ocr, ocr_engine):
    shown = _transcript_scene(scale, cut_share)
    truth = scored_truth(shown.truth)
    assert not any(t.kind == "voice" for t in truth)
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert not any(it.kind == "voice" or TRANSCRIPT in it.text for it in items)
        assert [it.text.strip() for it in items if it.kind == "message"] == ["价格没问题，明天下单"]


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_voice_whose_transcript_shows_whole_stays_a_voice(scale, scene_ocr, ocr_engine):
    entries = (Text("left", "价格没问题，明天下单"), Voice("left", 12, transcript=TRANSCRIPT),
               Text("right", "收到"))
    shown = render(ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True))
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        voices = [it for it in _items(shown, rows, ocr_engine) if it.kind == "voice"]
        assert len(voices) == 1 and TRANSCRIPT in voices[0].text


# Avatars taller than a voice bubble: the voice's own avatar stands beside
# the top of its transcript, which starts before that avatar ends (a next
# message starts below it).  And a view whose bottom edge cuts no more than
# the transcript bubble's padding under its completion mark.
LARGE_AVATARS = AvatarLook(size=48, top=4)


# Avatars a little taller than a voice bubble, that end in the short gap
# over its transcript: the gap shows the avatar, the transcript's top does not.
GAP_AVATARS = (AvatarLook(size=40, top=3), AvatarLook(size=42, top=0), AvatarLook(size=44, top=0))


@pytest.mark.parametrize("scale, cut_share, avatar_look", [
    (1.0, 1.6, LARGE_AVATARS), (1.5, 1.3, LARGE_AVATARS), (1.0, "padding", AvatarLook()),
    (2.0, "padding", LARGE_AVATARS), (1.0, 0.5, GAP_AVATARS[0]), (1.5, 0.5, GAP_AVATARS[1]),
    (2.0, 1.6, GAP_AVATARS[2])])
def test_a_voice_beside_a_tall_avatar_or_cut_in_its_padding_is_no_item(scale, cut_share, avatar_look, scene_ocr,
                                                                      ocr_engine):
    if cut_share == "padding":
        entries = (Text("left", "价格没问题，明天下单", sender=None), Voice("left", 12, transcript=TRANSCRIPT))
        base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True, avatar_look=avatar_look)
        whole = render(base)
        voice = next(t for t in whole.truth if t.kind == "voice")
        shown = render(replace(base, height=whole.local_rect(voice)[3] - round(3 * scale), scroll=0))
    else:
        shown = _transcript_scene(scale, cut_share, avatar_look)
    assert not any(t.kind == "voice" for t in scored_truth(shown.truth))
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert not any(it.kind == "voice" or TRANSCRIPT in it.text for it in items), items


@pytest.mark.parametrize("scale, hidden_share", [(1.0, 0.5), (1.5, 1.0), (2.0, 1.0)])
def test_a_transcript_whose_voice_bubble_the_top_edge_cuts_or_hides_is_no_item(scale, hidden_share, scene_ocr,
                                                                              ocr_engine):
    # The view scrolled down through the voice bubble (half of it hidden) or
    # past it (all of it): the transcript under it shows whole.
    entries = (Voice("left", 12, transcript=TRANSCRIPT), Text("right", "收到"), Text("left", "价格没问题，明天下单"))
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True)
    whole = render(base)
    label = _line(whole, '12"')
    voice_top = label[1] - round(10 * scale)
    top = voice_top + round((label[3] + round(10 * scale) - voice_top) * hidden_share)
    shown = render(replace(base, height=page_height(base) - top, scroll=top))
    assert not any(t.kind == "voice" for t in scored_truth(shown.truth))
    expected = sorted(t.text for t in scored_truth(shown.truth) if t.kind == "message")
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert not any(it.kind == "voice" or TRANSCRIPT in it.text for it in items), items
        assert sorted(it.text.strip() for it in items if it.kind == "message") == expected


@pytest.mark.parametrize("scale, avatar_look", [(1.0, GAP_AVATARS[0]), (1.5, GAP_AVATARS[1]), (2.0, GAP_AVATARS[2])])
def test_a_voice_over_a_message_the_bottom_edge_cuts_stays_a_voice(scale, avatar_look, scene_ocr, ocr_engine):
    # The next message of the voice's sender, its own avatar beside it, runs
    # on past the bottom edge: the voice shows whole.
    entries = (Text("left", "价格没问题，明天下单"), Voice("left", 12), Text("left", TRANSCRIPT))
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, avatars=True, avatar_look=avatar_look)
    line = _line(render(base), TRANSCRIPT)
    shown = render(replace(base, height=(line[1] + line[3]) // 2, scroll=0))
    assert [t.kind for t in scored_truth(shown.truth)] == ["message", "voice"]
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert [it.text.strip() for it in items if it.kind == "voice"] == ['语音 12"'], items


@pytest.mark.parametrize("scale, side, next_message", [
    (1.0, "left", False), (1.5, "right", False), (2.0, "left", False), (1.0, "left", True), (2.0, "right", True)])
def test_beside_no_avatars_the_short_gap_tells_a_cut_transcript(scale, side, next_message, scene_ocr, ocr_engine):
    # No avatars: a voice's transcript stands closer under it than the next
    # message of its sender does.  The bottom edge cuts the transcript (no
    # voice shows whole) or that next message (the voice shows whole).
    under = Text(side, TRANSCRIPT) if next_message else None
    voice = Voice(side, 12, transcript=None if next_message else TRANSCRIPT)
    entries = (Text(side, "价格没问题，明天下单"), voice) + ((under,) if under else ())
    base = ChatScene(entries=entries, width=int(560 * scale), scale=scale, spacing=Spacing(run_gap=9))
    line = _line(render(base), TRANSCRIPT)
    shown = render(replace(base, height=(line[1] + line[3]) // 2, scroll=0))
    voices = ['语音 12"'] if next_message else []
    assert [t.text for t in scored_truth(shown.truth) if t.kind == "voice"] == voices
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        items = _items(shown, rows, ocr_engine)
        assert [it.text.strip() for it in items if it.kind == "voice"] == voices, items
        assert not any(TRANSCRIPT in it.text for it in items), items
