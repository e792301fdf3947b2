"""Stickers and cards carrying a word: a large flat drawing over a word in
big coloured print centred along the bottom, on a ground that is the chat
background itself, a tint a few levels off it or a light flat sheet; the
figure now and then white in a grey outline.  Each comes out as one
picture over the whole card, its word no message; a reply in big print and
a sticker without a word stay as they were."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows
from tree_helpers import MEDIA_KINDS, the_one_picture

BEFORE, AFTER = "那我明天早上去前台取", "可以，仓库已经在备货了"
CHAT_WIDTH_AT_100 = 420

# (card seed, width, height, scale, side): the seed draws the card's ground
# and figure: a tint with a coloured face, the background itself under a
# coloured figure, a light flat sheet, the background under a white figure
# in a grey outline, a tint under a white figure, a flat sheet at 250 %.
CARDS = [
    (7, 150, 170, 1.0, "left"),
    (3, 150, 170, 1.5, "right"),
    (14, 150, 170, 1.25, "left"),
    (12, 150, 170, 2.0, "left"),
    (16, 150, 170, 1.0, "right"),
    (31, 150, 170, 2.5, "right"),
    (25, 130, 150, 1.25, "left"),
]


def the_one_card(shown) -> tuple[list, object]:
    """The pseudo tree's items and its one media item, a picture that lies
    over the scene's one card and reaches over the card's word (a card on
    a clear ground shows no edge: the drawing and the word are all of it)."""
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    media = [it for it in items if it.kind in MEDIA_KINDS]
    assert [it.kind for it in media] == ["image"]
    (truth,) = shown.of_kind("image")
    x1, y1, x2, y2 = media[0].rect
    tx1, ty1, tx2, ty2 = truth.rect
    assert tx1 - 2 <= x1 and x2 <= tx2 + 2 and ty1 - 2 <= y1 and y2 <= ty2 + 2, (media[0].rect, truth.rect)
    (word,) = [b for b in shown.text_boxes
               if tx1 <= (b.rect[0] + b.rect[2]) / 2 <= tx2 and ty1 <= (b.rect[1] + b.rect[3]) / 2 <= ty2]
    wx1, wy1, wx2, wy2 = word.rect
    assert x1 <= wx1 + 2 and wx2 <= x2 + 2 and y2 >= wy2 - 2, "the picture reaches over its word"
    return items, media[0]


def chat_with(picture: Picture, scale: float) -> ChatScene:
    """The card between a received and an own line, in a window sized for the scale."""
    return ChatScene(width=max(560, round(CHAT_WIDTH_AT_100 * scale)), scale=scale, entries=(Text("left", BEFORE), picture, Text("right", AFTER)))


@pytest.mark.parametrize("seed, width, height, scale, side", CARDS)
def test_a_card_with_a_word_under_its_drawing_is_one_picture_and_its_word_no_message(seed, width, height, scale,
                                                                                   side):
    shown = render(chat_with(Picture(side, width, height, seed=seed, content="word_card"), scale))
    items, picture = the_one_card(shown)
    assert picture.side == side
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == [BEFORE, AFTER]


def test_a_card_beside_a_senders_avatar_in_a_group_chat_is_that_senders_picture():
    base = generate_scene(1003, "pictures")
    sender = "张伟 @ 蓝海物流"
    entries = (Text("right", "请看一下这个报价"), Picture("left", 150, 170, seed=3, content="word_card", sender=sender),
               Text("right", "周五之前能给个初稿吗"))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    items, picture = the_one_card(shown)
    assert picture.extras.get("sender") == sender
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == ["请看一下这个报价", "周五之前能给个初稿吗"]


# (reply, scale): replies of one glyph or a short word, the bubble in big
# print at a large scale: a message, never a picture.
BIG_REPLIES = [("好", 2.5), ("OK", 2.5), ("收到", 2.0)]


@pytest.mark.parametrize("reply, scale", BIG_REPLIES)
def test_a_short_reply_at_a_large_scale_stays_a_message(reply, scale):
    scene = chat_with(Picture("left"), scale)
    shown = render(replace(scene, entries=(Text("left", BEFORE), Text("left", reply), Text("right", AFTER))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    assert not [it for it in items if it.kind == "image"]
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == [BEFORE, reply, AFTER]


def test_a_sticker_without_a_word_stays_one_picture():
    shown = render(chat_with(Picture("left", 100, 100, seed=5, content="sticker"), 1.5))
    items, _picture = the_one_picture(shown)
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == [BEFORE, AFTER]


# (card seed, scale, side): bigger cards whose ground is the background's
# own or a light sheet: a light flat shape with a small face, a few flat
# shapes side by side, a cartoon character, the word under each.
BIG_CARDS = [
    (0, 1.25, "left"),
    (9, 1.25, "left"),
    (26, 2.0, "right"),
    (2, 2.0, "right"),
    (12, 1.25, "left"),
]


@pytest.mark.parametrize("seed, scale, side", BIG_CARDS)
def test_a_big_card_with_a_word_is_one_picture_and_its_word_no_message(seed, scale, side):
    shown = render(chat_with(Picture(side, 160, 200, seed=seed, content="big_word_card"), scale))
    items, picture = the_one_card(shown)
    assert picture.side == side
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == [BEFORE, AFTER]
