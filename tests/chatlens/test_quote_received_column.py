"""Received quote replies at a large display scale whose picture avatars
give no measured column edge: the bubble, whose quote bar was found, starts
at the received bubbles' left edge that the look measured, so it is no
off-column item and keeps its quote-reply Name; the quote panel's lines (its author line, the quoted text)
belong to that quote and make no message of their own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Voice, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

JASON = "JasonXu @ 微信"
ZHENG = "【销售部】郑浩 @ 星河传媒有限公司"
SCENES = {
    # a quoted text and a quoted picture; the panel's author line stood alone
    "wechat-200": (
        dict(width=1974, scale=2.0, avatar_look=AvatarLook(size=43, margin=14, gap=9, picture=True, seed=108)),
        (Text("left", "我在路上，十分钟后到", sender=JASON), Text("left", "是", sender=JASON),
         Quote("left", "A", "小林", "帮我订一下周四去上海的高铁票", sender=JASON),
         Text("right", "第二版方案已经上传到共享盘了"),
         Quote("left", "今天的物流单号发群里了", "陈晨", "图片", sender=JASON, quoted_picture=True, picture_seed=3))),
    # the panel's author line and quoted text read as one cluster, in a view taller than its content
    "wecom-250": (
        dict(width=1872, height=1280, scale=2.5, theme="wecom", font="Noto Sans CJK SC",
             avatar_look=AvatarLook(size=39, margin=11, gap=11, picture=True, seed=642)),
        (Voice("left", seconds=43, sender=ZHENG),
         Quote("left", "可以", "王磊", "PPT 第3页的数据需要更新", sender=ZHENG),
         Text("right", "质检报告明天出来"))),
}


# Scenes whose fault is still open (key: reason); none now.
OPEN: dict[str, str] = {}


@pytest.fixture(scope="module", params=[
    pytest.param(key, marks=pytest.mark.xfail(reason=OPEN[key], strict=False)) if key in OPEN else key
    for key in sorted(SCENES)])
def analysed(request):
    dress, entries = SCENES[request.param]
    scene = render(ChatScene(entries=entries, avatars=True, key=f"quote-received-{request.param}", **dress))
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin)
    return entries, [it for it in meta["items"] if it.kind == "message"]


def test_received_quote_replies_keep_their_quote(analysed):
    entries, items = analysed
    names = [it.name.strip() for it in items]
    for q in (e for e in entries if isinstance(e, Quote)):
        assert f"{q.reply} 引用 {q.quoted_author} 的消息 : {q.quoted_text}" in names


def test_the_quote_panels_lines_make_no_message(analysed):
    entries, items = analysed
    quotes = [e for e in entries if isinstance(e, Quote)]
    assert not [it.name for it in items if "引用" not in it.name and
                any(q.quoted_author in it.name for q in quotes)]
    assert len(items) == sum(isinstance(e, (Text, Quote)) for e in entries)
