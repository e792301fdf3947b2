"""Nickname rows as an OCR engine may give them back, told by their pixels:
a row the engine lost whole (no line at all) is read again from its ink
above the message, so that the message does not take the sender above it;
a row whose box reaches down into its bubble is still a nickname row; the
author and text of a quote panel inside a bubble, drawn near the chat
background's shade, name no sender; and a one-glyph reply the engine did
not read under a nickname row is read from its bubble at any scale."""
import dataclasses

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Time, render
from scenes.scoring import normalise_text, perfect_rows
from scenes.style import DEFAULT_PALETTE


def unspaced(text: str) -> str:
    return "".join(text.split())


def received(items):
    return [(unspaced(it.name), unspaced(it.extras.get("sender", ""))) for it in items
            if it.kind == "message" and it.side == "left"]


def chat(key, scale, entries, palette=DEFAULT_PALETTE, jpeg_quality=None):
    scene = ChatScene(key=key, entries=(Time("10:15"), *entries), avatars=True, scale=scale,
                      width=round(640 * scale), palette=palette, jpeg_quality=jpeg_quality)
    return render(scene)


def both_trees(shown, rows):
    _text, pseudo = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    _text, flat = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                        image_obj=shown.image)
    return {"pseudo": pseudo["items"], "flat": flat["items"]}


def without_row(rows, text):
    """The rows less the one an engine lost whole."""
    return [row for row in rows if row[1] != text]


def reaching_down(rows, names, shown):
    """The rows with each nickname row's box reaching down to the row right
    above its bubble, as a tall engine box does."""
    tops = {t.sender: t.rect[1] for t in reversed(shown.truth) if t.kind == "message" and t.sender}
    out = []
    for corners, text, score in rows:
        if text in names:
            bottom = tops[text] - 1
            top = min(y for _x, y in corners)
            corners = [[x, bottom if y > top else y] for x, y in corners]
        out.append([corners, text, score])
    return out


MEMBERS = (("样品今天能寄出吗", "黄晓明"), ("收到", "152****5820"), ("好", "王芳 @ 微信"))
LONG_ROWS = (("运输途中破损的我们负责补发", "Mr.Zhang @ 华远贸易有限公司"), ("收到", "王芳 @ 星河传媒有限公司"))


def members_chat(key, scale, members, palette=DEFAULT_PALETTE, jpeg_quality=None):
    entries = []
    for text, member in members:
        entries += [Text("left", text, sender=member), Text("right", "好的")]
    return chat(key, scale, entries[:-1], palette, jpeg_quality)


def expected(members):
    return [(text, unspaced(member)) for text, member in members]


@pytest.mark.parametrize("scale", [1.0, 2.0])
@pytest.mark.parametrize("lost", ["152****5820", "王芳 @ 微信"])
def test_a_nickname_row_the_engine_lost_whole_is_read_again(scale, lost):
    shown = members_chat("lost_row", scale, MEMBERS)
    rows = without_row(perfect_rows(shown), lost)
    for tree, items in both_trees(shown, rows).items():
        assert received(items) == expected(MEMBERS), tree


# A light face's thin Latin strokes hold few glyph cores, and an underscore
# stands apart under the baseline.
@pytest.mark.parametrize("scale, avatars", [(1.0, False), (1.0, True), (1.25, True)])
@pytest.mark.parametrize("lost", ["Jessica_Li", "Tom_Wang @ 微信"])
def test_a_latin_nickname_row_lost_whole_in_a_light_face_is_read_again(scale, avatars, lost):
    members = (("样品今天能寄出吗", "黄晓明"), ("行", lost), ("好", "王芳 @ 微信"))
    entries = []
    for text, member in members:
        entries += [Text("left", text, sender=member), Text("right", "好的")]
    scene = ChatScene(key="lost_latin_row", entries=(Time("10:15"), *entries[:-1]), avatars=avatars, scale=scale,
                      width=round(640 * scale), font="WenQuanYi Zen Hei")
    shown = render(scene)
    rows = without_row(perfect_rows(shown), lost)
    for tree, items in both_trees(shown, rows).items():
        assert received(items) == expected(members), tree


# A lossy copy rings round each avatar tile's edge, on the rows of the
# nickname row beside it and of the bubble's top under it.
@pytest.mark.parametrize("scale, quality", [(1.0, 85), (1.0, 90), (1.25, 80)])
@pytest.mark.parametrize("lost", ["黄晓明", "王芳 @ 微信"])
def test_a_nickname_row_lost_whole_beside_an_avatar_in_a_lossy_copy_is_read_again(scale, quality, lost):
    shown = members_chat("lost_row_jpeg", scale, MEMBERS, jpeg_quality=quality)
    rows = without_row(perfect_rows(shown), lost)
    for tree, items in both_trees(shown, rows).items():
        assert received(items) == expected(MEMBERS), tree


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_nickname_box_reaching_into_its_bubble_is_still_a_nickname_row(scale):
    shown = members_chat("tall_nickname_boxes", scale, LONG_ROWS)
    rows = reaching_down(perfect_rows(shown), {member for _text, member in LONG_ROWS}, shown)
    for tree, items in both_trees(shown, rows).items():
        assert received(items) == expected(LONG_ROWS), tree


def panel_near_background():
    received_style = dataclasses.replace(DEFAULT_PALETTE.received, quote_panel=DEFAULT_PALETTE.background)
    return dataclasses.replace(DEFAULT_PALETTE, received=received_style)


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_quote_panel_lines_name_no_sender(scale):
    member = "司马光明@某某新材料科技有限公司"
    entries = (Text("left", "明天上午九点开会", sender=member), Text("right", "好的"),
               Quote("left", "我在路上，十分钟后到", "李明", "老板说先别动，等通知", sender=member),
               Text("left", "收到", sender="Vivian"))
    shown = chat("quote_panel_shade", scale, entries, panel_near_background())
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    senders = [unspaced(it.extras.get("sender", "")) for it in meta["items"]
               if it.kind == "message" and it.side == "left"]
    assert senders == [member, member, "Vivian"]
    names = [unspaced(it.name) for it in meta["items"] if it.kind == "sender"]
    assert not any(n.startswith(("李明", "老板说")) for n in names)


def fill_near_background():
    """The client's near-white received fill, a few levels above the background."""
    near = tuple(min(255, c + 10) for c in DEFAULT_PALETTE.background)
    return dataclasses.replace(DEFAULT_PALETTE, received=dataclasses.replace(DEFAULT_PALETTE.received, fill=near))


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_one_glyph_reply_the_engine_missed_is_read_under_its_nickname(scale):
    members = (("样品今天能寄出吗", "黄晓明"), ("？", "市场部-周杰 @ 微信"), ("好", "Vivian"))
    shown = members_chat("unread_reply", scale, members, fill_near_background())
    rows = without_row(perfect_rows(shown), "？")
    _text, flat = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                        image_obj=shown.image)
    texts = [(normalise_text(text), sender) for text, sender in received(flat["items"])]
    assert texts == [(normalise_text(text), sender) for text, sender in expected(members)]
