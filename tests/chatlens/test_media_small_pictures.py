"""Small pictures and stickers in the edge strip where avatars stand, pictures
of few colours, and short bubbles beside their avatar: a picture larger than
any avatar is no avatar tile and comes out as a picture, a sticker no larger
than a small picture is a picture, and a bubble whose mask runs on into its
avatar stays a text message."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Picture, Quote, Text, Video, render
from scenes.model import AvatarLook
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows


def analysed(scene: ChatScene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def kinds(items, *wanted):
    return [it.kind for it in items if it.kind in wanted]


# (picture, scale, avatars): a photo a little larger than the largest avatar,
# in a chat drawn without avatars or right of its sender's avatar; a sticker
# (drawn straight on the background) of a small picture's size.
SMALL_PICTURES = [
    (Picture("left", 62, 77, seed=7784), 1.0, False),
    (Picture("left", 62, 77, seed=7784), 1.5, False),
    (Picture("right", 64, 64, seed=3016), 1.0, False),
    (Picture("left", 61, 60, seed=3016), 1.25, True),
    (Picture("right", 61, 60, seed=3016), 1.0, True),
    (Picture("left", 72, 72, seed=4748, content="sticker"), 1.0, True),
    (Picture("right", 70, 70, seed=11, content="sticker"), 1.0, False),
]


@pytest.mark.parametrize("picture, scale, avatars", SMALL_PICTURES)
def test_a_small_picture_in_the_edge_strip_is_a_picture(picture, scale, avatars):
    scene = ChatScene(width=560, scale=scale, avatars=avatars, entries=(
        Text("left", "那我明天早上去前台取"), picture, Text("left", "客户那边确认了，按原计划走"),
        Text("right", "可以，仓库已经在备货了")))
    shown, items = analysed(scene)
    assert kinds(items, "image", "video") == ["image"]
    (item,) = [it for it in items if it.kind == "image"]
    (truth,) = shown.of_kind("image")
    x1, y1, x2, y2 = truth.rect
    cx, cy = (item.rect[0] + item.rect[2]) / 2, (item.rect[1] + item.rect[3]) / 2
    assert x1 <= cx <= x2 and y1 <= cy <= y2
    assert len([it for it in items if it.kind == "message"]) == 3


def in_the_look_of(seed: int, *entries) -> ChatScene:
    """A chat of `entries` drawn in the look (size, scale, palette, avatars,
    gaps, JPEG) that the wide draw gives the scene of `seed`."""
    return replace(generate_scene(seed, "wide"), entries=entries, height=None, scroll=None)


def test_a_photo_of_few_colours_at_a_high_scale_is_a_picture():
    scene = in_the_look_of(3118, Text("right", "报价单发你了"), Picture("left", 120, 83, seed=8358),
                           Text("left", "PPT 第3页的数据需要更新"))
    _shown, items = analysed(scene)
    assert kinds(items, "image", "video") == ["image"]


@pytest.mark.parametrize("replies", [("A", "收"), ("好滴",), ("收",)])
def test_a_short_own_bubble_beside_its_avatar_in_a_jpeg_is_a_message(replies):
    scene = in_the_look_of(3042, Text("right", "质检报告明天出来"), Text("left", "好"),
                           *(Text("right", r) for r in replies), Text("left", "嗯"))
    _shown, items = analysed(scene)
    assert kinds(items, "image", "video") == []
    assert [it.name.strip() for it in items if it.kind == "message"][2:-1] == list(replies)


@pytest.mark.parametrize("seed, quote", [
    (3006, Quote("left", "行", quoted_author="Amy王小美", quoted_text="图片", quoted_picture=True, picture_seed=5119)),
    (3082, Quote("left", "好", quoted_author="刘洋", quoted_text="图片", sender="林晓 @ 微信", quoted_picture=True,
                 picture_seed=9266)),
])
def test_a_quote_reply_of_a_picture_is_no_picture(seed, quote):
    # The quoted picture's thumbnail is part of the reply, however a
    # recovery of stacked pictures finds its texture.
    sender = "林晓 @ 微信" if quote.sender else None
    scene = in_the_look_of(seed, Text("left", "收到，我会准时到", sender=sender), quote,
                           Text("right", "好的，我整理一下马上发你"))
    _shown, items = analysed(scene)
    assert kinds(items, "image", "video") == []
    assert any(it.kind == "message" and it.name.startswith(quote.reply + " 引用") for it in items)


def test_a_video_beside_an_avatar_is_no_file_card():
    # The video's top half and the avatar beside it make a wide block of
    # light edges; without a card's flat rows round its lines it is no card.
    scene = in_the_look_of(
        1007, File("left", "照片合集.pptx", "10.6M", sender="李强（老板） @ 远景科技"),
        Video("right", "0:30", 176, 132, seed=6559), Text("left", "？", sender="Michael Johnson @ 星河科技"))
    _shown, items = analysed(scene)
    assert [(it.kind, it.name.split()) for it in items if it.kind in ("image", "video", "time")] == \
        [("video", ["视频", "0:30"])]
