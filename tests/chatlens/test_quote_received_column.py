"""A received quote reply at a large display scale whose picture avatars
give no measured column edge: the bubble starts at the received bubbles'
left edge that the look measured, so it is no off-column item, keeps its
quote-reply Name, and its quote panel's author line makes no message of
its own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

SENDER = "JasonXu @ 微信"
QUOTES = (
    Quote("left", "A", "小林", "帮我订一下周四去上海的高铁票", sender=SENDER),
    Quote("left", "今天的物流单号发群里了", "陈晨", "图片", sender=SENDER, quoted_picture=True, picture_seed=3),
)


@pytest.fixture(scope="module")
def items():
    entries = (Text("left", "我在路上，十分钟后到", sender=SENDER), Text("left", "是", sender=SENDER),
               QUOTES[0], Text("right", "第二版方案已经上传到共享盘了"), QUOTES[1])
    scene = render(ChatScene(entries=entries, width=1974, scale=2.0, avatars=True, key="quote-received-column",
                             avatar_look=AvatarLook(size=43, margin=14, gap=9, picture=True, seed=108)))
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin)
    return [it for it in meta["items"] if it.kind == "message"]


def test_received_quote_replies_keep_their_quote(items):
    names = [it.name.strip() for it in items]
    for q in QUOTES:
        assert f"{q.reply} 引用 {q.quoted_author} 的消息 : {q.quoted_text}" in names


def test_the_quote_panels_author_lines_make_no_message(items):
    names = [it.name.strip().rstrip(":：").strip() for it in items]
    assert not any(n in ("小林", "陈晨") for n in names)
    assert len(items) == 5
