"""Ready scenes shared by tests and benchmarks.

Every scene is deterministic: the same name always renders the same pixels.
"""
from __future__ import annotations

from typing import Callable

from PIL import Image

from .model import (ChatScene, File, Notice, Picture, Quote, RenderedScene, Scene, SessionListScene,
                    SessionRow, StickyFold, Text, Time, Truth, Video, Voice)
from .render import render

# Group members: external contacts carry " @ 微信", enterprise members " @ " and
# their company.
WANG_FANG = "王芳 @ 微信"
CHEN_JING = "陈静 @ 微信"
LI_QIANG = "李强 @ 星河科技有限公司"
ZHAO_LEI = "赵磊 @ 华远贸易有限公司"


def one_to_one_chat() -> ChatScene:
    """A private chat: no nickname rows, two time rows, short and wrapped texts."""
    return ChatScene(key="one_to_one", entries=(
        Time("昨天 18:30"),
        Text("left", "在吗？明天上午的会议改到十点了"),
        Text("right", "收到，我会准时到"),
        Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，谢谢"),
        Text("right", "好的，我整理一下马上发你"),
        Time("14:05"),
        Text("left", "报表收到了，数据没问题"),
        Text("right", "OK 那就按这个版本提交"),
    ))


def group_chat() -> ChatScene:
    """A group chat: bursts under nickname rows, external and enterprise members."""
    return ChatScene(key="group", entries=(
        Time("09:12"),
        Text("left", "大家早上好，今天的物流单号我发群里了", sender=WANG_FANG),
        Text("left", "SF1234567890 请注意查收", sender=WANG_FANG),
        Text("left", "这批货下午三点前可以出库吗", sender=LI_QIANG),
        Text("right", "可以，仓库已经在备货了"),
        Notice("陈静 撤回了一条消息"),
        Text("left", "我这边下午也可以帮忙核对数量", sender=CHEN_JING),
        Text("left", "出库单请发我邮箱", sender=ZHAO_LEI),
        Text("left", "我再补充一下，包装要用加厚纸箱", sender=ZHAO_LEI),
        Text("right", "明白，我跟仓库说一下"),
    ))


def media_chat() -> ChatScene:
    """Pictures, a video with its badge, voice messages, a file card and a quote reply."""
    return ChatScene(key="media", entries=(
        Time("10:20"),
        Picture("left", 180, 135, seed=7),
        Text("right", "这张图是新包装的样品吗"),
        Video("left", duration="0:15", seed=11),
        Voice("left", 6),
        Voice("right", 12),
        File("left", "报价单2024.xlsx", "25.6K"),
        Quote("right", "价格没问题，明天下单", quoted_author="王芳",
              quoted_text="这是最新的报价单，请确认"),
        Picture("right", 150, 200, seed=3),
    ))


def short_replies_chat() -> ChatScene:
    """Short replies at the bottom of the view, where whole-image OCR often misses them."""
    return ChatScene(key="short_replies", height=640, anchor="bottom", entries=(
        Time("16:40"),
        Text("left", "样品今天能寄出吗", sender=WANG_FANG),
        Text("right", "今天下午就寄"),
        Text("left", "那我明天早上去前台取", sender=WANG_FANG),
        Text("right", "好"),
        Text("left", "嗯", sender=LI_QIANG),
        Text("right", "OK"),
    ))


def wecom_chat() -> ChatScene:
    """The enterprise client's look: own messages in pale blue bubbles."""
    return ChatScene(key="wecom", theme="wecom", entries=(
        Time("星期三 11:02"),
        Text("left", "合同的盖章版已经寄出", sender=ZHAO_LEI),
        Text("right", "好的，收到后我通知你"),
        Quote("right", "这个地址对吗", quoted_author="赵磊", quoted_text="寄到公司前台"),
        Voice("right", 4),
        Text("right", "嗯"),
    ))


def session_list() -> SessionListScene:
    """The session list: a folded pinned row, badges, mute hints, pinned and selected rows."""
    return SessionListScene(key="session_list", height=560, rows=(
        StickyFold(3),
        SessionRow("项目群", "王芳: 今天的物流单号发群里了", "12:30", unread=3, pinned=True, seed=1),
        SessionRow("李强", "合同已经寄出", "11:58", selected=True, seed=2),
        SessionRow("采购部通知", "下周一开始执行新的报销流程", "10:05", unread=12, mute=True, seed=3),
        SessionRow("陈静", "[图片]", "昨天", unread=1, seed=4),
        SessionRow("华远贸易客户群", "赵磊: 出库单请发我邮箱", "昨天", mute=True, seed=5),
        SessionRow("文件传输助手", "报价单2024.xlsx", "星期一", seed=6),
        SessionRow("张伟", "好的，周末见", "3月12日", seed=7),
    ))


ANNA = "Anna @ 微信"
BOB = "Bob @ 星河科技有限公司"


def avatars_chat() -> ChatScene:
    """The client's look with avatars beside every message: letter avatars on
    coloured squares, a burst of long wrapped messages from one sender, an own
    wide bubble whose last line is short."""
    return ChatScene(key="avatars", width=700, avatars=True, entries=(
        Time("09:30"),
        Text("left", "早上好，今天下午三点的评审会我们换到三楼的大会议室，投影仪已经调试好了，"
                     "大家记得带上电脑", sender=ANNA),
        Text("left", "另外评审材料我已经放到共享盘里了，文件名是第三季度产品评审，有问题可以直接"
                     "在文档里批注，我晚上统一整理", sender=ANNA),
        Text("left", "收到请回复一下", sender=ANNA),
        Text("right", "收到"),
        Text("left", "我这边没问题", sender=BOB),
        Text("right", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据谢谢"),
    ))


def media_pairs_chat() -> ChatScene:
    """Consecutive pictures, a picture with the text that follows it, quote
    replies sent and received, voice messages on both sides."""
    return ChatScene(key="media_pairs", width=760, entries=(
        Time("15:12"),
        Picture("left", 180, 135, seed=21),
        Picture("left", 160, 200, seed=22),
        Text("left", "这两张是仓库今天拍的"),
        Picture("right", 200, 150, seed=23),
        Text("right", "这是我们这边的样品"),
        Quote("left", "颜色再深一点会更好，另外包装盒上的字也可以再大一些，这样放在货架上更显眼",
              quoted_author="我", quoted_text="这是我们这边的样品"),
        Quote("right", "好的，我让工厂再调一版", quoted_author="王芳", quoted_text="颜色再深一点会更好"),
        Voice("left", 9),
        Voice("right", 23),
        Video("right", duration="0:42", seed=24),
    ))


def voice_transcripts_chat() -> ChatScene:
    """Voice messages the client has turned into text: the transcript and its
    completion mark under the bubble, received and sent; a plain voice message."""
    return ChatScene(key="voice_transcripts", entries=(
        Time("11:20"),
        Voice("left", 6, transcript="好的，我下午过去取", sender=WANG_FANG),
        Voice("right", 12, transcript="明天上午十点在公司门口见，记得带上合同"),
        Voice("left", 3, sender=WANG_FANG),
        Text("right", "收到"),
    ))


def session_list_at(scale: float) -> SessionListScene:
    """The session list at a display scale: badges (one "99+"), mute marks,
    a pinned and a selected row, the folded pinned chats."""
    return SessionListScene(key=f"sessions_{int(scale * 100)}", scale=scale, width=int(300 * scale), rows=(
        StickyFold(2),
        SessionRow("项目群", "王芳: 今天的物流单号发群里了", "12:30", unread=3, pinned=True, seed=1),
        SessionRow("李强", "合同已经寄出", "11:58", selected=True, seed=2),
        SessionRow("采购部通知", "下周一开始执行新的报销流程", "10:05", unread=12, mute=True, seed=3),
        SessionRow("客户服务群", "[图片]", "昨天", unread=128, seed=4),
        SessionRow("华远贸易客户群", "赵磊: 出库单请发我邮箱", "昨天", mute=True, seed=5),
        SessionRow("文件传输助手", "报价单2024.xlsx", "星期一", seed=6),
        SessionRow("张伟", "好的，周末见", "3月12日", seed=7),
    ))


def cut_edges_chat() -> ChatScene:
    """A view scrolled into a chat: the first bubble's top line is scrolled out
    above the view, and a picture is cut by the view's bottom edge."""
    return ChatScene(key="cut_edges", width=640, height=300, scroll=44, entries=(
        Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，"
                     "还有华南区的退货明细也一起发我，谢谢"),
        Text("right", "收到，我整理一下"),
        Time("15:20"),
        Text("left", "好的，明天上午发给你"),
        Picture("left", 180, 135, seed=5),
    ))


def short_quotes_chat() -> ChatScene:
    """Quote replies sent and received whose reply is one short word or
    three characters, under their quoted messages; two received ones in a row."""
    return ChatScene(key="short_quotes", width=640, entries=(
        Text("left", "这批货今天能发吗"),
        Quote("right", "好的", quoted_author="王芳", quoted_text="这批货今天能发吗"),
        Text("right", "样品已经寄出了"),
        Text("right", "明天上午十点到"),
        Quote("left", "可以", quoted_author="我", quoted_text="样品已经寄出了"),
        Quote("left", "收到了", quoted_author="我", quoted_text="明天上午十点到"),
        Quote("right", "行", quoted_author="王芳", quoted_text="颜色再深一点会更好"),
    ))


LIBRARY: dict[str, Callable[[], Scene]] = {
    "avatars": avatars_chat,
    "media_pairs": media_pairs_chat,
    "voice_transcripts": voice_transcripts_chat,
    "sessions_100": lambda: session_list_at(1.0),
    "sessions_125": lambda: session_list_at(1.25),
    "sessions_150": lambda: session_list_at(1.5),
    "one_to_one": one_to_one_chat,
    "group": group_chat,
    "media": media_chat,
    "short_replies": short_replies_chat,
    "wecom": wecom_chat,
    "session_list": session_list,
    "cut_edges": cut_edges_chat,
    "short_quotes": short_quotes_chat,
}


def library_names() -> tuple[str, ...]:
    return tuple(LIBRARY)


def library_scene(name: str) -> Scene:
    """The description of a ready scene, by name."""
    try:
        return LIBRARY[name]()
    except KeyError:
        raise KeyError(f"no library scene {name!r}; known: {', '.join(LIBRARY)}") from None


def render_library_scene(name: str) -> RenderedScene:
    return render(library_scene(name))


def demo_scene() -> ChatScene:
    """A group chat that shows most of what the analyser reads, on one screen."""
    return ChatScene(key="demo", entries=(
        Time("14:05"),
        Text("left", "新包装的样品到了，大家看一下", sender=WANG_FANG),
        Picture("left", 180, 135, seed=7, sender=WANG_FANG),
        Text("left", "颜色比上一批深一点", sender=LI_QIANG),
        Quote("right", "可以，就按这个颜色", quoted_author="李强",
              quoted_text="颜色比上一批深一点"),
        Notice("陈静 撤回了一条消息"),
        File("left", "包装规格说明.pdf", "1.2M", sender=CHEN_JING),
        Text("right", "好"),
    ))


def render_demo_scene() -> tuple[Image.Image, tuple[Truth, ...]]:
    """The demo screenshot and its truth, for the project's demonstration."""
    rendered = render(demo_scene())
    return rendered.image, rendered.truth
