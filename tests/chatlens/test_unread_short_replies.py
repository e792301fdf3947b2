"""Short replies the OCR engine reads no line of ("1", "2", "？"): under a
quoted picture the bubble stays a quote reply and never comes out as a
picture, however its author line's glyphs look to the avatar-tile finder;
a lone "1" under a nickname row is still read by a larger crop.  Short
numeric replies stay messages: no video swallows one above it, and "12" is
no voice message's duration."""
from __future__ import annotations

import pytest

from scenes import ChatScene, Picture, Quote, Text, Video, render
from scenes.model import QUOTED_PICTURE_TEXT
from scenes.scoring import perfect_rows


def _analysed(scene: ChatScene, rows) -> list:
    import kestrix.chatlens as cl

    _text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    return meta["items"]


def _covered_share(inner, outer) -> float:
    w = min(inner[2], outer[2]) - max(inner[0], outer[0])
    h = min(inner[3], outer[3]) - max(inner[1], outer[1])
    area = max(1, (inner[2] - inner[0]) * (inner[3] - inner[1]))
    return w * h / area if w > 0 and h > 0 else 0.0


def _box(quad) -> tuple[int, int, int, int]:
    xs, ys = [p[0] for p in quad], [p[1] for p in quad]
    return int(min(xs)), int(min(ys)), int(max(xs)), int(max(ys))


def _picture_quote(side: str, reply: str, author: str, seed: int) -> Quote:
    return Quote(side, reply, quoted_author=author, quoted_text=QUOTED_PICTURE_TEXT, quoted_picture=True,
                 picture_seed=seed)


WENQUANYI, NOTO = "WenQuanYi Micro Hei", "Noto Sans CJK SC"
# (scale, width, entries, the replies the engine reads no line of, avatars and
# face): at 175 % a bold glyph of the author line "陈晨：" also passes for a
# small tile.
QUOTED_PICTURES = [
    (1.25, 878, (Picture("right", 192, 169, seed=49), _picture_quote("left", "？", "张伟", seed=24),
                 Picture("left", 156, 88, seed=78), _picture_quote("right", "明白", "Lucy Wang", seed=38),
                 Picture("right", 179, 119, seed=86), _picture_quote("right", "1", "Bob", seed=7)), {"？", "1"},
     True, WENQUANYI),
    (1.75, 992, (Text("left", "OK", sender="刘洋 @ 华远贸易有限公司"), _picture_quote("right", "2", "陈晨", seed=7),
                 Text("right", "明白"), Picture("right", 115, 128, seed=42), Text("right", "嗯嗯")), {"2"},
     True, WENQUANYI),
    (1.75, 1270, (Video("left", w=193, h=179, seed=81), _picture_quote("right", "OK", "Bob", seed=23),
                  _picture_quote("right", "2", "陈晨", seed=47), Video("right", w=186, h=112, seed=91),
                  Text("left", "行"), Text("left", "收到")), {"2"}, True, WENQUANYI),
    # the picture finder sees the author line and the thumbnail as one textured block
    (1.25, 776, (_picture_quote("left", "？", "陈晨", seed=76), Text("right", "？"), Text("right", "？"),
                 Video("right", w=135, h=112, seed=68)), {"？"}, True, WENQUANYI),
    # without avatars, in the other face: the engine reads no line at all of the own quote bubble
    (1.0, 578, (_picture_quote("right", "2", "138****5592", seed=48),
                Text("left", "OK的", sender="刘洋 @ 华远贸易有限公司"), Text("left", "？", sender="刘洋 @ 华远贸易有限公司"),
                Text("right", "OK"), Quote("left", "嗯嗯", quoted_author="138****5592", quoted_text=QUOTED_PICTURE_TEXT,
                                           sender="177****6645 @ 某某新材料", quoted_picture=True, picture_seed=13)),
     {"2"}, False, NOTO),
    # a picture finder's block holds the author line, the thumbnail and the bubble's tail, not the whole panel
    (1.25, 842, (Text("left", "1"), _picture_quote("left", "1", "Bob", seed=16), Text("left", "第二版方案已经上传到共享盘了"),
                 Text("right", "1")), {"1"}, False, NOTO),
]


def _scene(scale: float, width: int, entries, avatars: bool = True, font: str = WENQUANYI) -> ChatScene:
    return ChatScene(entries=entries, width=width, avatars=avatars, scale=scale, font=font,
                     key=f"unread-{scale}-{width}")


@pytest.mark.parametrize("scale, width, entries, unread, avatars, font", QUOTED_PICTURES)
def test_a_quote_reply_whose_reply_the_engine_missed_is_no_picture(scale, width, entries, unread, avatars, font,
                                                                   scene_ocr):
    shown = render(_scene(scale, width, entries, avatars, font))
    rows, _elapsed = scene_ocr(shown)
    quotes = [t for t in shown.truth if t.kind == "message" and "引用" in t.text]
    read_in_quotes = {r[1].strip() for r in rows if any(_covered_share(_box(r[0]), t.rect) >= 0.5 for t in quotes)}
    assert not unread & read_in_quotes, "the engine now reads a reply: the scene shows nothing"
    items = _analysed(shown, rows)
    pictures = [it.rect for it in items if it.kind in ("image", "video", "media")]
    assert [t.text for t in quotes if any(_covered_share(t.rect, p) >= 0.5 for p in pictures)] == []
    photos = [t.rect for t in shown.truth if t.kind in ("image", "video")]
    assert len(pictures) == len(photos)
    assert all(any(_covered_share(p, r) >= 0.5 for r in pictures) for p in photos)


def test_perfect_rows_keep_the_quoted_picture_replies_whole():
    scale, width, entries, _unread, avatars, font = QUOTED_PICTURES[0]
    shown = render(_scene(scale, width, entries, avatars, font))
    names = [it.name.strip() for it in _analysed(shown, perfect_rows(shown)) if it.kind == "message"]
    assert names == ["？ 引用 张伟 的消息 : 图片", "明白 引用 Lucy Wang 的消息 : 图片", "1 引用 Bob 的消息 : 图片"]


GROUP_ONES = ChatScene(key="ones", width=695, entries=(
    Text("right", "报表收到了，数据没问题"),
    Text("left", "1", sender="阿强（财务） @ 华远贸易"),
    Text("left", "1", sender="刘洋 @ 华远贸易有限公司"),
    Text("left", "好", sender="小周 @ 微信"),
    Text("left", "1", sender="刘洋 @ 华远贸易有限公司"),
), avatars=True)


def test_a_lone_one_under_a_nickname_row_is_read(scene_ocr):
    shown = render(GROUP_ONES)
    rows, _elapsed = scene_ocr(shown)
    assert "1" not in [r[1].strip() for r in rows], "the engine now reads the ones: the scene shows nothing"
    messages = [(it.side, it.name.strip()) for it in _analysed(shown, rows) if it.kind == "message"]
    assert messages == [("right", "报表收到了，数据没问题"), ("left", "1"), ("left", "1"), ("left", "好"), ("left", "1")]


@pytest.mark.parametrize("side, scale, reply", [("left", 1.0, "1"), ("left", 1.0, "2"), ("right", 1.75, "1")])
def test_a_number_above_a_video_is_a_reply_of_its_own(side, scale, reply):
    # A number reads like a voice message's duration, but the video under it
    # is no transcript: neither swallows the other.
    scene = ChatScene(entries=(Text(side, reply), Video(side, w=179, h=148, seed=4)), width=round(640 * scale),
                      scale=scale, avatars=True)
    shown = render(scene)
    items = [(it.kind, it.name.strip()) for it in _analysed(shown, perfect_rows(shown))]
    assert items == [("message", reply), ("video", "视频 0:15")]


def test_a_narrow_own_quote_whose_thumbnail_fills_its_panel_is_one_message():
    """A generated private chat (seed 3001) at 175 %: the picture finder takes
    the own quote's author line and thumbnail for a photo, the bar beside
    the author line makes them the quote's panel."""
    from scenes.generator import generate_scene

    shown = render(generate_scene(3001, profile="classic"))
    items = _analysed(shown, perfect_rows(shown))
    assert [it.kind for it in items if it.kind in ("image", "video", "media")] == []
    assert ("right", "行 引用 Bob 的消息 : 图片") in [(it.side, it.name.strip()) for it in items]


@pytest.mark.parametrize("side", ["left", "right"])
@pytest.mark.parametrize("scale", [1.25, 1.75])
def test_a_two_digit_reply_is_no_voice_message(side, scale):
    # The "1" of "12" stands apart from the "2" as a voice bubble's wave does
    # from its duration; the bubble is far narrower than a voice bubble.
    shown = render(ChatScene(entries=(Text(side, "12"), Picture(side, seed=3)), width=round(640 * scale), scale=scale,
                             avatars=True))
    items = [(it.kind, it.name.strip()) for it in _analysed(shown, perfect_rows(shown))]
    assert items == [("message", "12"), ("image", "图片")]
