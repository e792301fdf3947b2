"""OCR-hit rect refinement: hits for a text, hits near an item, padded rects, file cards."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item

W = 600


class TestHitsForText:
    @pytest.mark.parametrize("text, boxes", [("   ", [box("ok", 0, 0, 1, 1)]), (None, [box("ok", 0, 0, 1, 1)]),
                                             ("ok", [])])
    def test_nothing_to_look_for(self, text, boxes):
        assert cl._ocr_hits_for_text(boxes, text) == []

    def test_short_texts_match_only_exactly(self):
        boxes = [box(" ok ", 0, 0, 10, 10), box("OK", 0, 0, 10, 10), box("ok!", 0, 0, 10, 10)]
        assert cl._ocr_hits_for_text(boxes, "ok") == [boxes[0]]

    @pytest.mark.parametrize("box_text, hit", [
        ("Hello there", True), ("hello wor", True), ("hel", False), ("say hello world", True), ("goodbye", False),
    ])
    def test_longer_texts_match_pieces_and_prefixes(self, box_text, hit):
        b = box(box_text, 0, 0, 10, 10)
        assert cl._ocr_hits_for_text([b], "hello world") == ([b] if hit else [])

    def test_file_entries_are_targets_and_each_box_is_listed_once(self):
        x, y = box("b.docx 30KB 已下载", 0, 0, 10, 10), box("a.pdf", 0, 20, 10, 30)
        assert cl._ocr_hits_for_text([x, y], "a.pdf 1.2MB b.docx 30KB") == [y, x]

    @pytest.mark.parametrize("cx, img_w, hit", [(480.0, 1000, False), (479.9, 1000, True), (480.0, 0, True)])
    def test_side_band_at_48_percent(self, cx, img_w, hit):
        b = box("hello world", cx - 10, 0, cx + 10, 10)
        assert bool(cl._ocr_hits_for_text([b], "hello world", side="left", img_w=img_w)) is hit


class TestHitsNearItem:
    HITS = [box("t", 0, 90, 10, 110), box("t", 0, 390, 10, 410)]    # centres 100 and 400

    @pytest.mark.parametrize("centre, expected", [(130, [0]), (260, [1]), (190, [0]), (310, [1])])
    def test_near_hits_or_the_single_nearest(self, centre, expected):
        it = item(rect=(0, centre - 10, 100, centre + 10))
        assert cl._filter_ocr_hits_near_item(self.HITS, it, (0, 0)) == [self.HITS[i] for i in expected]

    def test_origin_makes_the_item_local(self):
        it = item(rect=(0, 1090, 100, 1110))
        assert cl._filter_ocr_hits_near_item(self.HITS, it, (0, 1000), max_dy=5) == [self.HITS[0]]
        assert cl._filter_ocr_hits_near_item([], it, (0, 0)) == []


class TestBboxFromHits:
    def test_pad_then_grow_to_the_minimum_width(self):
        assert cl._bbox_from_ocr_hits([box("a", 10.7, 20.2, 30.9, 35.5)], origin=(100, 200)) == (96, 216, 144, 239)

    def test_growth_near_the_left_edge_is_not_clamped(self):
        assert cl._bbox_from_ocr_hits([box("a", 2, 20, 3, 40)], origin=(0, 0)) == (-20, 16, 27, 44)

    def test_no_hits_and_a_missing_origin(self):
        assert cl._bbox_from_ocr_hits([], origin=(0, 0)) is None
        with pytest.raises(TypeError):
            cl._bbox_from_ocr_hits([box("a", 0, 0, 1, 1)])


class TestNearestCard:
    def test_the_earlier_of_two_equally_near_cards(self):
        cards = [(0, 80, 100, 120), (0, 130, 100, 170)]
        assert cl._match_nearest_file_card(125.0, cards) == (0, 80, 100, 120)

    @pytest.mark.parametrize("cy, found", [(155.0, True), (155.5, False)])
    def test_window_of_55_px(self, cy, found):
        assert (cl._match_nearest_file_card(cy, [(0, 80, 100, 120)]) is not None) is found

    def test_side_bands(self):
        cards = [(350, 95, 450, 105), (370, 130, 470, 170)]    # centres x 400 and 420
        assert cl._match_nearest_file_card(100.0, cards, side="right", img_w=1000) == (370, 130, 470, 170)
        assert cl._match_nearest_file_card(100.0, cards, side="left", img_w=1000) == (350, 95, 450, 105)

    def test_card_rect_for_item_in_screen_pixels(self):
        it = item(side="left", rect=(110, 300, 300, 340))
        assert cl._file_card_rect_for_item(it, [(10, 90, 200, 130)], origin=(100, 200), img_w=W) == (110, 290, 300, 330)
        assert cl._file_card_rect_for_item(it, [(10, 90, 200, 130)], origin=(100, 200), img_w=W, cy_local=300) is None


def refine(items, boxes, cards=None, img_w=W):
    return cl._refine_item_rects_from_ocr(items, boxes=boxes, origin=(0, 0), img_w=img_w, file_cards=cards)


class TestRefine:
    def test_untouched_kinds_and_unmatched_items_are_the_same_objects(self):
        items = [item("", kind="image"), item("10:30", kind="time"), item("没有对应的文字")]
        out = refine(items, [box("别的", 0, 0, 10, 10)])
        assert all(a is b for a, b in zip(out, items))

    def test_rect_shrinks_to_the_text(self):
        it = item("大家早上好今天的物流单号", rect=(0, 80, 500, 160))
        out = refine([it], [box("大家早上好今天的物流单号", 20, 110, 260, 130)])
        assert out[0].rect == (16, 106, 264, 134) and out[0].extras == it.extras

    def test_too_tall_a_rect_for_a_short_message_keeps_the_old_one(self):
        it = item("hi", rect=(10, 40, 100, 70))
        out = refine([it], [box("hi", 20, 0, 60, 112)])           # the new rect would be 120 px high
        assert out[0].rect == it.rect and out[0] is not it

    def test_without_a_width_short_messages_keep_their_rects(self):
        it = item("hi", rect=(10, 40, 100, 70))
        assert refine([it], [box("hi", 20, 45, 60, 65)], img_w=0)[0].rect == it.rect

    @pytest.mark.parametrize("old_h, keeps_old", [(60, True), (70, False)])
    def test_message_height_limit(self, old_h, keeps_old):
        name = "这是一条二十个字的比较长的消息内容啊"
        it = item(name + "ab", rect=(0, 300 - old_h // 2, 500, 300 + old_h // 2))
        out = refine([it], [box(name + "ab", 20, 219, 260, 381)])   # padded: 170 px high
        assert (out[0].rect == it.rect) is keeps_old

    def test_a_far_away_reading_of_the_same_text_does_not_move_the_rect(self):
        it = item("明天下午三点在三楼会议室开会", rect=(10, 100, 300, 140))
        hits = [box("明天下午三点在三楼会议室开会", 10, 400, 300, 430)]
        assert cl._filter_ocr_hits_near_item(hits, it, (0, 0)) == hits     # the helper still answers it
        assert refine([it], hits)[0] is it


class TestRefineFileMessages:
    FILE = item("report.pdf 1.2MB", rect=(10, 200, 300, 240))     # centre 220

    @pytest.mark.parametrize("card, ocr_cy, expected", [
        ((10, 245, 250, 295), None, (10, 245, 250, 295)),        # 50 px from the item: the card
        ((10, 265, 250, 315), 250, (10, 265, 250, 315)),         # 70 px away, 40 px from the OCR rect
        ((10, 295, 250, 345), 250, (6, 240, 106, 260)),          # no card near either: the OCR rect
    ])
    def test_card_near_the_item_or_its_text_else_the_text(self, card, ocr_cy, expected):
        boxes = [] if ocr_cy is None else [box("report.pdf", 10, ocr_cy - 6, 102, ocr_cy + 6)]
        assert refine([self.FILE], boxes, cards=[card])[0].rect == expected
