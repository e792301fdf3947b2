"""A text drawn on a message bubble is that bubble's message, whatever it
reads like: one that opens with a medium's name ("链接是…", "文件在…") or whose lines
hold a file's name is no media block, and a "名称：值" line in a bubble of its own under another
message of the speaker is no quote block's author line to join to it."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.scoring import perfect_rows

LINK = "链接是 https://www.example.com/p/8801，首付款¥3,000在签约后七个工作日内支付，预计两到三天可以上线"
FILE_WORD = "文件在共享盘里，大家记得带上电脑"
FILE_LIKE = "报价单2024.xlsx 里第二页要改，运输途中破损的我们负责补发，客户那边要求月底前全部到货，质检报告明天出来"


def _analysed(entries, scale, jpeg_quality=None):
    shown = render(ChatScene(width=800, scale=scale, key="texts-on-bubbles", entries=tuple(entries),
                             jpeg_quality=jpeg_quality))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return meta["items"]


def _messages(items):
    return [it.name.replace(" ", "") for it in items if it.kind == "message"]


@pytest.mark.parametrize("scale, jpeg_quality", [(1.0, None), (1.0, 80), (1.75, None)])
@pytest.mark.parametrize("entries, shown", [
    ((Text("left", "好的"), Text("right", LINK)), LINK),
    ((Text("right", "收到"), Text("left", FILE_WORD)), FILE_WORD),
    ((Text("left", "会议纪要我已经发到群里了"), Text("left", "报销金额：¥86.50")), "报销金额：¥86.50"),
    ((Text("right", "这件我要了"), Text("right", "单价：12.80元，500件起订")), "单价：12.80元，500件起订"),
    ((Text("right", "收到"), Text("left", FILE_LIKE)), FILE_LIKE),
])
def test_a_text_on_a_message_bubble_is_its_own_message(entries, shown, scale, jpeg_quality):
    items = _analysed(entries, scale, jpeg_quality)
    assert not [it for it in items if it.kind in ("media", "transfer")]
    assert shown.replace(" ", "") in _messages(items)
    assert len(_messages(items)) == len(entries)


PRICES = ("首付款￥3,000在签约后七个工作日内支付，运输途中破损的我们负责补发，尾款￥18,600.00验收后付清",
          "已经转账了，请查收，运费￥25由我们承担，每件12.80元，含税，已收款的请回复",
          "这件￥128包邮")


@pytest.mark.parametrize("font", ["Noto Sans CJK SC", "WenQuanYi Micro Hei"])
@pytest.mark.parametrize("jpeg_quality", [None, 75, 84])
@pytest.mark.parametrize("side", ["left", "right"])
def test_a_price_on_a_bubble_saved_as_jpeg_is_a_message(side, jpeg_quality, font):
    shown = render(ChatScene(width=560, scale=1.0, font=font, key="prices", jpeg_quality=jpeg_quality,
                             entries=tuple(Text(side, p) for p in PRICES)))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [it.kind for it in meta["items"]] == ["message"] * len(PRICES)
