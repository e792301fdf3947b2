"""Nickname rows told by their pixels: small grey ink on the chat
background at the left edge of the message right under it.  A bare name, a
name with a remark, a glued "nick@suffix" and a long Latin enterprise row
each name the messages under them, at 100 % and 200 %, clean and after a
JPEG round trip; none of them comes out as a message of its own."""
import dataclasses

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

MEMBERS = ["林晓", "王芳（仓库）", "Coco陈@微信", "Daniel.Chen @ 启明电子", "Tony"]


def group_chat() -> ChatScene:
    entries = [Time("10:15")]
    for i, member in enumerate(MEMBERS):
        entries += [Text("left", f"第{i + 1}批货已经到仓库了", sender=member),
                    Text("left", "好", sender=member),
                    Text("right", "收到")]
    return ChatScene(key="bare_nicknames", entries=tuple(entries), avatars=True)


def unspaced(text: str) -> str:
    return "".join(text.split())


def expected():
    return [(text, unspaced(m)) for i, m in enumerate(MEMBERS) for text in (f"第{i + 1}批货已经到仓库了", "好")]


LOOKS = {"100": {}, "200": {"scale": 2.0}, "jpeg": {"jpeg_quality": 80}}


def shown_scene(look: str):
    scene = group_chat()
    changes = dict(LOOKS[look])
    if "scale" in changes:
        changes["width"] = round(scene.width * changes["scale"])
    return render(dataclasses.replace(scene, **changes))


def received(items):
    return [(it.name.strip(), unspaced(it.extras.get("sender", ""))) for it in items
            if it.kind == "message" and it.side == "left"]


@pytest.mark.parametrize("look", sorted(LOOKS))
def test_pseudo_tree_names_every_sender(look):
    shown = shown_scene(look)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    assert received(meta["items"]) == expected()


@pytest.mark.parametrize("look", sorted(LOOKS))
def test_flat_tree_names_every_sender(look):
    shown = shown_scene(look)
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    assert received(meta["items"]) == expected()
