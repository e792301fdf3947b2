"""Sender search among message items: bursts, rows directly above, the gap above a message."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, row

W = 600
ORIGIN = (0, 0)
WANG = "王芳 @ 微信"
LI = "李强 @ 星河科技有限公司"


def left(top, bottom=None, name="消息内容", kind="message"):
    return item(name, rect=(10, top, 300, bottom if bottom is not None else top + 40), kind=kind)


def head(items, idx, boxes=None):
    return cl._burst_head_index(items, idx, boxes=boxes, origin=ORIGIN, img_w=W)


class TestBurstHead:
    def test_outside_indexes_come_back_unchanged(self):
        items = [left(100), left(160)]
        assert head(items, -1) == -1 and head(items, 2) == 2

    @pytest.mark.parametrize("second_gap, expected_head", [(52, 0), (53, 2)])
    def test_gaps_up_to_52_px_keep_one_burst(self, second_gap, expected_head):
        items = [left(100, 140), left(160, 200), left(200 + second_gap)]   # gaps 20 and second_gap
        assert head(items, 2) == expected_head

    @pytest.mark.parametrize("between", [
        item("10:30", side="center", rect=(250, 145, 350, 155), kind="time"),
        item("陈静 撤回了一条消息", side="center", rect=(200, 145, 400, 155), kind="system"),
        row(WANG, rect=(10, 142, 130, 158)),
        item("好的", side="right", rect=(450, 145, 590, 155)),
    ])
    def test_rows_and_other_sides_end_the_burst(self, between):
        items = [left(100, 140), between, left(160)]
        assert head(items, 2) == 2

    def test_a_nickname_line_in_the_gap_starts_a_new_burst(self):
        items = [left(100, 140), left(170)]
        assert head(items, 1) == 0
        assert head(items, 1, boxes=[box("陈静@微信", 10, 146, 120, 166)]) == 1


class TestGapHasSender:
    def test_no_room_for_a_row_under_6_px(self):
        items = [left(100, 140), row(WANG, rect=(10, 138, 130, 148)), left(145)]
        assert not cl._gap_between_items_has_sender(items, None, 0, 2, origin=ORIGIN, img_w=W)

    def test_row_centre_right_of_the_nickname_column_does_not_count(self):
        inside = [left(100, 140), row(WANG, rect=(10, 150, 130, 166)), left(170)]
        right_of = [left(100, 140), row(WANG, rect=(250, 150, 350, 166)), left(170)]   # centre 300 >= 288
        assert cl._gap_between_items_has_sender(inside, None, 0, 2, origin=ORIGIN, img_w=W)
        assert not cl._gap_between_items_has_sender(right_of, None, 0, 2, origin=ORIGIN, img_w=W)
        assert cl._gap_between_items_has_sender(right_of, None, 0, 2, origin=ORIGIN, img_w=0)

    def test_ocr_lines_need_a_width_and_a_nickname(self):
        items = [left(100, 140), left(180)]
        nickname = [box(LI, 10, 150, 200, 170)]
        assert cl._gap_between_items_has_sender(items, nickname, 0, 1, origin=ORIGIN, img_w=W)
        assert not cl._gap_between_items_has_sender(items, nickname, 0, 1, origin=ORIGIN, img_w=0)
        chat = [box("大家早上好", 10, 150, 200, 170)]
        assert not cl._gap_between_items_has_sender(items, chat, 0, 1, origin=ORIGIN, img_w=W)

    def test_indexes_follow_python_rules(self):
        items = [left(100, 140), row(WANG, rect=(10, 150, 130, 166)), left(170)]
        assert cl._gap_between_items_has_sender(items, None, 0, -1, origin=ORIGIN, img_w=W)
        with pytest.raises(IndexError):
            cl._gap_between_items_has_sender(items, None, 0, 3, origin=ORIGIN, img_w=W)


class TestRowDirectlyAbove:
    @pytest.mark.parametrize("gap, found", [(88, True), (89, False), (-4, True), (-5, False)])
    def test_attach_gap_of_a_text_message(self, gap, found):
        items = [row(WANG, rect=(10, 100, 130, 120)), left(120 + gap)]
        got = cl._sender_row_directly_above_item(items, 1, max_gap=88)
        assert got == (WANG if found else "")

    def test_first_row_met_decides(self):
        items = [row(LI, rect=(10, 40, 130, 60)), row(WANG, rect=(10, 0, 130, 20)), left(200)]
        items = [items[1], items[0], items[2]]
        assert cl._sender_row_directly_above_item(items, 2, max_gap=88) == ""   # LI is 140 px above

    @pytest.mark.parametrize("between, passes", [
        (item("好的", side="right", rect=(450, 125, 590, 160)), True),
        (item("", rect=(10, 125, 200, 160), kind="image"), True),
        (item("另一条消息", rect=(10, 125, 200, 160)), False),
    ])
    def test_what_may_stand_between(self, between, passes):
        items = [row(WANG, rect=(10, 100, 130, 120)), between, left(170)]
        assert cl._sender_row_directly_above_item(items, 2, max_gap=88) == (WANG if passes else "")

    def test_first_item_and_short_reply_rows_give_nothing(self):
        assert cl._sender_row_directly_above_item([left(100)], 0, max_gap=88) == ""
        assert cl._sender_row_directly_above_item([row("好"), left(90)], 1, max_gap=88) == ""


class TestSenderInGap:
    def gap_items(self):
        return [left(100, 140), left(200)]   # a 60 px gap

    def find(self, items, boxes, idx=1):
        return cl._find_sender_in_message_gap(items, idx, boxes, origin=ORIGIN, img_w=W)

    def test_lower_line_wins_then_leftmost_then_longest(self):
        upper, lower = box(WANG, 10, 146, 120, 162), box(LI, 12, 168, 200, 184)
        assert self.find(self.gap_items(), [upper, lower]) == LI
        # equal bottoms, tops 18 px apart (two lines): the leftmost wins, then the longer text
        a, b = box("陈静@微信", 30, 168, 120, 184), box("王芳@微信", 150, 150, 240, 184)
        assert self.find(self.gap_items(), [b, a]) == "陈静 @ 微信"
        c, d = box("陈静@微信", 30, 168, 120, 184), box("欧阳明月@微信", 30, 150, 150, 184)
        assert self.find(self.gap_items(), [c, d]) == "欧阳明月 @ 微信"

    def test_touching_or_distant_previous_messages_are_passed_over(self):
        items = [left(20, 60), left(155, 196), left(200)]    # the middle one touches (gap 4)
        lines = [box(WANG, 10, 160, 120, 176)]
        assert self.find(items, lines, idx=2) == ""           # the gap above 155 holds no line
        far = [left(0, 40), left(200)]                         # 160 px above: beyond the attach gap
        assert self.find(far, [box(WANG, 10, 176, 120, 192)]) == ""

    def test_a_sender_row_in_the_list_answers_first(self):
        items = [left(100, 140), row(WANG, rect=(10, 150, 130, 166)), left(170)]
        assert self.find(items, None, idx=2) == WANG

    def test_out_of_range_index_is_an_index_error_and_zero_is_empty(self):
        assert self.find(self.gap_items(), [], idx=0) == ""
        with pytest.raises(IndexError):
            self.find(self.gap_items(), [], idx=2)

    def test_box_first_alias(self):
        lines = [box(WANG, 10, 170, 120, 186)]
        assert cl._find_sender_ocr_in_inter_message_gap(lines, self.gap_items(), 1, origin=ORIGIN, img_w=W) == WANG


class TestNearestSender:
    def test_burst_tail_takes_the_row_above_its_head(self):
        items = [row(WANG, rect=(10, 60, 130, 80)), left(90, 130), left(140, 180), left(190, 230)]
        assert cl._nearest_sender_above_in_items(items, 3, origin=ORIGIN, img_w=W) == WANG

    def test_the_head_row_must_lie_within_the_attach_gap(self):
        items = [row(WANG, rect=(10, 0, 130, 20)), item("好的", side="right", rect=(400, 30, 590, 60)),
                 left(110, 150), left(160, 200)]
        assert cl._nearest_sender_above_in_items(items, 3, origin=ORIGIN, img_w=W) == ""   # 90 px from the head
        assert cl._nearest_sender_above_in_items(items, 0) == ""
