"""Short replies in the grey bubble under an external contact's nickname
row, which whole-image OCR tends to drop."""
import pytest

from bubble_helpers import ScriptedEngine, WHITE, box, canvas, item, paint, row
from kestrix import chatlens as cl
from scenes import ChatScene, Text, Time, render

WANG = "王芳 @ 微信"


def below(img, y2=100, x1=20, x2=86, img_w=None):
    return cl._find_receive_bubble_below_sender(img, sender_y2=y2, sender_x1=x1, sender_x2=x2,
                                                img_w=img.shape[1] if img_w is None else img_w)


class TestBubbleBelowRow:
    @pytest.mark.parametrize("w, h, found", [
        (12, 12, True), (12, 11, False), (11, 13, False), (13, 10, False), (78, 12, True), (79, 12, False),
    ])
    def test_box_size_and_aspect(self, w, h, found):
        img = paint(canvas(400, 640), (30, 110, 30 + w, 110 + h), WHITE)
        assert below(img) == ((30, 110, 30 + w, 110 + h) if found else None)

    def test_box_wider_than_45_percent_of_the_image_is_no_bubble(self):
        img = paint(canvas(400, 200), (10, 110, 101, 140), WHITE)   # 91 > 0.45 x 200
        assert below(img, x1=16, x2=150) is None
        img = paint(canvas(400, 200), (10, 110, 100, 140), WHITE)
        assert below(img, x1=16, x2=150) == (10, 110, 100, 140)

    def test_largest_box_wins(self):
        img = paint(canvas(400, 640), (30, 110, 60, 130), WHITE)
        paint(img, (80, 110, 120, 140), WHITE)
        assert below(img) == (80, 110, 120, 140)

    @pytest.mark.parametrize("colour, found", [
        ((243, 237, 237), True), ((242, 237, 237), False),     # 6 and 5 off the background
        ((200, 200, 202), True), ((200, 200, 201), False),     # 109 and 110 off
        ((230, 230, 243), True), ((230, 230, 244), False),     # red 13 and 14 off green
    ])
    def test_grey_pixel_rules(self, colour, found):
        img = paint(canvas(400, 640), (30, 110, 70, 140), colour)
        assert (below(img) is not None) is found

    def test_band_lower_than_ten_rows_finds_nothing(self):
        img = paint(canvas(400, 640), (30, 300, 70, 400), WHITE)
        assert below(img, y2=389) is None      # rows 391..399
        assert below(img, y2=380) == (30, 382, 70, 400)

    def test_band_reaches_at_least_28_percent_of_the_width_and_starts_at_the_left_edge(self):
        img = paint(canvas(400, 1000), (200, 110, 270, 140), WHITE)
        assert below(img, x1=3, x2=30) == (200, 110, 270, 140)
        assert below(img, x1=3, x2=30, img_w=700) is None
        assert cl._find_receive_bubble_below_sender(None, sender_y2=1, sender_x1=1, sender_x2=2, img_w=9) is None


class TestCovered:
    BUBBLE = (20, 120, 60, 150)   # local; screen = + (100, 50)

    def covered(self, items, img_w=640):
        return cl._wechat_sender_reply_already_covered(items, self.BUBBLE, (100, 50), img_w=img_w)

    @pytest.mark.parametrize("dx, img_w, covered", [(48, 400, True), (49, 612, False), (49, 613, True)])
    def test_left_message_level_with_the_bubble_and_centred_near_it(self, dx, img_w, covered):
        cx = 140 + dx
        msg = item("你好", rect=(cx - 100, 180, cx + 100, 230))   # screen, reaching the bubble (170..200)
        assert self.covered([msg], img_w) is covered

    def test_left_message_seven_pixels_below_does_not_cover(self):
        assert self.covered([item("你好", rect=(90, 207, 190, 240))]) is False
        assert self.covered([item("你好", rect=(90, 206, 190, 240))]) is True

    def test_right_message_covers_only_by_overlap(self):
        beside = (161, 170, 219, 200)   # no overlap, centre 50 px off: within max(48, 0.08 x 640)
        assert self.covered([item("你好", side="left", rect=beside)]) is True
        assert self.covered([item("你好", side="right", rect=beside)]) is False
        assert self.covered([item("你好", side="right", rect=(120, 170, 160, 200))]) is True


@pytest.fixture(scope="module")
def reply_scene():
    return render(ChatScene(key="replies_under_rows", entries=(
        Time("10:00"), Text("left", "好", sender=WANG), Text("right", "收到了"), Text("left", "1", sender="陈静 @ 微信"))))


def nickname_boxes(scene):
    return [box(t.text, *t.local_rect(scene.origin)) for t in scene.truth if t.kind == "sender"]


def recover(items, scene, boxes, engine, img_w=None):
    return cl._recover_wechat_sender_reply_bubbles(items, image_bgr=scene.bgr() if scene else None, boxes=boxes,
                                                   origin=(0, 0), img_w=640 if img_w is None else img_w,
                                                   ocr_engine=engine)


def test_replies_read_by_crop_ocr_join_the_list_in_place_with_their_senders(reply_scene):
    own = item("收到了 ", side="right", rect=(558, 146, 620, 184))
    top = item("10:00", kind="time", side="", rect=(305, 28, 335, 37))
    items = [own, top]
    eng = ScriptedEngine([row("好")], [row("1")])
    out = recover(items, reply_scene, nickname_boxes(reply_scene), eng)
    assert out is items and eng.calls == 2
    assert out[0] is top and out[2] is own
    first, last = out[1], out[3]
    assert (first.name, first.side, first.kind, first.class_name, first.aid, first.extras) == (
        "好 ", "left", "message", "Vodizu::ChatTextItemView", cl._BUBBLE_AID, {"sender": WANG})
    assert (last.name, last.extras) == ("1 ", {"sender": "陈静 @ 微信"})
    assert abs(first.rect[1] - 88) <= 1 and abs(first.rect[3] - 126) <= 1


def test_reply_already_read_by_ocr_costs_no_engine_call(reply_scene):
    boxes = nickname_boxes(reply_scene) + [box("好", 28, 97, 44, 117)]
    eng = ScriptedEngine([row("1")])
    out = recover([], reply_scene, boxes, eng)
    assert [it.name for it in out] == ["好 ", "1 "] and eng.calls == 1


def test_sender_items_stand_for_rows_that_ocr_lines_did_not_give(reply_scene):
    senders = [item(t.text, kind="sender", rect=t.rect) for t in reply_scene.truth if t.kind == "sender"]
    eng = ScriptedEngine([row("好")], [row("1")])
    out = recover(list(senders), reply_scene, [], eng)
    assert [it.name for it in out if it.kind == "message"] == ["好 ", "1 "]


@pytest.mark.parametrize("reading", ["王芳@微信", "对方撤回了一条消息", "邀请李四加入", ""])
def test_readings_that_are_no_reply_add_nothing(reply_scene, reading):
    items = []
    out = recover(items, reply_scene, nickname_boxes(reply_scene), ScriptedEngine([row(reading)] if reading else []))
    assert out is items and items == []


def test_without_engine_or_image_nothing_is_added(reply_scene):
    items = [item("x", rect=(0, 500, 1, 501)), item("y", rect=(0, 0, 1, 1))]
    assert recover(items, reply_scene, nickname_boxes(reply_scene), None) is items
    assert recover(items, None, nickname_boxes(reply_scene), ScriptedEngine([row("好")])) is items
    assert recover(items, reply_scene, nickname_boxes(reply_scene), ScriptedEngine([row("好")]), img_w=0) is items
    assert [it.name for it in items] == ["x", "y"]   # no sort when nothing was added


def test_two_rows_reaching_one_bubble_give_one_item(reply_scene):
    (wang,) = [t for t in reply_scene.truth if t.text == WANG]
    x1, y1, x2, y2 = wang.rect
    boxes = [box(WANG, x1, y1, x2, y2), box(WANG, x1, y1 + 4, x2, y2 + 2)]   # row keys 36 and 38
    eng = ScriptedEngine([row("好")])
    out = recover([], reply_scene, boxes, eng)
    assert [it.name for it in out] == ["好 "] and eng.calls == 1


def test_real_engine_reads_the_replies_under_the_rows(reply_scene, ocr_engine):
    out = recover([], reply_scene, nickname_boxes(reply_scene), ocr_engine)
    assert [(it.name, it.extras["sender"]) for it in out] == [("好 ", WANG), ("1 ", "陈静 @ 微信")]
