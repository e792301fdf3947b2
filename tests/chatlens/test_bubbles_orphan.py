"""Short bubbles that no item covers, read and added with their senders."""
import pytest

from bubble_helpers import GREEN_BGR, ScriptedEngine, WHITE, box, canvas, item, paint, row
from kestrix import chatlens as cl

WANG = "王芳 @ 微信"
LEFT_BUBBLE = (20, 100, 54, 138)
RIGHT_BUBBLE = (580, 300, 620, 338)


@pytest.fixture
def img():
    image = paint(canvas(600, 640), LEFT_BUBBLE, WHITE)
    return paint(image, RIGHT_BUBBLE, GREEN_BGR)


def recover(items, image, boxes=None, engine=None, img_w=640, origin=(0, 0)):
    return cl._recover_orphan_short_bubbles(items, image_bgr=image, boxes=boxes, origin=origin, img_w=img_w,
                                            ocr_engine=engine)


@pytest.mark.parametrize("image_given, img_w", [(False, 640), (True, 0), (True, -1)])
def test_without_image_or_width_the_list_itself_comes_back(img, image_given, img_w):
    items = [item("好")]
    assert recover(items, img if image_given else None, engine=ScriptedEngine([row("好的")]), img_w=img_w) is items


def test_without_engine_or_ocr_text_nothing_is_read(img):
    items = [item("下", rect=(0, 500, 5, 505)), item("上", rect=(0, 0, 5, 5))]
    out = recover(items, img)
    assert out == items and out is not items and all(a is b for a, b in zip(out, items))


def test_left_bubble_read_by_crop_ocr_gets_the_nickname_above_it(img):
    items = [item("下面", rect=(0, 500, 5, 505))]
    eng = ScriptedEngine([row("好的")], [row("收到")])
    out = recover(items, img, boxes=[box(WANG, 20, 83, 86, 95)], engine=eng, origin=(10, 20))
    left = [it for it in out if it.name == "好的 "][0]
    assert (left.side, left.kind, left.class_name, left.aid, left.rect) == (
        "left", "message", "Vodizu::ChatTextItemView", cl._BUBBLE_AID, (30, 120, 64, 158))
    assert left.extras == {"sender": WANG, "detector": "orphan_short_bubble"}
    assert [it.rect[1] for it in out] == sorted(it.rect[1] for it in out)
    assert items == [item("下面", rect=(0, 500, 5, 505))]
    assert eng.calls == 2


def test_own_bubble_found_by_the_sent_colour_stays_right_without_a_sender():
    # The invitation notice just below would name a sender for a left bubble.
    image = paint(canvas(600, 640), RIGHT_BUBBLE, GREEN_BGR)
    notice = item("张三通过微信的王芳邀请加入了群聊", kind="system", side="center", rect=(200, 340, 440, 360))
    out = recover([notice], image, boxes=[], engine=ScriptedEngine([row("收到")]))
    (own,) = [it for it in out if it.name == "收到 "]
    assert own.side == "right"
    assert own.extras == {"detector": "orphan_short_bubble"}


def test_ocr_text_in_the_core_needs_no_engine(img):
    out = recover([], img, boxes=[box(WANG, 20, 83, 86, 95), box("好的", 26, 108, 50, 128)])
    assert [(it.name, it.extras.get("sender")) for it in out] == [("好的 ", WANG)]


def test_sender_from_a_nearby_invitation_notice(img):
    notice = item("张三通过微信的王芳邀请加入了群聊", kind="system", side="center", rect=(200, 140, 440, 160))
    out = recover([notice], paint(canvas(600, 640), LEFT_BUBBLE, WHITE), boxes=[box("好的", 26, 108, 50, 128)])
    assert [it.extras for it in out if it.kind == "message"] == [{"sender": WANG, "detector": "orphan_short_bubble"}]


@pytest.mark.parametrize("reading", ["12:30", "对方撤回了一条消息", ""])
def test_times_and_notices_are_not_replies(reading):
    image = paint(canvas(600, 640), RIGHT_BUBBLE, GREEN_BGR)
    assert recover([], image, engine=ScriptedEngine([row(reading)] if reading else [])) == []


def test_covered_bubbles_are_not_read():
    image = paint(canvas(600, 640), RIGHT_BUBBLE, GREEN_BGR)
    eng = ScriptedEngine([row("好的")])
    near = item("你好呀", side="right", rect=(560, 300, 640, 400))   # IoU 0.19: above 0.1
    assert recover([near], image, engine=eng) == [near] and eng.calls == 0


def test_same_reading_close_by_is_a_duplicate():
    image = paint(canvas(600, 640), RIGHT_BUBBLE, GREEN_BGR)
    twin = item("好的", side="right", rect=(100, 310, 140, 340))   # centre 5 px from the bubble's
    assert recover([twin], image, engine=ScriptedEngine([row("好的")])) == [twin]


@pytest.mark.parametrize("reading, dropped", [("好", True), ("好的", False)])
def test_single_glyph_next_to_a_long_received_message_is_dropped(reading, dropped):
    image = paint(canvas(600, 640), RIGHT_BUBBLE, GREEN_BGR)
    long_msg = item("这是一段很长的消息内容用来说明一个字的读数不可信", rect=(20, 500, 400, 540))
    out = recover([long_msg], image, engine=ScriptedEngine([row(reading)]))
    assert (len(out) == 1) is dropped


def test_real_engine_recovers_own_short_replies_on_the_right(ocr_engine):
    from scenes import render_library_scene

    scene = render_library_scene("short_replies")
    kept = [item(t.text + " ", kind=t.kind, side=t.side, rect=t.rect) for t in scene.truth
            if t.text not in ("好", "OK")]
    out = recover(kept, scene.bgr(), boxes=[], engine=ocr_engine, origin=scene.origin)
    added = [it for it in out if it.extras.get("detector") == "orphan_short_bubble"]
    assert [(it.name, it.side, it.extras) for it in added] == [
        ("好 ", "right", {"detector": "orphan_short_bubble"}), ("OK ", "right", {"detector": "orphan_short_bubble"})]
