"""Sender labels: nickname rows attached to the messages below, injected from OCR, back-filled."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, row, senders

W = 600
ORIGIN = (0, 0)
WANG = "王芳 @ 微信"


def nick(name="王芳@微信", top=100, bottom=120, **extras):
    return item(name, rect=(10, top, 120, bottom), **extras)


def msg(top, bottom=None, side="left", kind="message", name="消息内容"):
    return item(name, side=side, rect=(10, top, 300, bottom if bottom is not None else top + 40), kind=kind)


class TestAttach:
    @pytest.mark.parametrize("third_top, gets", [(328, True), (329, False)])
    def test_run_follows_each_attached_bottom(self, third_top, gets):
        items = [nick(bottom=120), msg(200, 240), msg(third_top)]
        out = cl._attach_sender_labels(items)
        assert senders(out) == [WANG, WANG, WANG if gets else ""]

    def test_nickname_row_is_rebuilt_as_a_sender_row(self):
        out = cl._attach_sender_labels([nick(detector="x", quote_bar=1)])
        assert out[0].kind == "sender" and out[0].name == "王芳@微信"
        assert out[0].extras == {"role": "sender_label", "sender": WANG}

    def test_right_items_neither_take_nor_break_the_run(self):
        right = msg(130, 170, side="right")
        items = [nick(), right, msg(180)]
        out = cl._attach_sender_labels(items)
        assert senders(out) == [WANG, "", WANG] and out[1] is right and out is not items

    @pytest.mark.parametrize("kind", ["time", "system"])
    def test_time_and_notice_rows_end_the_run(self, kind):
        items = [nick(), msg(125, 135, side="center", kind=kind), msg(140)]
        assert senders(cl._attach_sender_labels(items)) == [WANG, "", ""]

    @pytest.mark.parametrize("side", ["center", ""])
    def test_only_left_messages_receive_the_sender(self, side):
        out = cl._attach_sender_labels([nick(), msg(130, side=side), msg(180)])
        assert senders(out) == [WANG, "", WANG]

    def test_a_far_message_ends_the_run(self):
        out = cl._attach_sender_labels([nick(bottom=120), msg(220), msg(270)])
        assert senders(out) == [WANG, "", ""]

    def test_embedded_nickname_beats_the_open_run_and_extends_it(self):
        items = [nick(), msg(130, name="陈静微信 明天见"), msg(200)]
        out = cl._attach_sender_labels(items)
        assert out[1].name == "明天见 " and out[1].extras["sender"] == "陈静微信"
        assert out[2].extras["sender"] == WANG        # the run reaches it from the message's bottom
        assert len(out) == len(items)


class TestInject:
    def inject(self, items, boxes, img_w=W):
        return cl._inject_sender_rows_from_ocr_boxes(items, boxes, origin=ORIGIN, img_w=img_w)

    def test_missing_row_is_added_and_the_list_sorted(self):
        items = [msg(200), msg(60)]
        out = self.inject(items, [box("王芳@微信", 10, 170, 120, 190)])
        assert [it.rect[1] for it in out] == [60, 170, 200]
        added = out[1]
        assert (added.name, added.class_name, added.aid, added.side, added.kind) == (
            WANG + " ", "Vodizu::ChatItemView", "", "left", "sender")
        assert added.rect == (10, 170, 120, 190) and added.extras == {"role": "sender_label", "sender": WANG}
        assert out[0] is items[1] and out[2] is items[0]

    @pytest.mark.parametrize("known_top, injected", [(158, False), (157, False), (140, True)])
    def test_a_known_row_near_the_line_is_not_repeated(self, known_top, injected):
        # 12 px apart: same top; 13 px: overlapping spans near the same left edge
        items = [row(WANG, rect=(14, known_top, 124, known_top + 20)), msg(200)]
        out = self.inject(items, [box("王芳@微信", 10, 170, 120, 190)])
        assert (len(out) == 3) is injected

    def test_one_row_for_two_readings_of_one_nickname(self):
        out = self.inject([msg(300)], [box("王芳@微信", 10, 170, 120, 190), box("王芳 @ 微信", 12, 190, 122, 208)])
        assert [it.kind for it in out] == ["sender", "message"]

    @pytest.mark.parametrize("boxes, img_w", [
        ([box("好", 10, 170, 30, 190)], W),
        ([box("欢迎光临本店", 10, 170, 120, 190)], W),
        ([box("王芳@微信", 400, 170, 520, 190)], W),     # right of the nickname column
        ([box("王芳@微信", 10, 170, 120, 190)], 0),
        ([], W),
    ])
    def test_nothing_to_add_returns_the_list_itself(self, boxes, img_w):
        items = [msg(200), msg(60)]
        assert self.inject(items, boxes, img_w=img_w) is items


class TestBackfillFromLabels:
    def test_nickname_items_become_rows_and_messages_take_them(self):
        items = [nick(), msg(130), msg(180)]
        out = cl._backfill_sender_from_labels(items, origin=ORIGIN, img_w=W)
        assert out[0].kind == "sender" and out[0].extras == {"role": "sender_label", "sender": WANG}
        assert senders(out[1:]) == [WANG, WANG]

    def test_sender_rows_pass_whatever_their_side_and_files_never_become_rows(self):
        right_row = item("x", side="right", kind="sender", rect=(400, 0, 500, 20))
        file_item = item("王芳@微信.pdf", rect=(10, 100, 120, 120))
        out = cl._backfill_sender_from_labels([right_row, file_item])
        assert out[0] is right_row and out[1].kind == "message"

    def test_empty_list(self):
        assert cl._backfill_sender_from_labels([]) == []
        assert cl._attach_sender_labels([]) == []


# --- a nickname the engine split from its "@ …" suffix -------------------------
SPLIT_ROW = [box("赵磊 (采购）", 94, 520, 216, 548), box("@ 微信", 222, 522, 297, 548),
             box("出库单请发我邮箱", 111, 576, 310, 605)]


def test_the_nickname_piece_of_a_split_row_is_no_message_beside_the_row():
    # The piece became a message of its own before the row was injected; the
    # row takes it back, and the recovery of missing lines does not bring it back.
    items = [item("赵磊 (采购） ", rect=(90, 516, 220, 552)), item("出库单请发我邮箱 ", rect=(107, 572, 314, 609))]
    out = cl._inject_sender_rows_from_ocr_boxes(items, SPLIT_ROW, origin=(0, 0), img_w=700)
    assert [(it.kind, it.name.strip()) for it in out] == [("sender", "赵磊 (采购） @ 微信"),
                                                          ("message", "出库单请发我邮箱")]
    again = cl._recover_missing_message_items_from_ocr(out, SPLIT_ROW, origin=(0, 0), img_w=700)
    assert [(it.kind, it.name.strip()) for it in again] == [(it.kind, it.name.strip()) for it in out]


def test_a_message_below_a_nickname_row_that_starts_like_it_stays():
    items = [item("赵磊 ", rect=(100, 560, 160, 590))]
    out = cl._inject_sender_rows_from_ocr_boxes(items, SPLIT_ROW[:2], origin=(0, 0), img_w=700)
    assert [(it.kind, it.name.strip()) for it in out] == [("sender", "赵磊 (采购） @ 微信"), ("message", "赵磊")]
