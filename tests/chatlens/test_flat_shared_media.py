"""The flat tree takes a sender's pictures and short replies from the
message-list analysis's own answers: a picture of print under a nickname is
one picture of that sender (its lines are the picture's, no message), and
every short reply the page OCR missed is read in its bubble, however many
a screen holds."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Time, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

MEMBERS = ("阿强（财务） @ 华远贸易", "刘洋 @ 华远贸易有限公司", "小周 @ 微信")


def flat_items(shown, rows):
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    return [it for it in meta["items"] if it.side == "left" and it.kind != "sender"]


def plain(sender):
    return (sender or "").replace(" ", "")


@pytest.mark.parametrize("content, scale", [
    ("chat_screen", 1.0),
    ("chat_screen", 1.5),
    ("table_page", 1.0),
])
def test_a_picture_of_print_is_one_picture_of_its_sender(content, scale):
    entries = (Time("09:30"), Text("left", "报价单在这里", sender=MEMBERS[0]),
               Picture("left", w=180, h=240, seed=7, sender=MEMBERS[1], content=content),
               Text("left", "收到，我看一下", sender=MEMBERS[2]))
    shown = render(ChatScene(key="flat_printed_picture", entries=entries, avatars=True, scale=scale))
    got = [(it.kind, it.name.strip() if it.kind == "message" else "", plain(it.extras.get("sender")))
           for it in flat_items(shown, perfect_rows(shown))]
    assert got == [("message", "报价单在这里", plain(MEMBERS[0])), ("image", "", plain(MEMBERS[1])),
                   ("message", "收到，我看一下", plain(MEMBERS[2]))]


@pytest.mark.parametrize("replies, scale", [
    (("1", "2", "？", "好", "A", "3"), 1.0),
    (("？", "1", "嗯", "2", "1", "Q"), 1.5),
])
def test_every_unread_short_reply_of_a_screen_is_read_in_its_bubble(replies, scale):
    entries = [Time("09:30"), Text("right", "明天的会议谁能参加？回复1")]
    senders = [MEMBERS[i % len(MEMBERS)] for i in range(len(replies))]
    entries += [Text("left", reply, sender=member) for reply, member in zip(replies, senders)]
    shown = render(ChatScene(key="flat_many_replies", entries=tuple(entries), avatars=True, scale=scale))
    rows = [r for r in perfect_rows(shown) if r[1] not in set(replies)]  # as if the page OCR missed them
    got = [(it.kind, it.name.strip().replace("？", "?"), plain(it.extras.get("sender")))
           for it in flat_items(shown, rows)]
    assert got == [("message", reply.replace("？", "?"), plain(member)) for reply, member in zip(replies, senders)]


def test_a_picture_the_views_bottom_cuts_under_its_nickname_is_a_picture_of_its_sender():
    # A drawn scene whose last picture (a meme, its print read as a reply
    # off the slot's pixels) the view's bottom edge cuts under its nickname.
    shown = render(generate_scene(3093))
    truth = [t for t in shown.truth if t.kind == "image" and t.side == "left"][-1]
    pictures = [it for it in flat_items(shown, perfect_rows(shown)) if it.kind == "image"]
    assert [plain(it.extras.get("sender")) for it in pictures if it.rect[1] < truth.rect[3] and
            it.rect[3] > truth.rect[1]] == [plain(truth.sender)]
    assert not any(it.kind == "message" and truth.rect[1] <= it.rect[1] < truth.rect[3]
                   for it in flat_items(shown, perfect_rows(shown)))
