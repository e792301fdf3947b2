"""Grey and coloured words drawn straight on the chat background (the name in
a notice, a nickname row) close into blobs of a short bubble's size at large
display scales; a bubble has a fill of its own, so a blob whose pixels are
largely background with no colour leading them is ink, never a reply."""
import pytest

import kestrix.chatlens as cl
from bubble_helpers import WHITE, canvas, paint
from scenes import ChatScene, Notice, Text, Time, render
from scenes.scoring import perfect_rows, score_tree

GREY_INK = (150, 150, 150)


def grey_glyph(img, x, y, size=18):
    """A glyph-like mark: grey strokes on the background, a frame and bars."""
    paint(img, (x, y, x + size, y + 2), GREY_INK)
    paint(img, (x, y, x + 2, y + size), GREY_INK)
    paint(img, (x + size - 2, y, x + size, y + size), GREY_INK)
    paint(img, (x, y + size // 2, x + size, y + size // 2 + 2), GREY_INK)
    paint(img, (x + size // 2, y + size // 2, x + size // 2 + 2, y + size), GREY_INK)
    paint(img, (x, y + size - 2, x + size, y + size), GREY_INK)
    return img


def test_a_glyph_on_the_background_is_no_bubble_but_a_filled_one_of_its_size_is():
    img = canvas(300, 400)
    grey_glyph(img, 60, 40)
    assert cl._detect_short_text_bubble_rects(img) == []
    paint(img, (60, 150, 100, 186), WHITE)         # a one-character reply's bubble
    grey_glyph(img, 71, 159, size=16)
    assert cl._detect_short_text_bubble_rects(img) == [(60, 150, 100, 186)]


def notices_chat(scale: float) -> ChatScene:
    return ChatScene(key="notices_at_scale", scale=scale, avatars=True, entries=(
        Time("10:02"), Text("left", "报价单我已经发到群里了", sender="周杰 @ 微信"),
        Notice("郑浩 撤回了一条消息"), Notice("罗晨 邀请 周杰（采购） 加入了群聊"),
        Text("left", "好的", sender="钱多多 @ 星河科技有限公司"), Text("right", "收到")))


def overlaps(a, b) -> bool:
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


@pytest.mark.parametrize("scale", [1.25, 1.75])
def test_names_in_notices_and_nickname_rows_never_become_replies(scale):
    shown = render(notices_chat(scale))
    words = [t.local_rect(shown.origin) for t in shown.truth if t.kind in ("system", "sender")]
    assert not [r for r in cl._detect_short_text_bubble_rects(shown.bgr()) if any(overlaps(r, w) for w in words)]
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    score = score_tree(shown, meta).total()
    assert (score.correct, score.predicted) == (score.expected, score.expected), \
        [(it.kind, it.name) for it in meta["items"]]
