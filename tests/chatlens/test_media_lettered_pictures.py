"""Pictures that hold text: the words of a photo with a big caption (a meme)
lie on the photo's texture, not on a bubble's fill, so they are the
picture's, however low or wide the thumbnail; they never come out as a
message, and the picture comes out as one."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Quote, Text, Video, Voice, render
from scenes.model import Spacing
from scenes.scoring import perfect_rows


def analysed(scene: ChatScene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def inside(item, truth) -> bool:
    x1, y1, x2, y2 = truth.rect
    cx, cy = (item.rect[0] + item.rect[2]) / 2, (item.rect[1] + item.rect[3]) / 2
    return x1 <= cx <= x2 and y1 <= cy <= y2


def the_one_picture_beside_the_chat_lines(shown, items):
    """The scene's one picture came out as one picture named so, and the
    messages are the chat's two lines alone; returns the picture's item."""
    (truth,) = shown.of_kind("image")
    pictures = [it for it in items if it.kind == "image"]
    assert len(pictures) == 1 and inside(pictures[0], truth) and pictures[0].name.strip() == "图片"
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == ["那我明天早上去前台取", "可以，仓库已经在备货了"]
    return pictures[0]


# (picture, scale): a low thumbnail whose caption fills most of its height,
# a larger one, one on the own side, one at a high scale.
CAPTIONED = [
    (Picture("left", 73, 42, seed=4125, content="meme"), 1.0),
    (Picture("left", 96, 64, seed=2211, content="meme"), 1.25),
    (Picture("right", 150, 110, seed=77, content="meme"), 1.0),
    (Picture("left", 120, 90, seed=31, content="meme"), 2.0),
]


@pytest.mark.parametrize("picture, scale", CAPTIONED)
def test_a_photo_with_a_caption_is_one_picture_and_no_message(picture, scale):
    scene = ChatScene(width=560, scale=scale, entries=(
        Text("left", "那我明天早上去前台取"), picture, Text("right", "可以，仓库已经在备货了")))
    shown, items = analysed(scene)
    caption = {b.text for b in shown.text_boxes} - {"那我明天早上去前台取", "可以，仓库已经在备货了"}
    assert caption, "the photo carries its caption"
    (truth,) = shown.of_kind("image")
    pictures = [it for it in items if it.kind == "image"]
    assert len(pictures) == 1 and inside(pictures[0], truth)
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"] == ["那我明天早上去前台取", "可以，仓库已经在备货了"]


def test_a_caption_under_a_video_stays_apart_from_the_duration_above_it():
    scene = ChatScene(width=805, scale=1.25, entries=(
        Video("left", "3:50", 135, 75, seed=5), Picture("left", 96, 64, seed=2211, content="meme"),
        Text("right", "收到")))
    shown, items = analysed(scene)
    assert sorted(it.kind for it in items if it.kind in ("image", "video")) == ["image", "video"]
    assert [it.name.strip() for it in items if it.kind == "message"] == ["收到"]


# (content, width, height, scale, side, seed): a page of text, a ruled
# table and a phone's chat screen, their print shrunk with the thumbnail,
# at several scales and on both sides.  The page's sheet is as light as a
# received bubble's fill, and its lines outnumber the chat's.
PRINTED = [
    ("text_page", 120, 170, 1.0, "left", 11),
    ("text_page", 140, 190, 1.25, "right", 7),
    ("text_page", 130, 180, 2.0, "left", 3),
    ("table_page", 160, 220, 1.5, "left", 5),
    ("table_page", 140, 190, 1.25, "right", 7),
    ("chat_screen", 160, 220, 1.5, "left", 5),
    ("chat_screen", 130, 180, 2.0, "left", 3),
]


@pytest.mark.parametrize("content, width, height, scale, side, seed", PRINTED)
def test_a_picture_of_small_print_is_one_picture_and_its_lines_no_message(content, width, height, scale, side, seed):
    scene = ChatScene(width=560, scale=scale, entries=(
        Text("left", "那我明天早上去前台取"), Picture(side, width, height, seed=seed, content=content),
        Text("right", "可以，仓库已经在备货了")))
    shown, items = analysed(scene)
    assert len(shown.text_boxes) >= 2 + 3, "the picture holds several lines of print"
    picture = the_one_picture_beside_the_chat_lines(shown, items)
    assert picture.rect[3] >= shown.of_kind("image")[0].rect[3] - 2, "the picture reaches its foot"


def test_a_long_text_bubble_stays_a_message_beside_a_page_of_print():
    long_text = "我要核对一下第三季度华东区的数据，预计两到三天可以上线，还有华南区的退货明细也一起发我，有问题可以直接在文档里批注"
    scene = ChatScene(width=560, scale=1.25, entries=(
        Text("left", long_text), Picture("left", 140, 190, seed=7, content="text_page"), Text("right", "收到")))
    shown, items = analysed(scene)
    assert [it.kind for it in items if it.kind in ("image", "message")] == ["message", "image", "message"]
    assert items[0].name.replace(" ", "") == long_text.replace(" ", "")


# (width, height, scale, side, seed): flat cards in exact colours holding a
# line or two of print at the body's size or bigger: a light yellow one,
# a dark one on either side, at several scales.
CARDS = [
    (200, 140, 1.0, "left", 1),
    (200, 140, 1.5, "left", 4),
    (200, 140, 1.25, "right", 4),
    (160, 110, 2.0, "left", 6),
]


def a_lettered_picture_comes_out_as_one_picture(picture: Picture, scale: float) -> None:
    """The picture between the chat's two lines holds print of its own and
    comes out as one picture beside the two messages alone."""
    scene = ChatScene(width=560, scale=scale, entries=(
        Text("left", "那我明天早上去前台取"), picture, Text("right", "可以，仓库已经在备货了")))
    shown, items = analysed(scene)
    assert len(shown.text_boxes) >= 2 + 1, "the picture holds its print"
    the_one_picture_beside_the_chat_lines(shown, items)


@pytest.mark.parametrize("width, height, scale, side, seed", CARDS)
def test_a_card_of_big_print_on_a_sheet_of_no_chat_fill_is_one_picture(width, height, scale, side, seed):
    a_lettered_picture_comes_out_as_one_picture(Picture(side, width, height, seed=seed, content="big_print"), scale)


# (width, height, scale, side, seed): light neutral sheets holding a line
# or a few of print at the body's size, in shapes no text bubble takes: a
# receipt whose numbers stand far right of their words, a card under a
# title bar whose lines keep more blank on one side than on the other, a
# photo with a light band of print flush with its edge; several scales,
# both sides.
LIGHT_SHEETS = [
    (200, 60, 1.0, "left", 1),
    (160, 90, 2.0, "left", 1),
    (220, 80, 1.5, "left", 36),
    (180, 70, 1.25, "right", 24),
    (200, 60, 1.0, "left", 3),
    (180, 70, 1.25, "right", 7),
    (160, 90, 2.0, "left", 2),
]


@pytest.mark.parametrize("width, height, scale, side, seed", LIGHT_SHEETS)
def test_a_light_sheet_of_body_size_print_not_set_as_a_bubble_is_one_picture(width, height, scale, side, seed):
    a_lettered_picture_comes_out_as_one_picture(Picture(side, width, height, seed=seed, content="light_sheet"), scale)


def test_bubbles_beside_light_sheets_keep_their_kinds():
    """A one-glyph reply, a short reply under a quoted picture (its bubble
    as wide as the quote), a voice with its transcript and a wrapped
    bubble whose last line is short stand on light fills with more blank
    on one side of a line than on the other: they stay what they are."""
    wrapped = "我要核对一下第三季度华东区的数据，预计两到三天可以上线，还有华南区的退货明细也一起发我"
    scene = ChatScene(width=560, scale=1.5, entries=(
        Text("left", "好"), Quote("left", "？", quoted_author="李明", quoted_text="图片", quoted_picture=True,
                                  picture_seed=3),
        Voice("left", 3, transcript="样品今天能寄出吗"), Text("left", wrapped),
        Picture("left", 220, 80, seed=1, content="light_sheet"), Text("right", "收到")))
    shown, items = analysed(scene)
    kinds = [it.kind for it in items if it.kind in ("message", "voice", "image")]
    assert kinds == ["message", "message", "voice", "message", "image", "message"]
    assert [it.name.replace(" ", "") for it in items if it.kind == "message"][0] == "好"


# (seed, scale, side): pictures labelled with a line of big print that the
# block of their pixels stops short of: a poster's title over its photo,
# a sticker's word under its cartoon on the chat's background, a product on
# a light ground with its name or price under it, a photo's date stamp in
# its corner; several scales, both sides.
LABELLED = [
    (1, 1.0, "left"), (24, 2.0, "left"), (21, 1.5, "right"),     # posters
    (4, 1.0, "left"), (16, 2.0, "left"), (12, 1.5, "right"),     # word stickers
    (11, 2.0, "left"), (27, 1.0, "left"), (11, 1.5, "right"),    # products
    (2, 1.0, "left"), (3, 2.0, "left"),                          # date stamps
]


@pytest.mark.parametrize("seed, scale, side", LABELLED)
def test_a_labelled_picture_is_one_picture_and_its_print_no_message(seed, scale, side):
    a_lettered_picture_comes_out_as_one_picture(Picture(side, 180, 220, seed=seed, content="labelled"), scale)


def test_a_nickname_row_close_over_a_labelled_picture_stays_its_sender():
    """A nickname row drawn with no gap over a picture whose print stands at
    its top is the picture's sender, not a line of its print."""
    scene = ChatScene(width=560, scale=1.25, spacing=Spacing(nickname_gap=0), entries=(
        Text("left", "那我明天早上去前台取", sender="李明"), Picture("left", 180, 220, seed=1, content="labelled",
                                                             sender="王芳"),
        Text("right", "可以，仓库已经在备货了")))
    shown, items = analysed(scene)
    pictures = [it for it in items if it.kind == "image"]
    assert len(pictures) == 1
    assert pictures[0].extras.get("sender") == "王芳"
    assert not [it for it in items if it.kind == "message" and "王芳" in it.name]
