"""Quote replies whose quote panel shows a quoted picture: an author line over
a thumbnail, the reply under the panel.  Either side, the bubble is one
message named "reply 引用 author 的消息 : 图片", and the bubbles around it
keep their own items."""
import pytest

from scenes import ChatScene, Quote, Text, Voice, render
from scenes.bubbles import quote_name
from scenes.model import QUOTED_PICTURE_TEXT
from scenes.scoring import perfect_rows


def _items(scene: ChatScene) -> list:
    import kestrix.chatlens as cl

    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return meta["items"]


def _picture_quote(side: str, reply: str, author: str, seed: int) -> Quote:
    return Quote(side, reply, quoted_author=author, quoted_text=QUOTED_PICTURE_TEXT, quoted_picture=True,
                 picture_seed=seed)


def _messages(items) -> list[tuple[str, str]]:
    return [(it.side, it.name.strip()) for it in items if it.kind == "message"]


# (side, reply, author, display scale, avatars): a short reply under a narrow
# panel, a reply wide enough that the panel reads like a file card, a bubble
# taller than the short-bubble finder takes.
QUOTES = [
    ("left", "嗯", "张伟", 1.0, True),
    ("left", "下周一开始执行新的报销流程", "Jack Ma", 1.5, True),
    ("right", "收到，我会准时到", "张伟", 1.0, True),
    ("right", "下周一开始执行新的报销流程", "周杰（仓库）", 1.0, True),
    ("right", "第二版方案已经上传到共享盘了", "138****5592", 1.5, True),
]


@pytest.mark.parametrize("side, reply, author, scale, avatars", QUOTES)
def test_picture_quote_reply_is_one_message_in_quote_form(side, reply, author, scale, avatars):
    scene = ChatScene(entries=(
        Text("left", "发票已经开好了，稍后快递给你"),
        _picture_quote(side, reply, author, seed=5),
        Text("right" if side == "left" else "left", "好的，我整理一下马上发你"),
    ), width=round(640 * scale), avatars=avatars, scale=scale)
    messages = _messages(_items(scene))
    assert (side, quote_name(reply, author, QUOTED_PICTURE_TEXT)) in messages
    # Neither the author line nor the bare reply is a message of its own.
    assert all(name not in (f"{author}:", reply) for _side, name in messages)
    assert [it.kind for it in _items(scene) if it.kind in ("image", "video", "media")] == []


def test_received_picture_quote_keeps_the_voice_under_it_apart():
    scene = ChatScene(entries=(
        Text("left", "发票已经开好了，稍后快递给你"),
        _picture_quote("left", "嗯", "张伟", seed=3),
        Voice("left", 3),
        Text("right", "？"),
    ), width=800)
    items = _items(scene)
    assert ("left", quote_name("嗯", "张伟", QUOTED_PICTURE_TEXT)) in _messages(items)
    assert [it.kind for it in items].count("voice") == 1
    assert not any(it.kind == "message" and it.name.strip() in ("张伟:", "嗯") for it in items)


def test_narrow_own_bubble_whose_thumbnail_fills_its_panel_is_no_picture():
    """A generated group chat (seed 1034) whose own quote bubble is hardly
    wider than its thumbnail: the bar is seen beside the author line "Bob:",
    and the short Latin name is the quote's author."""
    import kestrix.chatlens as cl
    from scenes.generator import generate_scene

    shown = render(generate_scene(1034, profile="classic"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    assert [it.kind for it in items if it.side == "right" and it.kind in ("image", "video", "media")] == []
    assert ("right", quote_name("OK的", "Bob", QUOTED_PICTURE_TEXT)) in _messages(items)
