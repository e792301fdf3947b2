"""Large chat windows at the display scales a desktop offers.

A window of `LARGE_WINDOW_SIZE` screen pixels drawn at display scale s
(every size of the client's look s times larger, see `look`), in either of
the scene fonts; at 200 % and 250 %, the scales of a 4K screen, a window of
`LARGE_4K_WINDOW_SIZE`.  Each scene is a view scrolled to the chat's latest
messages and filled from a seeded mix of what a busy chat shows: long
received paragraphs, wrapped own messages, short replies, quote replies,
pictures, videos, voice messages, file cards, times and notices, in group
and private chats, with and without avatars.  The same name always renders
the same pixels.
"""
from __future__ import annotations

import dataclasses
import random

from .chat import page_height
from .fonts import FACE_NAMES
from .model import ChatScene, Entry, File, Notice, Picture, Quote, RenderedScene, Text, Time, Video, Voice
from .render import render

LARGE_WINDOW_SIZE = (900, 1100)             # px on screen: width, height
LARGE_4K_WINDOW_SIZE = (1800, 2000)         # px on a 4K screen at 200 % and 250 %
LARGE_4K_SCALES = (2.0, 2.5)
LARGE_WINDOW_SCALES = (1.0, 1.25, 1.5, 1.75, *LARGE_4K_SCALES)
SCENES_PER_SCALE = 5

_SENDERS = ("王芳 @ 微信", "李强 @ 星河科技有限公司", "陈静 @ 微信", "赵磊 @ 华远贸易有限公司")
_LONG_TEXTS = (
    "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，还有华南区的退货明细也一起发我，"
    "财务那边月底之前要把所有的对账单都整理出来，如果有对不上的地方请在表格里标红，我明天上午统一处理",
    "早上好，今天下午三点的评审会我们换到三楼的大会议室，投影仪已经调试好了，大家记得带上电脑，"
    "评审材料我已经放到共享盘里了，文件名是第三季度产品评审，有问题可以直接在文档里批注，我晚上统一整理",
    "这批货的包装要用加厚纸箱，每箱不超过二十公斤，外箱上贴好标签写清楚型号和数量，发货前拍照发群里确认，"
    "物流那边我已经联系好了，明天上午九点来提货，麻烦仓库的同事提前把货搬到一楼门口",
    "关于新版合同的几个条款我再说明一下：第一，付款周期改为三十天；第二，质保期延长到两年；第三，"
    "如果交货延迟超过一周，按每天千分之五计算违约金。请大家看一下有没有问题，没有的话周五前签回",
)
_MEDIUM_TEXTS = (
    "这批货下午三点前可以出库吗", "报表收到了，数据没问题", "我这边下午也可以帮忙核对数量",
    "样品今天能寄出吗，客户那边比较急", "SF1234567890 请注意查收", "好的，我整理一下马上发你",
    "明天上午的会议改到十点了", "颜色再深一点会更好，字也可以再大一些",
)
_OWN_TEXTS = (
    "收到，我会准时到", "可以，仓库已经在备货了", "明白，我跟仓库说一下",
    "好的，我让工厂再调一版，下周一之前把新的样品寄过去，到时候麻烦帮忙确认一下颜色和尺寸",
    "OK 那就按这个版本提交",
)
_SHORT_REPLIES = ("好", "嗯", "OK", "收到", "可以")
_TIMES = ("09:12", "10:20", "14:05", "昨天 18:30", "星期三 11:02")
_FILES = (("报价单2024.xlsx", "25.6K"), ("包装规格说明.pdf", "1.2M"), ("产品图片.zip", "18.4M"))


def _received(rng: random.Random, group: bool, text: str) -> Text:
    return Text("left", text, sender=rng.choice(_SENDERS) if group else None)


def _entry(rng: random.Random, group: bool) -> Entry:
    """One entry of a busy chat: long received paragraphs weigh most."""
    sender = rng.choice(_SENDERS) if group else None
    roll = rng.random()
    if roll < 0.26:
        return Text("left", rng.choice(_LONG_TEXTS), sender=sender)
    if roll < 0.40:
        return Text("left", rng.choice(_MEDIUM_TEXTS), sender=sender)
    if roll < 0.54:
        return Text("right", rng.choice(_OWN_TEXTS))
    if roll < 0.60:
        side = rng.choice(("left", "right"))
        return Text(side, rng.choice(_SHORT_REPLIES), sender=sender if side == "left" else None)
    if roll < 0.68:
        side = rng.choice(("left", "right"))
        return Quote(side, rng.choice(_OWN_TEXTS if side == "right" else _MEDIUM_TEXTS),
                     quoted_author="王芳" if side == "right" else "我", quoted_text=rng.choice(_MEDIUM_TEXTS),
                     sender=sender if side == "left" else None)
    if roll < 0.74:
        side = rng.choice(("left", "right"))
        return Picture(side, rng.choice((180, 200, 240)), rng.choice((135, 160, 200)), seed=rng.randrange(100),
                       sender=sender if side == "left" else None)
    if roll < 0.78:
        side = rng.choice(("left", "right"))
        return Video(side, duration=f"0:{rng.randrange(10, 60)}", seed=rng.randrange(100),
                     sender=sender if side == "left" else None)
    if roll < 0.84:
        side = rng.choice(("left", "right"))
        return Voice(side, rng.randrange(2, 40), sender=sender if side == "left" else None)
    if roll < 0.89:
        name, size = rng.choice(_FILES)
        side = rng.choice(("left", "right"))
        return File(side, name, size, sender=sender if side == "left" else None)
    if roll < 0.95:
        return Time(rng.choice(_TIMES))
    return Notice("陈静 撤回了一条消息")


def large_window_size(scale: float) -> tuple[int, int]:
    """The window's width and height on screen at `scale`."""
    return LARGE_4K_WINDOW_SIZE if scale in LARGE_4K_SCALES else LARGE_WINDOW_SIZE


def large_window_chat(scale: float, index: int) -> ChatScene:
    """Large window `index` at `scale`: entries enough to fill the view, which
    shows the page's bottom (the latest messages)."""
    rng = random.Random(f"large-window/{scale}/{index}")
    width, height = large_window_size(scale)
    group = index % 2 == 0
    entries: list[Entry] = [Time(rng.choice(_TIMES)), _received(rng, group, rng.choice(_LONG_TEXTS))]
    scene = ChatScene(key=f"large_{int(scale * 100)}_{index}", width=width, entries=tuple(entries),
                      avatars=index % 3 == 1, theme="wecom" if index == 3 else "wechat", scale=scale,
                      font=FACE_NAMES[index % len(FACE_NAMES)])
    while page_height(scene) < height:
        entries.append(_entry(rng, group))
        scene = dataclasses.replace(scene, entries=tuple(entries))
    return dataclasses.replace(scene, height=height, scroll=page_height(scene) - height)


def large_window_names() -> tuple[str, ...]:
    return tuple(f"large_{int(s * 100)}_{i}" for s in LARGE_WINDOW_SCALES for i in range(SCENES_PER_SCALE))


def large_window_scale(name: str) -> float:
    return int(name.split("_")[1]) / 100.0


def render_large_window(name: str) -> RenderedScene:
    """Large window `name` ("large_<scale in percent>_<index>") as the screen shows it."""
    try:
        prefix, percent, index = name.split("_")
        scale, i = int(percent) / 100.0, int(index)
    except ValueError:
        raise KeyError(f"no large window {name!r}; names read large_<percent>_<index>") from None
    if prefix != "large" or scale not in LARGE_WINDOW_SCALES or not 0 <= i < SCENES_PER_SCALE:
        raise KeyError(f"no large window {name!r}; known: {', '.join(large_window_names())}")
    return render(large_window_chat(scale, i))
