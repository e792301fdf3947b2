"""Item names of the flat tree, the classifier that tells a slot's kind from
its text, and the merge of a picture with its duration badge."""
import pytest

from bubble_helpers import item
from kestrix import chatlens as cl

VOICE = "Vodizu::ChatVoiceItemView"
BUBBLE = "Vodizu::ChatBubbleItemView"
NOTE = "Vodizu::ChatNoteCardItemView"
REFER = "Vodizu::ChatBubbleReferItemView"
TEXT = "Vodizu::ChatTextItemView"
AID = "chat_message_list.qt_scrollarea_viewport.chat_bubble_item_view"


@pytest.mark.parametrize("text, want", [
    ("", ""),
    (None, ""),
    ("好的&&", "好的"),
    ("好的。", "好的"),
    ("好 的", "好的"),
    ("ok 👍", "ok"),
    ("收到!!", "收到"),
    ("谢谢~~", "谢谢"),
    ("哈哈哈哈！", "哈哈哈哈"),
    ("哈哈哈哈哈！", "哈哈哈哈哈！"),
    ("我明天再说吧。", "我明天再说吧。"),
    ("哈哈 123", "哈哈 123"),
    ("abc", "abc"),
    ("A&&", "A"),
    ("  a \t b  ", "a b"),
])
def test_emoji_noise_cleaning(text, want):
    assert cl._flat_ocr_clean_emoji_noise_text(text) == want


@pytest.mark.parametrize("text, want", [
    ("语音", "语音"),
    ("[语音]", "语音"),
    ('[语音] 5"', '语音5"'),
    ('3"秒 你好', '语音3"秒你好'),
    ("12秒", '语音12"'),
    ("8″ 在吗", '语音8"秒在吗'),
    ("1234秒", '语音123"秒4秒'),
    ("语音转文字", "语音转文字"),
    ("", "语音"),
    ("在吗", "语音在吗"),
])
def test_voice_names(text, want):
    assert cl._flat_ocr_format_voice_name(text) == want


@pytest.mark.parametrize("text, want", [
    ("", "文件"),
    ("[文件]", "文件"),
    ("[文件]报告.pdf 1.2M", "文件 报告.pdf 1.2M"),
    ("文件  a.txt", "文件 a.txt"),
    ("[文件]文件夹.zip", "文件夹.zip"),
    ("a.txt", "文件 a.txt"),
])
def test_file_names(text, want):
    assert cl._flat_ocr_format_file_name(text) == want


@pytest.mark.parametrize("args, want", [((), "视频"), (("",), "视频"), ((" 0:18 ",), "视频 0:18"), (("00:06",), "视频 00:06")])
def test_video_names(args, want):
    assert cl._flat_ocr_format_video_name(*args) == want


@pytest.mark.parametrize("text, want", [
    ("", ("", TEXT, "message")),
    ("好的&&", ("好的", TEXT, "message")),
    ("语音", ("语音", VOICE, "voice")),
    ('语音 5" 在吗', ('语音5"秒在吗', VOICE, "voice")),
    ("3秒后出发", ('语音3"秒后出发', VOICE, "voice")),
    ('5" 在吗', ('5" 在吗', TEXT, "message")),
    ("语音 ￥5", ("语音￥5", VOICE, "voice")),
    ("微信转账 ￥100.00", ("微信转账 ￥100.00", BUBBLE, "transfer")),
    ("已收款", ("已收款", BUBBLE, "transfer")),
    ("红包 ￥ 8", ("红包 ￥ 8", BUBBLE, "transfer")),
    ("笔记 春日穿搭", ("笔记 春日穿搭", NOTE, "note")),
    ("笔记已收到", ("笔记已收到", TEXT, "message")),
    ("笔记 采集成功", ("笔记 采集成功", TEXT, "message")),
    ("小程序 打卡", ("小程序 打卡", BUBBLE, "card")),
    ("聊天记录 三条", ("聊天记录 三条", BUBBLE, "card")),
    ("群聊的聊天记录 采集成功", ("群聊的聊天记录 采集成功", BUBBLE, "card")),
    ("转发来自一个很长很长的群聊天记录", ("转发来自一个很长很长的群聊天记录", BUBBLE, "card")),
    ("转发来自一个很长很长的群聊天记录 采集成功", ("转发来自一个很长很长的群聊天记录 采集成功", TEXT, "message")),
    ("文件", ("文件", BUBBLE, "file")),
    ("[文件]报告.pdf 1.2M", ("文件 报告.pdf 1.2M", BUBBLE, "file")),
    ("report.PDF", ("文件 report.PDF", BUBBLE, "file")),
    ("deadbeef0123", ("deadbeef0123", TEXT, "message")),
    ("视频", ("视频", REFER, "video")),
    ("[视频] 0:18", ("视频 0:18", REFER, "video")),
    ("视频0:18 abc", ("视频 0:18", REFER, "video")),
    ("0:18", ("0:18", TEXT, "message")),
    ("图片", ("图片", REFER, "image")),
    ("[图片]", ("图片", REFER, "image")),
    ("[图片]风景", ("图片", REFER, "image")),
    ("图片很好看", ("图片很好看", TEXT, "message")),
    (None, ("", TEXT, "message")),
])
def test_classifier_table(text, want):
    assert cl._flat_ocr_classify_text_message(text) == want


def picture(rect=(100, 200, 300, 400), **kw):
    kw.setdefault("class_name", REFER)
    kw.setdefault("extras", {"sender": "甲", "msg_type": "image", "segment": True})
    return item("图片", kind="image", rect=rect, **kw)


def badge(text="0:06", rect=(250, 410, 290, 428), side="left"):
    return item(text, kind="time", side=side, rect=rect, class_name="Vodizu::ChatItemView")


def test_merge_of_empty_list_and_a_last_picture():
    assert cl._flat_ocr_merge_image_with_duration([]) == []
    p = picture()
    out = cl._flat_ocr_merge_image_with_duration([item("你好 "), p])
    assert len(out) == 2 and out[1] is p


def test_picture_and_badge_below_become_one_video():
    p = picture(aid="")
    out = cl._flat_ocr_merge_image_with_duration([p, badge()])
    assert len(out) == 1
    v = out[0]
    assert (v.name, v.class_name, v.kind, v.side, v.aid) == ("视频 0:06", REFER, "video", "left", AID)
    assert v.rect == (100, 200, 300, 428)
    assert list(v.extras.items()) == [("sender", "甲"), ("msg_type", "video"), ("segment", True), ("duration", "0:06")]
    assert p.extras["msg_type"] == "image"  # the picture itself is untouched


@pytest.mark.parametrize("dy, merges", [(36, True), (37, False), (-150, True)])
def test_badge_may_begin_at_most_36_px_below_the_picture(dy, merges):
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge(rect=(250, 400 + dy, 290, 418 + dy))])
    assert (len(out) == 1) == merges


@pytest.mark.parametrize("text, want", [
    ("00:06", "视频 00:06"), (" 0:06 ", "视频 0:06"), ("1:02:03", None), ("0:6", None), ("昨天 09:46", None),
])
def test_only_minutes_seconds_badges_merge(text, want):
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge(text)])
    assert (out[0].name if len(out) == 1 else None) == want


def test_badge_of_another_kind_never_merges():
    b = item("0:06", kind="message", rect=(250, 410, 290, 428))
    assert len(cl._flat_ocr_merge_image_with_duration([picture(), b])) == 2


def test_centred_chat_time_under_a_widened_picture_stays_a_time_row():
    # A leftover picture widened to its texts reaches the middle of the view;
    # the centred chat time right under it is no badge.
    p = picture(rect=(40, 200, 420, 400))
    t = badge("14:05", rect=(330, 412, 370, 428), side="center")
    out = cl._flat_ocr_merge_image_with_duration([p, t])
    assert out == [p, t] and out[0] is p and out[1] is t


@pytest.mark.parametrize("rect, merges", [
    ((250, 410, 290, 428), True),    # within the span
    ((296, 410, 330, 428), False),   # overlaps the edge, mostly outside
    ((292, 410, 300, 428), True),    # 8 px at the right edge
    ((60, 410, 100, 428), False),    # left of the picture
])
def test_badge_must_lie_within_the_pictures_span(rect, merges):
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge(rect=rect)])
    assert (len(out) == 1) == merges


def test_badge_above_the_picture_is_not_its_badge():
    out = cl._flat_ocr_merge_image_with_duration([picture(), badge(rect=(250, 180, 290, 198))])
    assert len(out) == 2


def test_merge_order():
    p1, p2, b1, b2 = picture(), picture(), badge(), badge()
    out = cl._flat_ocr_merge_image_with_duration([p1, p2, b1])
    assert out[0] is p1 and out[1].kind == "video" and len(out) == 2
    out = cl._flat_ocr_merge_image_with_duration([p1, b1, b2])
    assert out[0].kind == "video" and out[1] is b2 and len(out) == 2
