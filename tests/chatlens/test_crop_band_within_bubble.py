"""The crop around a short reply's line stays on the reply's bubble: where
no short bubble is detected around the line, the band of a few line heights
it falls back to is kept to the rows whose fill shows inside both ends of
the bubble the line lies on, so that the nickname row right above the
bubble (light grey on a near-white background, JPEG, drawn with or without
a gap) and the message under it are not read as the reply's text; a line
on no fill keeps the whole band."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.model import AvatarLook, Spacing
from scenes.scoring import perfect_rows
from scenes.style import BubbleStyle, Palette

SENDERS = ["欧阳娜娜（采购）", "张三-Sales@启明电子股份有限公司", "Tom Li", "黄晓明@星河科技"]
REPLIES = ["Q", "A", "？", "好", "2"]
PALE = Palette(background=(236, 236, 237),
               received=BubbleStyle((250, 250, 250), (40, 46, 41), (236, 236, 236), (206, 206, 206)),
               nickname_text=(186, 186, 186))


def replies_chat(scale: float, jpeg: int | None, nickname_gap: int = 4) -> ChatScene:
    entries = [Text("left", reply, sender=SENDERS[i % len(SENDERS)]) for i, reply in enumerate(REPLIES)]
    entries.append(Text("left", "我这边下午也可以帮忙核对数量", sender=SENDERS[1]))
    return ChatScene(key="pale_replies", entries=tuple(entries), avatars=True, scale=scale, palette=PALE,
                     spacing=Spacing(nickname_gap=nickname_gap), jpeg_quality=jpeg,
                     avatar_look=AvatarLook(size=40, margin=17, gap=11, picture=True))


def bgr(shown):
    return np.ascontiguousarray(np.asarray(shown.image.convert("RGB"))[:, :, ::-1])


def line_rects(shown):
    """The perfect reader's rect of each drawn line, by its text."""
    out = {}
    for quad, text, _score in perfect_rows(shown):
        xs, ys = [p[0] for p in quad], [p[1] for p in quad]
        out.setdefault(text, (min(xs), min(ys), max(xs), max(ys)))
    return out


@pytest.mark.parametrize("scale, jpeg, nickname_gap", [(1.0, 94, 4), (1.0, None, 4), (1.5, 85, 4),
                                                      (1.0, 85, 0), (1.25, None, 0)])
def test_a_reply_crop_keeps_to_its_bubble(scale, jpeg, nickname_gap):
    # nickname_gap 0: the row's line box ends where the bubble starts
    shown = render(replies_chat(scale, jpeg, nickname_gap))
    lines = line_rects(shown)
    bubbles = {t.text: t.rect for t in shown.truth if t.kind == "message"}
    rows = sorted(t.rect for t in shown.truth if t.kind == "sender")
    for reply in REPLIES:
        x1, y1, x2, y2 = lines[reply]
        # the line as the rect clean-up leaves it: a little wider than its bubble
        line = (x1 - 19, y1 - 4, x2 + 18, y2 + 4)
        _cx1, cy1, _cx2, cy2 = cl._expand_message_crop_rect(line, image_bgr=bgr(shown), origin=shown.origin)
        _bx1, by1, _bx2, by2 = bubbles[reply]
        above = max(r[3] for r in rows if r[3] <= by1)    # its nickname row's bottom
        below = min(r[1] for r in rows if r[1] >= by2)    # the next nickname row's top
        assert above <= cy1 <= y1 and y2 <= cy2 <= below, (reply, (cy1, cy2), (above, below))


def test_a_line_on_the_background_keeps_the_band():
    shown = render(replies_chat(1.0, None))
    x1, y1, x2, y2 = line_rects(shown)[SENDERS[2]]
    band = cl._expand_message_crop_rect((x1, y1, x2, y2), origin=shown.origin)
    assert cl._expand_message_crop_rect((x1, y1, x2, y2), image_bgr=bgr(shown), origin=shown.origin) == band
