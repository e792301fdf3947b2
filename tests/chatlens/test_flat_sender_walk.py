"""The flat tree's senders on group chats: what the line walk and the bubble
merge decide, each from a small drawn scene read with perfect rows."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Picture, Quote, Text, Time, Video, Voice, render
from scenes.scoring import perfect_rows

PHONE = "139****5521 @ 微信"
ANNA = "Anna @ 微信"
FIRM = "小马（财务） @ 某某新材料科技有限公司"


def flat_items(scene, with_image=True):
    shown = render(scene)
    kwargs = dict(image_obj=shown.image) if with_image else {}
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         **kwargs)
    return meta["items"]


def received(items):
    return [(it.kind, it.name.strip(), it.extras.get("sender", "")) for it in items
            if it.kind in ("message", "voice", "video", "image") and it.side == "left"]


def test_letters_left_of_the_nickname_column_are_no_sender_and_no_text():
    # Read without the screenshot, so no avatar tile is found: the letters
    # ("1" of a phone number, "A") stand left of where the nicknames start.
    scene = ChatScene(key="glyphs", avatars=True, entries=(
        Time("10:15"),
        Text("left", "我在路上，十分钟后到", sender=ANNA),
        Text("left", "收到，我会准时到", sender=PHONE),
        Text("left", "样品今天能寄出吗", sender=FIRM)))
    items = flat_items(scene, with_image=False)
    assert received(items) == [("message", "我在路上，十分钟后到", ANNA), ("message", "收到，我会准时到", PHONE),
                               ("message", "样品今天能寄出吗", FIRM)]


# At 474 px the video's duration badge sits in the view's middle, where a
# chat time would stand; at 640 px it is well left of it.  Read from the
# rows alone, no picture found in the pixels claims the badge.
@pytest.mark.parametrize("width", [474, 640])
def test_one_digit_minute_badge_under_a_nickname_is_a_video_even_when_centred(width):
    scene = ChatScene(key="badge", width=width, entries=(
        Text("left", "收到，我会准时到", sender=PHONE),
        Video("left", duration="0:28", w=240, h=170, sender=ANNA),
        Time("12:37"),
        Text("left", "样品今天能寄出吗", sender=PHONE)))
    items = flat_items(scene, with_image=False)
    assert [(k, s) for k, _n, s in received(items)] == [("message", PHONE), ("video", ANNA), ("message", PHONE)]
    assert [it.name.strip() for it in items if it.kind == "time"] == ["12:37"]


def test_second_voice_of_one_sender_keeps_its_sender():
    scene = ChatScene(key="voices", entries=(
        Time("08:43"),
        Voice("left", 56, sender=PHONE),
        Voice("left", 59, sender=PHONE),
        Text("left", "好的", sender=ANNA)))
    items = flat_items(scene)
    assert received(items) == [("voice", '语音56"', PHONE), ("voice", '语音59"', PHONE), ("message", "好的", ANNA)]


def test_quote_with_its_reply_read_under_the_panel_ends_at_the_next_bubble():
    scene = ChatScene(key="quote_then_text", entries=(
        Quote("left", "老板说先别动，等通知", "李强", "报表收到了，数据没问题", sender=ANNA),
        Text("left", "需要开专票还是普票", sender=ANNA),
        Text("left", "第二版方案已经上传到共享盘了", sender=FIRM)))
    got = received(flat_items(scene))
    assert [s for _k, _n, s in got] == [ANNA, ANNA, FIRM]
    assert got[1][1] == "需要开专票还是普票"
    assert "报表收到了" in got[0][1] and "需要开专票" not in got[0][1]


def test_voice_read_as_bare_seconds_over_its_icon_keeps_its_sender():
    # The engine may read a voice bubble's icon and duration as the digits
    # alone ("7", the seconds mark lost) in a box that spans the icon; the
    # reply "7" under it is a box of its digit only.
    scene = ChatScene(key="bare_seconds", entries=(
        Voice("left", 7, sender=PHONE),
        Text("left", "7", sender=ANNA)))
    shown = render(scene)
    rows = []
    for box, text, score in perfect_rows(shown):
        if text == '7"':
            (x1, y1), (x2, y2) = box[0], box[2]
            box, text = [[x1 - 20, y1], [x2, y1], [x2, y2], [x1 - 20, y2]], "7"
        rows.append([box, text, score])
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    assert received(meta["items"]) == [("voice", '语音7"', PHONE), ("message", "7", ANNA)]


def test_pictures_with_no_line_read_keep_the_sender_of_their_run():
    # A picture right under the nickname before a voice, and one after a
    # text at the end of the run: no OCR line lies on either.
    scene = ChatScene(key="unread_pictures", entries=(
        Picture("left", w=120, h=110, seed=3, sender=FIRM),
        Voice("left", 49, sender=FIRM),
        Text("left", "收到，我会准时到", sender=PHONE),
        Picture("left", w=200, h=150, seed=5, sender=PHONE),
        Time("12:37"),
        Text("left", "样品今天能寄出吗", sender=ANNA)))
    assert received(flat_items(scene)) == [("image", "图片", FIRM), ("voice", '语音49"', FIRM),
                                           ("message", "收到，我会准时到", PHONE), ("image", "图片", PHONE),
                                           ("message", "样品今天能寄出吗", ANNA)]


@pytest.mark.parametrize("stray", ["口", "11"])
def test_picture_before_a_time_row_with_a_stray_glyph_read_on_it_keeps_its_sender(stray):
    # OCR read a glyph on the picture, which the walk takes for the
    # picture's print, and a centred time row follows the run.
    scene = ChatScene(key="picture_before_time", avatars=True, entries=(
        Text("left", "样品今天能寄出吗", sender=ANNA),
        Picture("left", w=240, h=220, seed=7, sender=PHONE),
        Time("10:39")))
    shown = render(scene)
    picture = next(t for t in shown.truth if t.kind == "image")
    x1, y1, x2, y2 = picture.rect
    cx, cy = (x1 + x2) // 2, (y1 + y2) // 2
    rows = perfect_rows(shown) + [[[[cx - 20, cy - 40], [cx + 20, cy - 40], [cx + 20, cy + 40],
                                    [cx - 20, cy + 40]], stray, 0.63]]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    assert received(meta["items"]) == [("message", "样品今天能寄出吗", ANNA), ("image", "图片", PHONE)]


@pytest.mark.parametrize("quoted", ["样品今天能寄出吗", "报表收到了，数据没问题，明天早上八点开始盘点库存，大家记得带上电脑"])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_quote_whose_reply_went_unread_ends_before_the_next_bubble(quoted, scale):
    # The page OCR missed the one-glyph reply under the quoted text: the
    # sender's next bubble, rows farther down, is a message of its own.
    scene = ChatScene(key="quote_reply_unread", scale=scale, avatars=True, entries=(
        Quote("left", "1", "李明", quoted, sender=PHONE),
        Text("left", "谢谢", sender=PHONE),
        Text("left", "第二版方案已经上传到共享盘了", sender=FIRM)))
    shown = render(scene)
    rows = [r for r in perfect_rows(shown) if r[1] != "1"]
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    got = received(meta["items"])
    assert [(n, s) for _k, n, s in got][1:] == [("谢谢", PHONE), ("第二版方案已经上传到共享盘了", FIRM)]
    assert got[0][2] == PHONE and "谢谢" not in got[0][1]


@pytest.mark.parametrize("name", ["合同扫描件.zip", "会议纪要.docx"])
def test_file_card_icon_near_the_right_edge_stays_in_the_senders_card(name):
    scene = ChatScene(key="wide_file_card", scale=1.75, width=560, avatars=True, entries=(
        File("left", name, "55.6M", sender=PHONE), Text("left", "收到，我会准时到", sender=ANNA)))
    got = [(it.kind, it.extras.get("sender", "")) for it in flat_items(scene)
           if it.side == "left" and it.kind not in ("sender", "time")]
    assert got == [("file", PHONE), ("message", ANNA)]


@pytest.mark.parametrize("width", [760, 1000])
def test_own_file_card_under_a_senders_run_is_no_line_of_that_sender(width):
    # The own card's name stops short of the own column's edge (its icon
    # stands there); under a nickname it is still the user's, not the
    # sender's.
    scene = ChatScene(key="own_card_after_reply", width=width, avatars=True, entries=(
        Text("left", "明天上午的会议改到十点了", sender=PHONE),
        File("right", "第三季度销售报表.7z", "472.2K"),
        Text("left", "收到，我会准时到", sender=ANNA)))
    got = [(it.kind, it.side, it.extras.get("sender", "")) for it in flat_items(scene)
           if it.kind not in ("sender", "time")]
    assert got == [("message", "left", PHONE), ("file", "right", ""), ("message", "left", ANNA)]
