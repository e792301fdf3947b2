"""The flat tree on scaled group chats: a short bubble line well below its
nickname sits on the bubble's plain fill and stays a message, two bubbles
of one sender come out as two messages, and a voice bubble whose icon the
engine read into its duration is a voice message."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Quote, Text, Time, Video, render
from scenes.scoring import perfect_rows


def flat_items(scene, rows=None):
    shown = render(scene)
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown) if rows is None else rows, origin=shown.origin,
                                         image_size=shown.image.size, image_obj=shown.image)
    return meta["items"]


def received(items):
    return [(it.kind, it.name.strip(), it.extras.get("sender", "")) for it in items if it.side == "left"
            and it.kind != "sender"]


@pytest.mark.parametrize("scale", [1.0, 1.5, 1.75])
def test_short_bubbles_under_nicknames_stay_messages(scale):
    entries = (Time("18:12"), Text("left", "这周的周报记得提交", sender="小马 @ 某某新材料"),
               Text("left", "1", sender="Bob @ 启明电子股份有限公司"), Text("left", "哦", sender="吴敏 @ 微信"))
    items = flat_items(ChatScene(key="flat_short", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("message", "这周的周报记得提交", "小马 @ 某某新材料"),
                               ("message", "1", "Bob @ 启明电子股份有限公司"), ("message", "哦", "吴敏 @ 微信")]


@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_two_bubbles_of_one_sender_are_two_messages(scale):
    member = "138****1521 @ 某某新材料"
    entries = (Text("left", "对", sender=member), Text("left", "老板说先别动，等通知", sender=member),
               Text("right", "收到"))
    items = flat_items(ChatScene(key="flat_two_bubbles", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("message", "对", member), ("message", "老板说先别动，等通知", member)]
    assert [(it.kind, it.name.strip()) for it in items if it.side == "right"] == [("message", "收到")]


@pytest.mark.parametrize("read", [') 56"', '（ 4"'])
def test_voice_icon_read_into_its_duration(read):
    rows = [[[[20.0, 200.0], [135.0, 200.0], [135.0, 217.0], [20.0, 217.0]], "135****7594@微信", 0.99],
            [[[27.0, 229.0], [74.0, 229.0], [74.0, 250.0], [27.0, 250.0]], read, 0.77]]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=(0, 0), image_size=(608, 400))
    voices = [it for it in meta["items"] if it.kind == "voice"]
    assert len(voices) == 1 and voices[0].extras["sender"] == "135****7594@微信"
    assert voices[0].extras["duration"] == read.split()[-1].rstrip('"')


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_picture_without_print_under_a_nickname_is_a_picture(scale):
    member = "周杰 @ 某某新材料科技有限公司"
    entries = (Picture("left", w=110, h=120, seed=3, sender=member), Text("left", "出库单请发我邮箱", sender="Anna @ 微信"))
    items = flat_items(ChatScene(key="flat_picture", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("image", "图片", member), ("message", "出库单请发我邮箱", "Anna @ 微信")]


def test_own_lines_under_a_received_message_stay_own():
    member = "Lucy Wang @ 微信"
    entries = (Text("left", "我这边下午也可以帮忙核对数量", sender=member), Text("right", "下周一开始执行新的报销流程"),
               Text("right", "SF1234567890 请注意查收"))
    items = flat_items(ChatScene(key="flat_own_lines", entries=entries, avatars=True))
    assert received(items) == [("message", "我这边下午也可以帮忙核对数量", member)]
    assert [it.name.strip() for it in items if it.side == "right" and it.kind == "message"][-2:] == [
        "下周一开始执行新的报销流程", "SF1234567890 请注意查收"]


def test_masked_phone_nickname_shows_four_stars():
    rows = [[[[20.0, 200.0], [135.0, 200.0], [135.0, 217.0], [20.0, 217.0]], "135**3011@微信", 0.99],
            [[[30.0, 229.0], [200.0, 229.0], [200.0, 247.0], [30.0, 247.0]], "在吗？明天上午的会议改到十点了", 0.99]]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=(0, 0), image_size=(608, 400))
    assert [it.extras["sender"] for it in meta["items"] if it.kind == "message"] == ["135****3011@微信"]


@pytest.mark.parametrize("scale, reply", [(1.0, "2"), (1.75, "1")])
def test_one_digit_reply_the_page_missed_is_read_in_its_bubble(scale, reply):
    member = "Bob @ 启明电子股份有限公司"
    entries = (Text("left", reply, sender=member), Text("left", "这周的周报记得提交", sender="小马 @ 微信"))
    shown = render(ChatScene(key="flat_digit_reply", entries=entries, avatars=True, scale=scale))
    rows = [r for r in perfect_rows(shown) if r[1] != reply]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image, ocr_engine=cl._get_crop_ocr_engine())
    assert received(meta["items"])[0] == ("message", reply, member)


@pytest.mark.parametrize("scale, reply", [(1.0, "？"), (1.0, "1"), (1.75, "？"), (2.0, "2")])
def test_short_reply_the_page_missed_above_a_read_line_is_read_in_its_bubble(scale, reply):
    # The sender's next bubble was read, so the nickname's slot is not
    # empty: the unread bubble between them is read whole all the same.
    member = "Mr.Zhang @ 华远贸易有限公司"
    entries = (Text("left", "是", sender="张伟 @ 微信"), Text("left", reply, sender=member),
               Text("left", "这个地址对吗", sender=member), Text("right", "@所有人 报价单发你了"))
    shown = render(ChatScene(key="flat_reply_above_line", entries=entries, avatars=True, scale=scale,
                             width=round(640 * scale)))
    rows = [r for r in perfect_rows(shown) if r[1] != reply]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image, ocr_engine=cl._get_crop_ocr_engine())
    assert received(meta["items"]) == [("message", "是", "张伟 @ 微信"), ("message", reply, member),
                                       ("message", "这个地址对吗", member)]


def test_nickname_read_as_two_boxes_is_one_sender():
    rows = [[[[94.0, 520.0], [216.0, 520.0], [216.0, 548.0], [94.0, 548.0]], "赵磊（采购）", 0.89],
            [[[216.0, 521.0], [297.0, 521.0], [297.0, 550.0], [216.0, 550.0]], "@微信", 0.99],
            [[[115.0, 577.0], [306.0, 577.0], [306.0, 604.0], [115.0, 604.0]], "出库单请发我邮箱", 0.99]]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=(0, 0), image_size=(957, 700))
    senders = [it.extras["sender"] for it in meta["items"] if it.kind == "message"]
    assert [s.replace(" ", "") for s in senders] == ["赵磊（采购）@微信"]


@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_quote_bubble_below_a_bubble_of_one_sender_is_its_own_message(scale):
    member = "135****3469 @ 某某新材料"
    entries = (Text("left", "明白，我跟仓库说一下", sender=member),
               Quote("left", "明白", "李强（技术）", "SF1234567890 请注意查收", sender=member))
    items = flat_items(ChatScene(key="flat_quote_below", entries=entries, avatars=True, scale=scale))
    got = received(items)
    assert len(got) == 2 and got[0] == ("message", "明白，我跟仓库说一下", member)
    assert got[1][2] == member and "李强" in got[1][1] and "明白" in got[1][1]


@pytest.mark.parametrize("content, scale", [("screenshot", 1.0), ("screenshot", 1.5), ("document", 1.0)])
def test_a_light_picture_before_its_senders_text_is_a_picture(content, scale):
    # A picture whose page is nearly the background's shade, then a text of
    # the same sender under no nickname row of its own.
    member = "孙丽 @ 微信"
    entries = (Text("left", "颜色再深一点会更好", sender="张伟 @ 星河科技有限公司"),
               Picture("left", w=120, h=256, seed=5, content=content, sender=member),
               Text("left", "@张伟 这个需要你确认一下", sender=member))
    items = flat_items(ChatScene(key="flat_light_picture", entries=entries, avatars=True, scale=scale))
    assert received(items) == [("message", "颜色再深一点会更好", "张伟 @ 星河科技有限公司"), ("image", "图片", member),
                               ("message", "@张伟 这个需要你确认一下", member)]


@pytest.mark.parametrize("scale, badge", [(1.0, "pill"), (1.5, "pill"), (2.0, "shadow")])
def test_a_video_after_its_senders_text_is_a_video(scale, badge):
    # Under one nickname row a text and then a video: the duration badge
    # after a message is the video's, not a message of its own.
    member = "赵一鸣 @ 蓝海国际物流有限公司"
    entries = (Text("left", "@赵一鸣 下午的会议改到四点", sender="蓝海物流客服中心-小陈（夜班）"),
               Text("left", "收到，我会准时到", sender=member),
               Video("left", duration="2:50", w=220, h=160, seed=4, sender=member, badge=badge))
    items = flat_items(ChatScene(key="flat_video_after_text", entries=entries, avatars=True, scale=scale,
                                 width=round(640 * scale)))
    assert received(items) == [("message", "@赵一鸣 下午的会议改到四点", "蓝海物流客服中心-小陈（夜班）"),
                               ("message", "收到，我会准时到", member), ("video", "视频 2:50", member)]


@pytest.mark.parametrize("scale", [1.0, 2.25])
def test_a_picture_then_a_video_under_one_nickname_are_two_items(scale):
    # The video right under the nickname's picture: its badge's block is the
    # video, the picture above it stays a picture of its own.
    member = "钱多多 @ 启明电子股份有限公司"
    entries = (Text("left", "收到", sender="Christopher.Wang.SH"),
               Picture("left", w=60, h=80, seed=2, sender=member),
               Video("left", duration="0:22", w=150, h=116, seed=6, sender=member))
    items = flat_items(ChatScene(key="flat_picture_then_video", entries=entries, avatars=True, scale=scale,
                                 width=round(640 * scale)))
    assert received(items) == [("message", "收到", "Christopher.Wang.SH"), ("image", "图片", member),
                               ("video", "视频 0:22", member)]


@pytest.mark.parametrize("scale", [1.0, 1.5, 2.0])
def test_a_wide_own_message_under_a_received_picture_stays_one_own_message(scale):
    # The own bubble wraps its text over two lines and starts left of the
    # view's middle; both lines sit on the own fill that runs to the own
    # column's edge.
    member = "欧阳娜娜 @ 微信"
    own = "我要核对一下第三季度华东区的数据，我晚上统一整理，尾款在验收合格后支付，谢谢"
    entries = (Time("09:46"), Picture("left", w=80, h=56, seed=5, content="screenshot", sender=member),
               Text("right", own))
    items = flat_items(ChatScene(key="flat_wide_own", entries=entries, avatars=True, scale=scale,
                                 width=round(640 * scale)))
    assert received(items) == [("image", "图片", member)]
    assert ["".join(it.name.split()) for it in items if it.side == "right"] == ["".join(own.split())]
