"""Nickname rows told by their pixels: small grey ink on the chat
background at the left edge of the message right under it.  A bare name, a
name with a remark, a glued "nick@suffix" and a long Latin enterprise row
each name the messages under them, at 100 % and 200 %, clean and after a
JPEG round trip; none of them comes out as a message of its own."""
import dataclasses

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.model import AvatarLook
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


AVATARS = {"16 px at 100 %": (AvatarLook(size=16, gap=4), 1.0), "48 px at 200 %": (AvatarLook(size=48, gap=12), 2.0)}


@pytest.mark.parametrize("avatars", sorted(AVATARS))
def test_letters_on_avatar_tiles_are_no_content(avatars):
    look, scale = AVATARS[avatars]
    scene = dataclasses.replace(group_chat(), avatar_look=look, scale=scale, width=round(640 * scale))
    shown = render(scene)
    _text, pseudo = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    _text, flat = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                        image_obj=shown.image)
    for items in (pseudo["items"], flat["items"]):
        assert received(items) == expected()
        names = [it.name.strip() for it in items]
        assert not any(len(n) == 1 and n[0] in "林王CDT我" for n in names if n not in ("好",))


def without_first_glyph(rows, name):
    """The rows with the nickname row `name` read as an engine that lost its
    first glyph reads it: the text and the box start one glyph later."""
    out = []
    for corners, text, score in rows:
        if text == name:
            xs = [p[0] for p in corners]
            glyph = (max(xs) - min(xs)) / len(name)
            corners = [[x + glyph if x == min(xs) else x, y] for x, y in corners]
            text = name[1:]
        out.append([corners, text, score])
    return out


def two_members(key, scale, first, second):
    """Two received messages, (text, sender) each, with an own reply between them."""
    entries = (Time("10:15"), Text("left", first[0], sender=first[1]), Text("right", "好的"),
               Text("left", second[0], sender=second[1]))
    return render(ChatScene(key=key, entries=entries, avatars=True, scale=scale, width=round(640 * scale)))


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_nickname_row_that_lost_its_head_is_read_again(scale):
    shown = two_members("lost_head", scale, ("样品今天能寄出吗", "黄晓明"), ("收到", "钱多多"))
    rows = without_first_glyph(without_first_glyph(perfect_rows(shown), "黄晓明"), "钱多多")
    _text, pseudo = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    _text, flat = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size, image_obj=shown.image)
    for items in (pseudo["items"], flat["items"]):
        assert received(items) == [("样品今天能寄出吗", "黄晓明"), ("收到", "钱多多")]


@pytest.mark.parametrize("scale", [1.0, 2.25])
def test_a_one_character_reply_under_a_nickname_row_stays_apart(scale):
    shown = two_members("nick_then_char", scale, ("收", "Christopher.Wang.SH"), ("是", "张三-Sales"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    assert received(meta["items"]) == [("收", "Christopher.Wang.SH"), ("是", "张三-Sales")]
