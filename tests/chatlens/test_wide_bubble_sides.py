"""A bubble's side follows from the bubble, not from where its text runs:
a long received message whose text crosses the middle of the window, or an
own one wide enough to reach the left column in a narrow window, keeps its
side, its sender and all its lines; an own message whose text stands
centred in the window is no notice."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows

CHEN = "陈静 @ 某某新材料"
ZHAO = "赵磊 @ 华远贸易有限公司"
LONG_RECEIVED = "请各组负责人提前安排好人手，上线之后请大家帮忙测试一下支付流程，客户那边要求月底前全部到货"
LONG_OWN = ("这批货的包装要换成加厚纸箱，盘点结果周三之前汇总给我，预计两到三天可以上线，"
            "我要核对一下第三季度华东区的数据，合同第5条的付款方式需要再确认一下，谢谢")
NOTO = "Noto Sans CJK SC"
WIDE_AVATARS = AvatarLook(size=38, margin=14, gap=12, top=2)   # a little larger than the default
TALL_RECEIVED = ("还有华南区的退货明细也一起发我，盘点结果周三之前汇总给我，评审材料我已经放到共享盘里了，"
                 "首付款30%在签约后七个工作日内支付，有问题可以直接在文档里批注！")


def _compact(text):
    return "".join(str(text).split())


def _analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def _item_reading(items, text):
    """(kind, side, sender) of the one item whose name is `text`, blanks aside."""
    hits = [it for it in items if _compact(it.name) == _compact(text)]
    assert len(hits) == 1, [(it.kind, it.side, it.name) for it in items]
    it = hits[0]
    sender = it.extras.get("sender", "") if isinstance(it.extras, dict) else ""
    return it.kind, it.side, str(sender)


@pytest.mark.parametrize("scene, text, reading", [
    # Without avatars at 175 %: the long received bubble's text starts inside
    # its padding, right of the left column, and runs over the middle.
    pytest.param(ChatScene(width=938, scale=1.75, entries=(
        Text("right", "客户那边确认了，按原计划走"),
        Text("left", LONG_RECEIVED, sender=CHEN),
        Text("right", "尺寸是 120x80cm，重量 35kg"),
        Text("left", "今天的物流单号发群里了", sender=CHEN),
    )), LONG_RECEIVED, ("message", "left", CHEN), id="received-text-over-the-middle"),
    # A narrow view with avatars: the own bubble's text reaches from the
    # left column to the right one.
    pytest.param(ChatScene(width=640, scale=1.75, font=NOTO, avatars=True, avatar_look=WIDE_AVATARS, entries=(
        Text("left", "好的"),
        Text("right", LONG_OWN),
    )), LONG_OWN, ("message", "right", ""), id="own-text-over-both-columns"),
    # Six wrapped lines at 175 %: taller than a column of nickname rows may
    # grow, yet all on one bubble.
    pytest.param(ChatScene(width=654, scale=1.75, font=NOTO, theme="wecom", avatars=True,
                           avatar_look=AvatarLook(size=38, margin=17, gap=12, top=2), entries=(
        Text("left", "会议纪要我已经发到群里了", sender=ZHAO),
        Text("left", TALL_RECEIVED, sender=ZHAO),
    )), TALL_RECEIVED, ("message", "left", ZHAO), id="received-bubble-taller-than-a-column-merge"),
    # A short own message whose text stands right in the middle of a narrow
    # view at 175 %: a green bubble beside the own avatar, not a notice.
    pytest.param(ChatScene(width=601, scale=1.75, font=NOTO, avatars=True, avatar_look=WIDE_AVATARS, entries=(
        Text("right", "会议纪要我已经发到群里了"),
        Text("left", "对"),
    )), "会议纪要我已经发到群里了", ("message", "right", ""), id="own-text-centred-in-the-view"),
])
def test_a_bubble_keeps_its_side_sender_and_lines(scene, text, reading):
    _shown, items = _analysed(scene)
    assert _item_reading(items, text) == reading


def test_notices_and_times_stay_centred_beside_wide_bubbles():
    from scenes import Notice, Time
    scene = ChatScene(width=640, scale=1.75, font=NOTO, avatars=True, avatar_look=WIDE_AVATARS, entries=(
        Time("10:20"),
        Notice("你撤回了一条消息"),
        Text("right", LONG_OWN),
    ))
    _shown, items = _analysed(scene)
    kinds = [(it.kind, it.side) for it in items]
    assert ("time", "") in kinds and ("system", "center") in kinds, kinds
    assert _item_reading(items, LONG_OWN) == ("message", "right", "")
