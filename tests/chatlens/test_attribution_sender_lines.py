"""OCR nickname lines above and inside received items, and pictures cut below a swallowed line."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, needs_binding

W = 600
ORIGIN = (100, 200)     # screen position of the screenshot
WANG = "王芳 @ 微信"
LI = "李强 @ 星河科技有限公司"


def screen(x1, y1, x2, y2):
    return (x1 + ORIGIN[0], y1 + ORIGIN[1], x2 + ORIGIN[0], y2 + ORIGIN[1])


def above(boxes, it, img_w=W):
    return cl._find_sender_ocr_above_item(boxes, it, origin=ORIGIN, img_w=img_w)


def top_strip(it, boxes, img_w=W):
    return cl._find_sender_in_item_top_strip(it, boxes, origin=ORIGIN, img_w=img_w)


BUBBLE = item("这批货下午三点前可以出库吗", rect=screen(10, 100, 300, 140))


class TestLineAboveItem:
    @pytest.mark.parametrize("line_bottom, found", [(104, True), (105, False), (52, True), (51, False)])
    def test_band_below_and_above_the_item_top(self, line_bottom, found):
        line = [box("王芳@微信", 10, line_bottom - 16, 120, line_bottom)]
        assert above(line, BUBBLE) == (WANG if found else "")

    def test_nearest_line_wins_even_further_right(self):
        lines = [box(LI, 10, 60, 200, 76), box("王芳@微信", 60, 80, 170, 96)]
        assert above(lines, BUBBLE) == WANG

    def test_equal_gaps_leftmost_then_longest(self):
        lines = [box("陈静@微信", 60, 80, 150, 96), box("王芳@微信", 20, 62, 110, 96)]
        assert above(lines, BUBBLE) == WANG
        lines = [box("陈静@微信", 20, 80, 110, 96), box("欧阳明月@微信", 20, 62, 150, 96)]
        assert above(lines, BUBBLE) == "欧阳明月 @ 微信"

    def test_a_piece_of_the_items_own_text_is_no_nickname(self):
        own = item("转发 王芳 @ 微信 的消息", rect=screen(10, 100, 300, 140))
        whole = item(WANG, rect=screen(10, 100, 300, 140))
        line = [box("王芳@微信", 10, 80, 120, 96)]
        assert above(line, own) == ""
        assert above(line, whole) == WANG

    def test_picture_right_of_the_left_column_takes_no_line(self):
        line = [box("王芳@微信", 10, 80, 120, 96)]
        left_pic = item("", rect=screen(20, 100, 200, 240), kind="image")
        right_pic = item("", rect=screen(260, 100, 440, 240), kind="image")   # 260 > 0.42 * 600
        assert above(line, left_pic) == WANG
        assert above(line, right_pic) == ""

    @pytest.mark.parametrize("side", ["right", "center", ""])
    def test_only_left_items_have_a_nickname(self, side):
        it = item("你好", side=side, rect=screen(10, 100, 300, 140))
        line = [box("王芳@微信", 10, 80, 120, 96)]
        assert above(line, it) == "" and top_strip(it, line) == ""

    def test_no_width_no_line(self):
        assert above([box("王芳@微信", 10, 80, 120, 96)], BUBBLE, img_w=0) == ""
        assert above(None, BUBBLE) == ""


class TestTopStrip:
    def tall(self, h, kind="message"):
        return item("大段文字", rect=screen(10, 100, 300, 100 + h), kind=kind)

    @pytest.mark.parametrize("h, found", [(43, False), (44, True)])
    def test_items_under_44_px_have_no_strip(self, h, found):
        line = [box("王芳@微信", 14, 100, 120, 103)]    # bottom 3 px below the top: within the strip
        assert top_strip(self.tall(h), line) == (WANG if found else "")

    def test_sender_rows_and_no_width_give_nothing(self):
        line = [box("王芳@微信", 14, 102, 120, 110)]
        assert top_strip(self.tall(100, kind="sender"), line) == ""
        assert top_strip(self.tall(100), line, img_w=0) == ""

    def test_leftmost_line_wins_whatever_the_gap(self):
        # h 200: strip 48 px, bubble body 12 px below the top (line bottoms up to 116)
        lines = [box(LI, 40, 106, 230, 116), box("王芳@微信", 14, 97, 120, 105)]
        assert top_strip(self.tall(200), lines) == WANG


class TestTrimBelowSender:
    PIC = item("", rect=(20, 120, 220, 300), kind="image", sender="x")

    def trim(self, it, bottom):
        return cl._trim_media_rect_below_sender(it, origin=(0, 100), sender_bottom_local=bottom)

    def test_cuts_three_px_below_the_line(self):
        out = self.trim(self.PIC, 30.7)          # 30 + 100 + 3
        assert out.rect == (20, 133, 220, 300) and out is not self.PIC
        assert out.extras == self.PIC.extras and out.extras is not self.PIC.extras

    @pytest.mark.parametrize("bottom", [0, -5.0, 18.0, 178.0])
    def test_nothing_to_cut_returns_the_item_itself(self, bottom):
        # 18 + 100 + 2 = 120 lies at the top already; 178 would leave 19 px
        assert self.trim(self.PIC, bottom) is self.PIC


@needs_binding("_find_sender_ocr_in_media_top_strip", "the sender-line rules (bind_sender_support)")
def test_media_strip_works_without_a_width():
    pic = item("", rect=screen(10, 100, 200, 260), kind="image")
    line = [box("王芳微信", 14, 104, 120, 120)]
    assert cl._find_sender_ocr_in_media_top_strip(line, pic, origin=ORIGIN, img_w=0) == (WANG, 120.0)
