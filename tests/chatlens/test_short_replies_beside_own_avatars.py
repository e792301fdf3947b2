"""A short own reply beside the own letter avatar, in a JPEG copy: the
bubble's anti-aliased edge and its tail, smeared by the JPEG, blend the own
fill into the background, and once joined the avatar tile and the bubble in
one block.  The tile was then no tile: its letter "我" stood in front of the
reply, or tile and bubble came out as a picture and the reply was lost."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows
from scenes.style import RECEIVED_STYLE, BubbleStyle, Palette

GREEN = Palette(background=(232, 232, 231),
                own=BubbleStyle((166, 229, 118), (21, 25, 21), (230, 248, 217), (193, 193, 193)))
BLUE = Palette(background=(242, 241, 242), received=RECEIVED_STYLE,
               own=BubbleStyle((201, 225, 255), (36, 35, 35), (233, 243, 255), (186, 186, 186)))

CASES = [
    # (theme, palette, scale, JPEG quality, avatar colour, short replies)
    ("wechat", GREEN, 1.75, 83, (124, 181, 124), ("收",)),
    ("wechat", GREEN, 1.75, 83, (132, 179, 107), ("1",)),
    ("wecom", BLUE, 1.0, 87, (124, 184, 78), ("A", "收")),
    ("wecom", BLUE, 1.0, 87, (63, 205, 122), ("A", "收")),
]


def analysed(theme, palette, scale, quality, colour, replies):
    entries = (Text("left", "今天下午开会吗"), *(e for reply in replies for e in (Text("right", reply),
                                                                         Text("left", "好的，我整理一下马上发你"))))
    shown = render(ChatScene(entries=entries, width=round(680 * scale), scale=scale, theme=theme, avatars=True,
                             palette=palette, avatar_look=AvatarLook(size=30, margin=20, gap=5, colours=(colour,)),
                             jpeg_quality=quality, key="own-avatar-replies"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return [(it.kind, it.side, it.name.strip()) for it in meta["items"]]


@pytest.mark.parametrize("theme, palette, scale, quality, colour, replies", CASES,
                         ids=[f"{t} {s:.0%} q{q} {c} {'/'.join(r)}" for t, _p, s, q, c, r in CASES])
def test_short_own_replies_beside_the_own_avatar(theme, palette, scale, quality, colour, replies):
    assert analysed(theme, palette, scale, quality, colour, replies) == [
        ("message", "left", "今天下午开会吗"),
        *(m for reply in replies for m in (("message", "right", reply), ("message", "left", "好的，我整理一下马上发你")))]
