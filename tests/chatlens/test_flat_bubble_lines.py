"""The flat tree on scaled group chats: a short bubble line well below its
nickname sits on the bubble's plain fill and stays a message, two bubbles
of one sender come out as two messages, and a voice bubble whose icon the
engine read into its duration is a voice message."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows


def flat_items(scene, rows=None):
    shown = render(scene)
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown) if rows is None else rows, origin=shown.origin,
                                         image_size=shown.image.size, image_obj=shown.image)
    return meta["items"]


def received(items):
    return [(it.kind, it.name.strip(), it.extras.get("sender", "")) for it in items if it.side == "left"
            and it.kind != "sender"]


@pytest.mark.parametrize("scale", [1.0, 1.5, 1.75])
def test_short_bubbles_under_nicknames_stay_messages(scale):
    entries = (Time("18:12"), Text("left", "这周的周报记得提交", sender="小马 @ 某某新材料"),
               Text("left", "1", sender="Bob @ 启明电子股份有限公司"), Text("left", "哦", sender="吴敏 @ 微信"))
    items = flat_items(ChatScene(key="flat_short", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("message", "这周的周报记得提交", "小马 @ 某某新材料"),
                               ("message", "1", "Bob @ 启明电子股份有限公司"), ("message", "哦", "吴敏 @ 微信")]


@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_two_bubbles_of_one_sender_are_two_messages(scale):
    member = "138****1521 @ 某某新材料"
    entries = (Text("left", "对", sender=member), Text("left", "老板说先别动，等通知", sender=member),
               Text("right", "收到"))
    items = flat_items(ChatScene(key="flat_two_bubbles", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("message", "对", member), ("message", "老板说先别动，等通知", member)]
    assert [(it.kind, it.name.strip()) for it in items if it.side == "right"] == [("message", "收到")]


@pytest.mark.parametrize("read", [') 56"', '（ 4"'])
def test_voice_icon_read_into_its_duration(read):
    rows = [[[[20.0, 200.0], [135.0, 200.0], [135.0, 217.0], [20.0, 217.0]], "135****7594@微信", 0.99],
            [[[27.0, 229.0], [74.0, 229.0], [74.0, 250.0], [27.0, 250.0]], read, 0.77]]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=(0, 0), image_size=(608, 400))
    voices = [it for it in meta["items"] if it.kind == "voice"]
    assert len(voices) == 1 and voices[0].extras["sender"] == "135****7594@微信"
    assert voices[0].extras["duration"] == read.split()[-1].rstrip('"')
