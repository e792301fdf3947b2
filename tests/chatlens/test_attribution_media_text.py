"""Media blocks against OCR text: cutting swallowed bubbles, the picture's own text, items inside media."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item

W = 600


class TestTrimBeforeText:
    def test_cut_three_px_above_a_swallowed_bubble_line(self):
        rect = (20, 100, 260, 400)
        line = box("今天的物流单号", 30, 350, 150, 370)
        assert cl._trim_media_rect_before_text_ocr(rect, [line], img_w=W) == (20, 100, 260, 347)

    @pytest.mark.parametrize("line_top, expected_bottom", [(151, 200), (152, 149)])
    def test_a_cut_must_leave_more_than_48_px(self, line_top, expected_bottom):
        rect = (20, 100, 260, 200)
        line = box("今天的物流单号", 30, line_top, 150, line_top + 20)
        assert cl._trim_media_rect_before_text_ocr(rect, [line], img_w=W) == (20, 100, 260, expected_bottom)

    def test_only_left_column_lines_cut_unless_no_width(self):
        rect = (20, 100, 260, 400)
        line = box("今天的物流单号", 300, 350, 420, 370)     # centre 360 >= 288
        assert cl._trim_media_rect_before_text_ocr(rect, [line], img_w=W) == rect
        assert cl._trim_media_rect_before_text_ocr(rect, [line], img_w=0) == (20, 100, 260, 347)

    @pytest.mark.parametrize("text, top", [
        ("今天的物流单号", 140),        # starts in the 44 px top band
        ("10:30", 350), ("报价单.xlsx", 350), ("25.6K", 350), ("王芳@微信", 350), ("ok", 350),
    ])
    def test_lines_that_never_cut(self, text, top):
        rect = (20, 100, 260, 400)
        assert cl._trim_media_rect_before_text_ocr(rect, [box(text, 30, top, 150, top + 20)], img_w=W) == rect

    def test_no_boxes(self):
        assert cl._trim_media_rect_before_text_ocr((1, 2, 3, 4), None, img_w=W) == (1, 2, 3, 4)


class TestBoxesUsedByMedia:
    RECT = (0, 100, 200, 300)

    def used(self, *boxes):
        return cl._ocr_boxes_to_mark_used_in_media(list(boxes), self.RECT)

    @pytest.mark.parametrize("cy, cx, taken", [(102, 50, True), (101, 50, False), (150, -2, True), (150, -3, False)])
    def test_margins_inside_the_rect(self, cy, cx, taken):
        b = box("图中文字", cx - 10, cy - 5, cx + 10, cy + 5)
        assert self.used(b) == ([b] if taken else [])

    @pytest.mark.parametrize("text, cy, taken", [
        ("这是一段很长的图片说明文字，超过了二十四个字符的长度限制哦", 150, False),
        ("我们明天下午开会吧好", 240, False),      # a message line in the lower part
        ("我们明天下午开会吧好", 200, True),
        ("报价单2024.xlsx", 240, True),
        ("王芳@微信", 240, True),
        ("欧阳明月 @ 深圳市南山区星河科技发展有限公司", 240, False),   # a nickname over 22 characters
    ])
    def test_which_texts_belong_to_the_block(self, text, cy, taken):
        b = box(text, 20, cy - 8, 180, cy + 8)
        assert self.used(b) == ([b] if taken else [])


class TestSkipInsideMedia:
    MEDIA = [(20, 100, 260, 300)]

    def skip(self, sub, joined, media=MEDIA, img_w=W):
        return cl._should_skip_ocr_inside_media(sub, joined, media, img_w=img_w)

    def line(self, cy, x1=30, x2=150, h=30):
        return [box("随便", x1, cy - h / 2, x2, cy + h / 2)]

    def test_no_media_outside_or_too_tall(self):
        assert not self.skip(self.line(200), "明天见好吗", media=[])
        assert not self.skip(self.line(400), "明天见好吗")
        assert not self.skip(self.line(200, h=112), "明天见好吗")

    def test_left_message_line_in_the_lower_part_is_kept(self):
        assert not self.skip(self.line(260), "明天见好吗")              # 80 % down the block

    @pytest.mark.parametrize("sub_args, joined, img_w", [
        ({"cy": 260}, "明天见好吗", 0),
        ({"cy": 260, "x1": 300, "x2": 340}, "明天见好吗", W),     # centre right of 48 %
        ({"cy": 200}, "明天见好吗", W),                           # 50 % down
        ({"cy": 260}, "昨天 12:30", W),
    ])
    def test_the_pictures_own_text_is_skipped(self, sub_args, joined, img_w):
        media = [(20, 100, 360, 300)]
        assert self.skip(self.line(**sub_args), joined, media=media, img_w=img_w)


@pytest.mark.parametrize("inner, host, share", [
    ((0, 0, 10, 10), (20, 20, 30, 30), 0.0),
    ((22, 22, 28, 28), (20, 20, 30, 30), 1.0),
    ((25, 25, 25, 25), (20, 20, 30, 30), 0.0),
    ((0, 0, 10, 10), (5, 0, 20, 10), 0.5),
    ((0.0, 0.0, 10.0, 4.0), (0.0, 0.0, 10.0, 1.5), 0.375),
])
def test_fraction_inside_host(inner, host, share):
    assert cl._rect_fraction_inside_host(inner, host) == pytest.approx(share)


class TestRemoveItemsInsideMedia:
    PIC = item("", rect=(0, 0, 100, 100), kind="image")
    VIDEO = item("", rect=(0, 200, 100, 300), kind="video")

    def test_no_media_returns_the_list_itself(self):
        items = [item("a"), item("b")]
        assert cl._remove_items_inside_media(items) is items

    def test_duration_badge_on_a_video_goes_other_times_stay(self):
        badge = item("0:15", side="", rect=(60, 280, 90, 290), kind="time")
        date = item("昨天 12:30", side="", rect=(30, 40, 70, 60), kind="time")
        far = item("0:15", side="", rect=(300, 280, 330, 290), kind="time")
        items = [self.PIC, self.VIDEO, badge, date, far]
        out = cl._remove_items_inside_media(items)
        assert out == [self.PIC, self.VIDEO, date, far]
        assert all(a is b for a, b in zip(out, [items[0], items[1], date, far]))

    @pytest.mark.parametrize("rect, dropped", [
        ((70, 0, 170, 100), True),       # 30 % inside
        ((71, 0, 171, 100), False),      # 29 %, centre outside
    ])
    def test_text_items_mostly_inside_a_picture(self, rect, dropped):
        msg = item("图片上的字", rect=rect)
        assert cl._remove_items_inside_media([self.PIC, msg]) == ([self.PIC] if dropped else [self.PIC, msg])

    def test_sides_rows_and_media_kinds(self):
        right = item("好的", side="right", rect=(10, 10, 90, 90))
        sideless = item("图上文字", side="", rect=(10, 10, 90, 90))
        notice = item("系统", side="center", rect=(10, 10, 90, 90), kind="system")
        row = item("王芳 @ 微信", rect=(10, 10, 90, 30), kind="sender")
        media = item("[文件]", rect=(10, 10, 90, 90), kind="media")
        out = cl._remove_items_inside_media([self.PIC, right, sideless, notice, row, media])
        assert out == [self.PIC, right, notice, row]
