"""Short-reply crop text and trim, sender lookups, back-fill and sender application."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item

NICK = "小明 @ 微信"


@pytest.mark.parametrize("text, reply", [
    ("好", "好"), ("好的", "好的"), ("好的。", "好的"), ("好的！", "好的"), ("好邀请你加入群聊", "好"),
    ("微信的张三邀请", ""), ("九个字的回复不是吗", ""), ("12:30", ""), ("行 我知道了", "行"),
    ("到了 谢谢", "到了"), ("", ""), (None, ""),
])
def test_extract_short_reply_crop_text(text, reply):
    assert cl._extract_short_reply_crop_text(text) == reply


@pytest.mark.parametrize("line, img_w, bottom", [
    (box("12:30", 20, 120, 60, 132), 1000, 117),
    (box("12:30", 20, 106, 60, 118), 1000, None),        # starts 6 px below the top
    (box("12:30", 400, 120, 440, 132), 1000, None),      # centred at 0.42 of the width
    (box("12:30", 400, 120, 440, 132), 0, 117),
    (box("邀请你加入", 20, 120, 80, 132), 1000, 117),
    (box("你好你好你好", 20, 120, 100, 132), 1000, None),
    (box("12:30", 20, 168, 60, 180), 1000, None),        # 28 px below the bottom
])
def test_trim_short_bubble_rect(line, img_w, bottom):
    rect = (10, 100, 200, 140)
    out = cl._trim_short_bubble_rect_before_below_ocr(rect, [line], img_w=img_w)
    assert out == (10, 100, 200, 140 if bottom is None else bottom)


def test_a_trim_that_would_leave_12_px_gives_the_rect_itself():
    rect = (10, 100, 200, 140)
    assert cl._trim_short_bubble_rect_before_below_ocr(rect, [box("12:30", 20, 115, 60, 127)], img_w=0) is rect
    assert cl._trim_short_bubble_rect_before_below_ocr(rect, [box("12:30", 20, 116, 60, 128)], img_w=0) == (10, 100, 200, 113)


# --- lookups -------------------------------------------------------------------
@pytest.mark.parametrize("y2, found", [(142, True), (206, True), (141, False), (207, False)])
def test_nickname_box_reach_above_the_bubble(y2, found):
    boxes = [box(NICK, 20, y2 - 16, 120, y2)]
    assert cl._find_wechat_sender_above_rect(boxes, (30, 200, 200, 240), img_w=1000) == (NICK if found else "")


@pytest.mark.parametrize("x1, x2, img_w, found", [
    (0, 5, 1000, False), (237, 300, 1000, False), (410, 510, 1000, False), (409, 509, 1000, True),
    (410, 510, 0, True),
])
def test_nickname_box_span_and_column(x1, x2, img_w, found):
    rect = (30 if x1 > 100 else 30, 180, 200 if x1 < 200 else 600, 220)
    if x1 == 237:
        rect = (30, 180, 200, 220)
    boxes = [box(NICK, x1, 150, x2, 166)]
    assert bool(cl._find_wechat_sender_above_rect(boxes, rect, img_w=img_w)) is found


def test_the_lowest_and_then_the_later_nickname_wins():
    boxes = [box("小红 @ 微信", 20, 150, 120, 166), box(NICK, 20, 170, 120, 186), box("阿强 @ 微信", 20, 170, 120, 186)]
    assert cl._find_wechat_sender_above_rect(boxes, (30, 190, 200, 230), img_w=1000) == "阿强 @ 微信"


def test_crop_lookup_needs_image_engine_and_room():
    image = np.full((300, 400, 3), 236, np.uint8)
    calls = []

    def engine(img, *a, **k):
        calls.append(img.shape)
        return None, 0.0
    assert cl._ocr_wechat_sender_above_rect(None, (30, 100, 200, 140), ocr_engine=engine, img_w=400) == ""
    assert cl._ocr_wechat_sender_above_rect(image, (30, 100, 200, 140), ocr_engine=None, img_w=400) == ""
    assert cl._ocr_wechat_sender_above_rect(image, (30, 7, 200, 40), ocr_engine=engine, img_w=400) == ""
    assert calls == []
    assert cl._ocr_wechat_sender_above_rect(image, (30, 8, 200, 40), ocr_engine=engine, img_w=400) == ""
    assert len(calls) == 2  # the box read, then the whole-crop text
    with pytest.raises(TypeError):
        cl._ocr_wechat_sender_above_rect(image, (30, 8, 200, 40), img_w=400)


def test_crop_lookup_reads_a_nickname_row(ocr_engine):
    from scenes import ChatScene, Text, render
    rendered = render(ChatScene((Text("left", "好", sender=NICK),), width=640))
    reply = rendered.local_rect(rendered.of_kind("message")[0])
    found = cl._ocr_wechat_sender_above_rect(rendered.bgr(), reply, ocr_engine=ocr_engine, img_w=rendered.width)
    assert found == NICK


def notice(text, cy):
    return item(text, (200, cy - 10, 600, cy + 10), kind="system", side="center")


@pytest.mark.parametrize("items, sender", [
    ([notice("微信的阿强邀请你加入了群聊", 300)], "阿强 @ 微信"),
    ([notice("微信的阿强邀请你加入了群聊", 320)], "阿强 @ 微信"),
    ([notice("微信的阿强邀请你加入了群聊", 321)], ""),
    ([notice("微信的阿强邀请你加入了群聊", 192)], "阿强 @ 微信"),
    ([notice("微信的阿强邀请你加入了群聊", 191)], ""),
    ([notice("微信的一二三四五六七八九十一二三邀请你", 250)], ""),
    ([notice("微信的一二三四五六七八九十一二邀请你", 250)], "一二三四五六七八九十一二 @ 微信"),
    ([notice("微信的123邀请你", 250)], ""),
    ([item("微信的阿强邀请你加入了群聊", (200, 240, 600, 260))], ""),
    ([notice("微信的阿强邀请你", 260), notice("微信的小红邀请你", 210)], "阿强 @ 微信"),
])
def test_infer_sender_from_a_notice_below(items, sender):
    assert cl._infer_wechat_sender_from_nearby_system(items, (30, 180, 200, 220)) == sender


# --- back-fill -----------------------------------------------------------------
def reply(name="好 ", rect=(130, 250, 170, 280), **kw):
    return item(name, rect, **kw)


def test_backfill_gives_a_short_reply_the_nickname_above_it():
    r, other = reply(), reply("这是一句话 ", (130, 300, 300, 330))
    items = [r, other, reply(side="right")]
    out = cl._backfill_short_reply_senders(items, image_bgr=None, boxes=[box(NICK, 40, 180, 140, 196)],
                                           origin=(100, 50), img_w=1000)
    assert out is not items and out[1] is other and out[2] is items[2]
    assert (out[0].name, out[0].extras) == ("好 ", {"sender": NICK})
    assert r.extras == {}


@pytest.mark.parametrize("extras, gets", [({"sender": "小红 @ 微信"}, False), ({"sender": "  "}, True),
                                          ({"sender": ""}, True)])
def test_backfill_keeps_an_existing_sender(extras, gets):
    r = reply(**extras)
    out = cl._backfill_short_reply_senders([r], image_bgr=None, boxes=[box(NICK, 40, 180, 140, 196)],
                                           origin=(100, 50), img_w=1000)
    assert (out[0] is r) is not gets


def test_backfill_falls_back_to_a_notice_and_never_reads_without_engine():
    items = [reply(), notice("微信的阿强邀请你加入了群聊", 300)]
    out = cl._backfill_short_reply_senders(items, image_bgr=np.zeros((400, 1000, 3), np.uint8), boxes=None,
                                           origin=(100, 50), img_w=1000)
    assert out[0].extras == {"sender": "阿强 @ 微信"} and out[1] is items[1]


def test_backfill_without_any_sender_hands_the_item_back():
    r = reply()
    assert cl._backfill_short_reply_senders([r], image_bgr=None, boxes=None, origin=(0, 0), img_w=1000)[0] is r


# --- sender application --------------------------------------------------------
def test_a_right_item_comes_back_itself():
    it = item(NICK + " 好的", (0, 0, 10, 10), side="right")
    assert cl._apply_sender_to_item(it) is it


def test_a_nickname_in_front_moves_into_the_sender():
    it = item(NICK + " 好的", (0, 0, 10, 10), detector="x")
    out = cl._apply_sender_to_item(it)
    assert (out.name, out.extras) == ("好的 ", {"detector": "x", "sender": NICK})
    assert it.extras == {"detector": "x"} and out.rect == it.rect


@pytest.mark.parametrize("side", ["center", ""])
def test_other_sides_are_split_too(side):
    out = cl._apply_sender_to_item(item(NICK + " 好的", side=side))
    assert (out.name, out.side, out.extras["sender"]) == ("好的 ", side, NICK)


def test_a_whole_nickname_name_becomes_one_blank():
    out = cl._apply_sender_to_item(item(NICK))
    assert (out.name, out.extras) == (" ", {"sender": NICK})


def test_an_item_with_a_sender_and_nothing_to_split_comes_back_itself():
    it = item("今天到货 ", sender=NICK)
    assert cl._apply_sender_to_item(it) is it


def test_a_file_name_is_never_split_by_the_general_rule():
    it = item("张三丰 报价单.xlsx 29KB")
    assert cl._apply_sender_to_item(it) is it
