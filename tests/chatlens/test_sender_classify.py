"""What a sender name is: external-contact and enterprise names, body mentions, label tests."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("text, expected", [
    ("@微信", True), ("@ 微信", True), ("张三 @ 微信", True), ("张三@微信", True), ("PoQ@港信", True),
    ("1" * 30 + " @ 微信", True), ("🍎 @ 微信", True), ("🍎" * 26 + " @ 微信", True), ("🍎" * 28 + " @ 微信", False), ("张三", False),
    ("张三 @ 微信 你好", False), ("", False), (None, False), ("张三，@微信", True),
])
def test_external_contact_names(text, expected):
    assert cl._is_wechat_at_sender_name(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("张三@威信", True), ("什么@威信?", False), ("123@威信", False), ("张三信", True), ("Bertu微信", True),
    ("a" * 33, False), ("张三 @ 微信", True), ("你好？", False), ("", False),
])
def test_external_contact_ocr_lines(text, expected):
    assert cl._is_wechat_at_sender_ocr_line(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("张三@某某科技有限公司", True), ("张三 @ 某某科技", False), ("张三邀请李四加入群聊@某某有限公司", False),
    ("张三 @ 某某科技有限公司。", False), ("一二三四五六七八九十一二三@某某科技有限公司", False),
    ("张三 @ 微信有限公司", False), ("", False), (None, False), ("张三@有限公司", True), ("张三@有限公", False),
])
def test_enterprise_names(text, expected):
    assert cl._is_enterprise_at_sender_name(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("周六下午我在的@某人", True), ("请联系@某人", False), ("abcd@xyz", False), ("abcdef@xyz", True),
    ("@某人 你好", False), ("张三 @ 微信", False), ("", False), (None, False),
])
def test_body_mentions(text, expected):
    assert cl._is_body_at_mention(text) is expected


def orange_suffix_line():
    img = np.full((40, 160, 3), 255, np.uint8)
    img[5:25, 2:40] = (60, 60, 60)
    img[5:25, 50:150] = (40, 110, 200)
    return img, [box("周六下午我在的@某人", 0, 0, 150, 30)]


def test_pixels_decide_a_body_mention():
    img, line = orange_suffix_line()
    assert not cl._is_body_at_mention("周六下午我在的@某人", bgr=img, line=line)
    grey = np.full((40, 160, 3), 255, np.uint8)
    grey[5:25, 2:150] = (60, 60, 60)
    assert cl._is_body_at_mention("请联系@某人", bgr=grey, line=line)
    # Without a line the text alone decides.
    assert cl._is_body_at_mention("周六下午我在的@某人", bgr=img, line=None)


def test_enterprise_test_sees_the_pixels_only_through_the_body_mention():
    grey = np.full((40, 160, 3), 255, np.uint8)
    grey[5:25, 2:150] = (60, 60, 60)
    line = [box("我们今天的@某某科技有限公司", 0, 0, 150, 30)]
    assert cl._is_enterprise_at_sender_name("张三@某某科技有限公司")
    assert not cl._is_enterprise_at_sender_name("张三@某某科技有限公司", bgr=grey, line=line)


@pytest.mark.parametrize("name, expected", [
    ("张三 @ 微信 你好", ("你好", "张三 @ 微信")), ("🍎 @ 微信 可以的", ("可以的", "🍎 @ 微信")),
    ("@微信位置对了", ("位置对了", "@ 微信")), ("张三@微信", ("", "张三 @ 微信")), ("你好", ("你好", "")),
    (None, ("", "")), (" 今天开会的地方在哪里 @微信 收到 ", ("收到", "今天开会的地方在哪里 @微信")),
    ("甲" * 20 + "，" + "乙" * 12 + " @微信 收到", ("甲" * 20 + "，" + "乙" * 12 + " @微信 收到", "")),
    ("张三 @ 微信\n第二行", ("第二行", "张三 @ 微信")),
])
def test_prefix_split(name, expected):
    assert cl._split_wechat_at_prefix(name) == expected


@pytest.mark.parametrize("text, expected", [
    ("a" * 29, False), ("张三信", True), ("Bertu微信", True), ("张三，信", False), ("你好", False),
    ("一二三四五六七八九十一二三四五六七八九十一 @ 微信", True),
    ("一二三四五六七八九十一二三四五六七八九十一信", False),
])
def test_loose_tokens(text, expected):
    assert cl._is_loose_wechat_sender_token(text) is expected


@pytest.mark.parametrize("text, expected", [
    (None, False), ("", False), ("好", False), ("ok", False), ("123 @ 微信", True), ("123@微信", True),
    ("张三 @ 微信", True), ("张三 @ 某某科技有限公司", True), ("张三", False), ("某某科技有限公司", False),
    ("周六下午我在的@某人", False), ("张三信", True),
])
def test_sender_labels(text, expected):
    assert cl._looks_like_sender_label(text) is expected


@pytest.mark.parametrize("text, rejected", [
    ("", True), ("张三 @ 某某科技有限公司", False), ("某某路 @ 微信", False), ("某某路", True),
    ("张三的聊天记录", True), ("好的，明天见", True), ("张" * 25, True), ("张" * 24, False), ("10:30", True),
    ("报告.pdf", True), ("张三拍了拍李四", True), ("张三（备注）：", True), ("张三", False), ("29B", True),
])
def test_label_rejections(text, rejected):
    assert cl._reject_as_sender_label(text) is rejected
