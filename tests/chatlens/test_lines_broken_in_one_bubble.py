"""A message its sender broke into lines (a short head line, points on
lines of their own, a blank line between paragraphs) stands on one bubble's
fill with no band of the chat background between its lines: it is one
message, whole, at any scale and as a JPEG copy, read from perfect rows or
by the real engine.  Two bubbles of one speaker stacked at the client's
gaps stay two messages.  A quote block whose panel is drawn in the chat
background's grey stands inside its reply's bubble: one quote reply."""
from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.bubbles import quote_name
from scenes.model import Spacing
from scenes.style import DEFAULT_PALETTE, OWN_STYLES
from scenes.scoring import perfect_rows

HEADED = "通知\n1. 今天下午三点的评审会换到三楼\n2. 投影仪已经调试好了\n3. 大家记得带上电脑"
PARAGRAPHS = "收到，\n那我明天早上去前台取\n\n这个问题我来跟进\n客户那边要求月底前全部到货"
GREETING = "Hi all,\n\n首付款30%在签约后七个工作日内支付\n尾款在验收合格后支付"


def bare(text):
    return "".join(text.split())


def messages(shown, rows):
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    return [bare(it.name) for it in meta["items"] if it.kind == "message"]


# (the broken message, its side, display scale, JPEG quality or None)
@pytest.mark.parametrize("text, side, scale, jpeg", [
    (HEADED, "left", 1.0, None),
    (PARAGRAPHS, "right", 1.0, 80),
    (GREETING, "left", 1.5, None),
    (HEADED, "right", 2.5, 90),
])
def test_a_message_broken_into_lines_is_one_message(text, side, scale, jpeg):
    shown = render(ChatScene(width=900, scale=scale, jpeg_quality=jpeg, key="broken-lines",
                             entries=(Text("left", "好的"), Text(side, text), Text("right", "嗯"))))
    got = messages(shown, perfect_rows(shown))
    assert bare(text) in got
    assert len(got) == 3


def test_the_engine_reads_a_message_broken_into_lines_as_one(scene_ocr):
    shown = render(ChatScene(width=900, key="broken-lines-engine",
                             entries=(Text("left", PARAGRAPHS), Text("right", HEADED))))
    got = messages(shown, scene_ocr.rows(shown))
    assert len(got) == 2
    assert got[0].startswith(bare("收到，那我明天")) and got[0].endswith(bare("月底前全部到货"))
    assert got[1].startswith(bare("通知1.")) and got[1].endswith(bare("带上电脑"))


# (the gap between two bubbles of one speaker in px at 100 %, display scale)
@pytest.mark.parametrize("run_gap, scale", [(7, 1.0), (10, 1.5), (14, 1.0), (7, 2.0)])
def test_stacked_bubbles_of_one_speaker_stay_apart(run_gap, scale):
    parts = ("通知", "明天上午的会议改到十点了", "大家记得带上电脑")
    shown = render(ChatScene(width=900, scale=scale, spacing=Spacing(run_gap=run_gap), key="stacked-bubbles",
                             entries=tuple(Text("left", p) for p in parts)))
    assert messages(shown, perfect_rows(shown)) == [bare(p) for p in parts]


PANEL_ON_BACKGROUND = replace(DEFAULT_PALETTE, received=replace(DEFAULT_PALETTE.received,
                                                                quote_panel=DEFAULT_PALETTE.background))


# (the quote reply, display scale): its quote block's panel drawn in the
# chat background's grey, inside the white bubble over the reply.
@pytest.mark.parametrize("quote, scale", [
    (Quote("left", "那我明天早上去前台取", "王磊", "图片", quoted_picture=True, picture_seed=7), 1.0),
    (Quote("left", "好的", "李明", "尺寸是 120x80cm，重量 35kg，包装要用加厚纸箱"), 1.5),
    (Quote("left", "收到，我会准时到", "王芳", "今天下午三点的评审会我们换到三楼的大会议室，投影仪已经调试好了"), 2.25),
])
def test_a_quote_block_on_a_panel_of_the_background_grey_stays_in_its_reply(quote, scale):
    shown = render(ChatScene(width=900, scale=scale, palette=PANEL_ON_BACKGROUND, key="panel-on-background",
                             entries=(Text("right", "在吗"), quote, Text("right", "嗯"))))
    got = messages(shown, perfect_rows(shown))
    assert got == [bare("在吗"), bare(quote_name(quote.reply, quote.quoted_author, quote.quoted_text)), bare("嗯")]


MEMBER = "陈晓 @ 星河传媒"
LONG_QUOTED = "下周一上午十点在三楼会议室开评审会，请各位提前看一下方案，有问题今天下班前发给我"


# (the quote reply, display scale, JPEG quality or None): a member's quote
# reply in a group chat, its panel in the chat background's grey, under the
# member's nickname row.  The quote is one quote reply with its sender; the
# nickname row stays the sender's row, never a message of its own.
@pytest.mark.parametrize("quote, scale, jpeg", [
    (Quote("left", "行吧", "李强", "图片", sender=MEMBER, quoted_picture=True, picture_seed=5), 1.0, 92),
    (Quote("left", "那我明天早上去前台取", "王磊", LONG_QUOTED, sender=MEMBER), 1.0, 80),
    (Quote("left", "好的", "李明", "尺寸是 120x80cm，重量 35kg，包装要用加厚纸箱", sender=MEMBER), 1.5, None),
    (Quote("left", "收到，我会准时到", "王芳", LONG_QUOTED, sender=MEMBER), 2.0, 90),
])
def test_a_members_quote_on_a_background_grey_panel_keeps_its_nickname_row(quote, scale, jpeg):
    shown = render(ChatScene(width=round(640 * scale), scale=scale, palette=PANEL_ON_BACKGROUND, jpeg_quality=jpeg,
                             key="member-panel-on-background",
                             entries=(Text("left", "在吗", sender="李雷"), quote, Text("right", "嗯"))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    got = [(bare(it.name), it.extras.get("sender")) for it in meta["items"] if it.kind == "message"]
    assert got == [(bare("在吗"), "李雷"),
                   (bare(quote_name(quote.reply, quote.quoted_author, quote.quoted_text)), MEMBER), (bare("嗯"), None)]


# (the quote reply, its side, display scale, JPEG quality or None): the
# quote's author line ends in the full-width colon, as a short head line of
# a message does, and its quoted text runs on for sentences, on a panel in
# the chat background's grey: the author line, the quoted text and the
# reply are one quote reply, from perfect rows and from the engine's.
FULL_WIDTH = [
    (Quote("left", "好的", "李明", LONG_QUOTED, author_colon="："), 1.0, None),
    (Quote("left", "收到，我会准时到", "王芳", LONG_QUOTED, author_colon="："), 1.5, 85),
    (Quote("left", "行", "赵磊", "寄到公司前台", author_colon="："), 2.0, None),
    (Quote("left", "那我明天早上去前台取", "陈晨", LONG_QUOTED, sender=MEMBER, author_colon="："), 1.25, 90),
]


def _full_width_scene(quote, scale, jpeg):
    return render(ChatScene(width=round(640 * scale), scale=scale, palette=PANEL_ON_BACKGROUND, jpeg_quality=jpeg,
                            key="full-width-author", entries=(Text("left", "在吗", sender="李雷"), quote,
                                                              Text("right", "嗯"))))


@pytest.mark.parametrize("quote, scale, jpeg", FULL_WIDTH)
def test_a_quote_whose_author_line_ends_in_a_full_width_colon_is_one_reply(quote, scale, jpeg):
    shown = _full_width_scene(quote, scale, jpeg)
    assert messages(shown, perfect_rows(shown)) == [
        bare("在吗"), bare(quote_name(quote.reply, quote.quoted_author, quote.quoted_text)), bare("嗯")]


@pytest.mark.parametrize("quote, scale, jpeg", FULL_WIDTH[:2])
def test_the_engine_reads_a_quote_with_a_full_width_colon_as_one_reply(quote, scale, jpeg, scene_ocr):
    shown = _full_width_scene(quote, scale, jpeg)
    got = messages(shown, scene_ocr.rows(shown))
    assert len(got) == 3
    assert got[1].startswith(bare(quote.reply + " 引用 " + quote.quoted_author))


PANELS_ON_BACKGROUND = replace(PANEL_ON_BACKGROUND, own=replace(OWN_STYLES["wechat"],
                                                                quote_panel=DEFAULT_PALETTE.background))


# (the quote reply, display scale, JPEG quality or None): an own quote reply
# whose quote block's panel is drawn in the chat background's grey inside the
# green bubble, its author line at the left of a wide bubble: the author
# line goes with its bubble, and the quote is one quote reply.
@pytest.mark.parametrize("quote, scale, jpeg", [
    (Quote("right", "行吧", "李强", LONG_QUOTED, author_colon="："), 1.0, None),
    (Quote("right", "收到，我会准时到", "王芳", LONG_QUOTED), 1.5, 88),
    (Quote("right", "好的", "李明", "图片", quoted_picture=True, picture_seed=5, author_colon="："), 2.0, None),
    (Quote("right", "那我明天早上去前台取", "陈晨", LONG_QUOTED, author_colon="："), 1.25, 80),
])
def test_an_own_quote_on_a_background_grey_panel_is_one_reply(quote, scale, jpeg):
    shown = render(ChatScene(width=round(640 * scale), scale=scale, palette=PANELS_ON_BACKGROUND, jpeg_quality=jpeg,
                             key="own-panel-on-background",
                             entries=(Text("right", "我看一下"), Text("left", "在吗"), quote, Text("right", "稍等"),
                                      Text("right", "马上发你"))))
    assert messages(shown, perfect_rows(shown)) == [
        bare("我看一下"), bare("在吗"), bare(quote_name(quote.reply, quote.quoted_author, quote.quoted_text)),
        bare("稍等"), bare("马上发你")]


# (the quote reply under a message of the same speaker, display scale, JPEG
# quality or None): the quote's panel in the chat background's grey, its
# bubble a client's gap under the message's: two messages, the quote whole.
@pytest.mark.parametrize("quote, scale, jpeg", [
    (Quote("left", "行", "钱多多（销售部）", "图片", quoted_picture=True, picture_seed=11), 1.0, None),
    (Quote("left", "好的", "王芳", LONG_QUOTED, author_colon="："), 1.5, 90),
    (Quote("left", "收到", "李明", "图片", quoted_picture=True, picture_seed=3, author_colon="："), 2.0, None),
])
def test_a_quote_on_a_background_grey_panel_under_a_message_stays_apart_from_it(quote, scale, jpeg):
    shown = render(ChatScene(width=round(720 * scale), scale=scale, palette=PANEL_ON_BACKGROUND, jpeg_quality=jpeg,
                             avatars=True, key="quote-under-a-message",
                             entries=(Text("right", "在吗？明天上午的会议改到十点了"), Text("left", "今天下午就寄"), quote,
                                      Text("right", "嗯"))))
    assert messages(shown, perfect_rows(shown)) == [
        bare("在吗？明天上午的会议改到十点了"), bare("今天下午就寄"),
        bare(quote_name(quote.reply, quote.quoted_author, quote.quoted_text)), bare("嗯")]
