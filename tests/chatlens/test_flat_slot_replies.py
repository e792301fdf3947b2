"""One-glyph replies of a group ("1", "2", "？") that the page OCR did not
read: the flat tree reads each one in its bubble under the nickname, within
the build's crop OCR budget, and gives it its sender."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

MEMBERS = ("阿强（财务） @ 华远贸易", "刘洋 @ 华远贸易有限公司", "小周 @ 微信")


def replies_scene(replies, scale):
    entries = [Time("09:30"), Text("right", "明天的会议谁能参加？回复1")]
    entries += [Text("left", reply, sender=member) for reply, member in zip(replies, MEMBERS)]
    return ChatScene(key="flat_slot_replies", entries=tuple(entries), avatars=True, scale=scale)


def rows_without(shown, texts):
    """The scene's rows less the replies' own: as if the page OCR missed them."""
    rows = perfect_rows(shown)
    return [r for r in rows if r[1] not in texts]


@pytest.mark.parametrize("replies, scale", [
    (("1", "1", "1"), 1.0),
    (("1", "2", "？"), 1.0),
    (("1", "？", "2"), 1.5),
])
def test_unread_one_glyph_replies_are_read_in_their_bubbles(replies, scale):
    shown = render(replies_scene(replies, scale))
    _text, meta = cl.build_ocr_flat_tree(rows_without(shown, set(replies)), origin=shown.origin,
                                         image_size=shown.image.size, image_obj=shown.image)
    got = [(it.name.strip(), it.extras.get("sender")) for it in meta["items"]
           if it.side == "left" and it.kind != "sender"]
    want = [(reply.replace("？", "?"), member.replace(" ", "")) for reply, member in zip(replies, MEMBERS)]
    assert [(name.replace("？", "?"), (sender or "").replace(" ", "")) for name, sender in got] == want
    assert meta["refine"]["extra_ocr_calls"] <= 3
