"""The flat tree on a group chat with letter avatars: the letters read on
the avatar tiles name no sender and join no message, and an enterprise
member whose company is a short name keeps their sender."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

MEMBERS = ["吴敏 @ 某某新材料", "Lucy Wang @ 星河科技有限公司", "何琳（客服） @ 微信"]


def group_chat(scale):
    entries = [Time("10:15")]
    for i, member in enumerate(MEMBERS):
        entries += [Text("left", f"第{i + 1}批货已经到仓库了，请安排验收", sender=member), Text("right", "收到")]
    return ChatScene(key="flat_group", entries=tuple(entries), avatars=True, scale=scale)


@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_flat_tree_senders_beside_letter_avatars(scale):
    shown = render(group_chat(scale))
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    received = [(it.name.strip(), it.extras.get("sender", "")) for it in meta["items"]
                if it.kind == "message" and it.side == "left"]
    assert received == [(f"第{i + 1}批货已经到仓库了，请安排验收", m) for i, m in enumerate(MEMBERS)]
    letters = {m[0] for m in MEMBERS}
    assert not any(it.name.strip() in letters for it in meta["items"])


@pytest.mark.parametrize("scale", [2.0, 2.25, 2.5])
def test_flat_tree_keeps_nickname_rows_whose_suffix_glyph_looks_like_a_tile(scale):
    # At a large scale one bold glyph of a company suffix drawn in the
    # enterprise colour can pass for a small avatar tile in the view's edge
    # strip; the nickname row that it only crosses stays a nickname row.
    entries = (Time("10:15"), Text("right", "下午的会议改到四点"),
               Text("left", "那我明天早上去前台取", sender="吴敏@星河科技"),
               Text("left", "报表收到了", sender="Christopher.Wang.SH"))
    shown = render(ChatScene(key="flat_suffix_tile", entries=entries, avatars=True, scale=scale,
                             width=int(640 * scale), avatar_look=AvatarLook(size=24, margin=10, gap=8)))
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    received = [(it.name.strip(), it.extras.get("sender", "")) for it in meta["items"]
                if it.kind == "message" and it.side == "left"]
    assert received == [("那我明天早上去前台取", "吴敏@星河科技"), ("报表收到了", "Christopher.Wang.SH")]
