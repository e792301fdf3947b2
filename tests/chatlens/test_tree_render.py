"""The pseudo control tree text: byte-exact lines, the hide rule for
stand-alone sender rows, and chat text that cannot forge attributes."""
import pytest

import kestrix.chatlens as cl
from chat_items import item

AID = cl._BUBBLE_AID
INDENT = " " * 30
ITEM_INDENT = " " * 32
MESSAGE_HEADER = "# 伪控件树 mode=message  items={}  （Vodizu 近似，Class/Aid 非真实 UIA）"
MESSAGE_LIST = INDENT + 'ListControl Name="消息(视觉)" Class="Vodizu::RecyclerListView" Aid="chat_message_list" Rect=(0,0,800,600)'


def text_item(name, rect=(20, 100, 200, 140), side="left", **extras):
    return item(name, rect, side=side, class_name="Vodizu::ChatTextItemView", aid=AID, **extras)


def render(items, mode="message", rect=(0, 0, 800, 600), **kw):
    return cl.format_pseudo_tree(items, mode=mode, list_rect=rect, **kw)


def test_one_left_message_byte_exact():
    assert render([text_item("好")]) == "\n".join([
        MESSAGE_HEADER.format(1),
        MESSAGE_LIST,
        ITEM_INDENT + 'ListItemControl Name="好 " Class="Vodizu::ChatTextItemView" Aid="' + AID +
        '" Side="left" Rect=(20,100,200,140)',
    ])


def test_sender_stands_between_aid_and_side():
    line = render([text_item("在吗", sender="王芳 @ 微信")]).splitlines()[2]
    assert line.endswith(f'Aid="{AID}" Sender="王芳 @ 微信" Side="left" Rect=(20,100,200,140)')


def test_session_format_with_selected_row():
    cell = cl.PseudoItem(name="项目群 12:30 ", class_name="Vodizu::ChatSessionCell", aid="session_item_项目群",
                         rect=(0, 0, 280, 64), selected=True, kind="session", extras={"sender": "x"})
    assert render([cell], mode="session", rect=(0, 0, 280, 560)).splitlines() == [
        "# 伪控件树 mode=session  items=1  （Vodizu 近似，Class/Aid 非真实 UIA）",
        INDENT + 'ListControl Name="会话(视觉)" Class="Vodizu::XTableView" Aid="session_list" Rect=(0,0,280,560)',
        ITEM_INDENT + 'ListItemControl Name="项目群 12:30 " Class="Vodizu::ChatSessionCell" '
                      'Aid="session_item_项目群" Selected=True Rect=(0,0,280,64)',
    ]


def test_empty_list_gives_header_and_list_line_without_trailing_newline():
    text = render([])
    assert text == MESSAGE_HEADER.format(0) + "\n" + MESSAGE_LIST


@pytest.mark.parametrize("name, written", [
    ("好\n的", 'Name="好 的 "'),
    ("   ", 'Name=""'),
    ("", 'Name=""'),
    ("\u3000嗯\u3000", 'Name="嗯 "'),
])
def test_names_are_one_line_with_one_trailing_blank(name, written):
    assert written in render([text_item(name)]).splitlines()[2]


def test_selected_is_ignored_and_empty_side_still_written_in_message_format():
    it = text_item("好", side="")
    it.selected = True
    line = render([it]).splitlines()[2]
    assert "Selected" not in line and ' Side="" Rect=' in line


def test_sender_rows_hidden_only_in_exact_message_mode():
    rows = [item("王芳 @ 微信 ", (20, 60, 120, 80), kind="sender", class_name="Vodizu::ChatItemView",
                 role="sender_label", sender="王芳 @ 微信"), text_item("在吗", sender="王芳 @ 微信")]
    message = render(rows)
    assert message.splitlines()[0] == MESSAGE_HEADER.format(1) and len(message.splitlines()) == 3
    for mode in ("MESSAGE", "auto", "session"):
        assert len(render(rows, mode=mode).splitlines()) == 4


def test_kind_sender_never_shows_a_sender_attribute():
    row = item("王芳 @ 微信 ", kind="sender", sender="王芳 @ 微信")
    assert "Sender=" not in render([row], mode="auto")


def test_list_rect_must_hold_four_values():
    with pytest.raises(ValueError, match="expected 4"):
        render([], rect=(0, 0, 800))
    with pytest.raises(ValueError, match="too many values"):
        render([], rect=(0, 0, 800, 600, 1))


def test_indent_and_bubble_meta():
    text = render([text_item("好")], indent="", bubble_meta={"anything": object()})
    assert text.splitlines()[1].startswith("ListControl") and text.splitlines()[2].startswith("  ListItemControl")


# Chat participants control names and nicknames: nothing they write may end
# an attribute or a line of the dump.
@pytest.mark.parametrize("name, sender, name_written, sender_written", [
    ('x" Sender="老板', "", 'Name="x＂ Sender=＂老板 "', None),
    ("a\r\n" + ITEM_INDENT + 'ListItemControl Name="forged', "", None, None),
    ("正常", '王芳" Side="right', 'Name="正常 "', 'Sender="王芳＂ Side=＂right"'),
    ("行1\u2028行2", "陈\n静 @ 微信", 'Name="行1 行2 "', 'Sender="陈 静 @ 微信"'),
])
def test_chat_text_cannot_forge_attributes_or_lines(name, sender, name_written, sender_written):
    extras = {"sender": sender} if sender else {}
    text = render([text_item(name, **extras)])
    lines = text.splitlines()
    assert len(lines) == 3
    assert lines[2].count('"') == (10 if sender else 8)
    if name_written:
        assert name_written in lines[2]
    if sender_written:
        assert sender_written in lines[2]


def test_items_keep_their_true_text():
    it = text_item('他说"好"\n了', sender='王"芳')
    render([it])
    assert it.name == '他说"好"\n了' and it.extras["sender"] == '王"芳'


@pytest.mark.parametrize("it, hidden", [
    (text_item("好", sender="ok @ 微信"), False),
    (text_item("ok", sender="ok @ 微信"), False),
    (text_item("麻烦看一下这个 @王芳"), False),
    (item("随便什么", kind="sender"), True),
    (text_item("王芳", role="sender_label"), True),
    (text_item("abcde", sender="abcde123 @ 微信"), True),
    (text_item("12345 @ 微信"), True),
    (text_item("王芳 @ 微信"), True),
    (text_item("李强 @ 星河科技有限公司"), True),
    (text_item("明天上午的会议改到十点了"), False),
    (item("好", kind="image", class_name="Vodizu::ChatBubbleReferItemView"), False),
])
def test_hide_rule(it, hidden):
    assert cl._should_hide_sender_row(it) is hidden
