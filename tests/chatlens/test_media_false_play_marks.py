"""Circles in glyphs, quote panels and file icons are no play marks: a play
mark is a circle with a bright triangle at its centre, and a block that
carries message text or file-card signals is never a video."""
from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Picture, Quote, Text, Video, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

LONG_TEXT = ("另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，谢谢。"
             "还有上个月的库存盘点表也一起发过来，我们下午开会要用到这些材料")


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(width=700, entries=(
        Text("left", LONG_TEXT),
        Quote("right", "价格没问题，明天下单，我们这边先付定金", quoted_author="王芳",
              quoted_text="这是最新的报价单，请确认一下价格和数量"),
        File("left", "产品视频.mp4", "12.5M"),
        Video("left", duration="0:15", seed=11),
    )))


def _blocks(scene):
    bgr, boxes = scene.bgr(), cl.parse_rapidocr_result(perfect_rows(scene))
    for truth in scene.truth:
        x1, y1, x2, y2 = rect = scene.local_rect(truth)
        inside = [b for b in boxes if x1 < b.cx < x2 and y1 < b.cy < y2]
        yield truth, rect, inside, bgr


def test_only_the_video_shows_a_play_mark(scene):
    for truth, rect, _, bgr in _blocks(scene):
        assert cl._rect_has_video_play_icon(bgr, rect) is (truth.kind == "video"), truth.text


def test_text_bubbles_quote_replies_and_file_cards_are_not_videos(scene):
    kinds = [cl._classify_message_block(rect, [] if truth.kind == "video" else inside, bgr=bgr,
                                        img_w=scene.width).kind
             for truth, rect, inside, bgr in _blocks(scene)]
    assert kinds == ["message", "message", "message", "video"]   # the video by its play mark alone


@pytest.mark.parametrize("lines, kind", [
    (["视频", "下载 3"], "video"),             # the thumbnail's own labels
    (["0:15"], "time"),                        # a lone duration reads as a time row
    (["我把视频发你了，记得下载"], "message"),   # a message that names a video
])
def test_video_words_in_a_text_bubble_do_not_make_a_video(lines, kind):
    boxes = [cl.OcrBox(text=t, score=0.9, x1=30.0, y1=110.0 + 24 * i, x2=200.0, y2=130.0 + 24 * i)
             for i, t in enumerate(lines)]
    assert cl._classify_message_block((20, 100, 300, 190), boxes, bgr=None, img_w=640).kind == kind


def _in_the_look_of(seed: int, *entries) -> ChatScene:
    """A chat of `entries` drawn in the look the wide draw gives the scene of `seed`."""
    return replace(generate_scene(seed, "wide"), entries=entries, height=None, scroll=None)


def test_a_meme_caption_is_no_play_mark():
    # The caption's glyphs lean like a triangle, but the circle's left half
    # is far the brighter: no mark pointing right.
    shown = render(_in_the_look_of(1103, Text("left", "那我明天早上去前台取"),
                                   Picture("right", 295, 66, seed=2685, content="meme"),
                                   Text("right", "可以，仓库已经在备货了")))
    (picture,) = shown.of_kind("image")
    assert not cl._rect_has_video_play_icon(shown.bgr(), shown.local_rect(picture))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [it.kind for it in meta["items"] if it.kind in ("image", "video")] == ["image"]


def test_specks_at_the_bright_level_in_a_bubble_are_no_play_mark():
    # A chat screen's green bubble in a JPEG copy: a circle round its text,
    # a few pixels of the fill just at the bright level scattered in it.
    shown = render(generate_scene(1004, "wide"))
    bubble_text = (80, 490, 423, 694)
    assert not cl._rect_has_video_play_icon(shown.bgr(), bubble_text)


def test_a_dark_glyph_on_a_card_of_big_print_is_no_play_mark():
    # The "K" of a card's "OK" tapers like a triangle pointing right, but
    # its "O" stands close beside it: no mark alone on its disk.
    shown = render(ChatScene(width=875, scale=1.25, entries=(
        Text("left", "看"), Picture("right", 173, 251, seed=1305, content="big_print"))))
    (picture,) = shown.of_kind("image")
    assert not cl._rect_has_video_play_icon(shown.bgr(), shown.local_rect(picture))
