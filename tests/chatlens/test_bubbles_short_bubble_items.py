"""Whether an item already stands for a short bubble, and the message item
made for a bubble that has none."""
import pytest

from bubble_helpers import box, canvas, item
from kestrix import chatlens as cl

ORIGIN = (100, 50)
BUBBLE = (200, 300, 260, 336)        # local, 60 x 36


def at(local, **kw):
    x1, y1, x2, y2 = local
    return item(kw.pop("name", "好 "), rect=(x1 + 100, y1 + 50, x2 + 100, y2 + 50), **kw)


class TestCoverage:
    def test_empty_list_never_covers(self):
        assert cl._bubble_has_message_item([], BUBBLE, ORIGIN) is False

    def test_overlap_at_exactly_the_threshold_covers(self):
        # 60 x 36 bubble and a 60 x 36 item shifted down by 20: IoU 16*60 / (2*2160 - 960) = 0.2857
        assert cl._bubble_has_message_item([at((200, 320, 260, 356))], BUBBLE, ORIGIN, min_iou=960 / 3360)
        assert not cl._bubble_has_message_item([at((200, 320, 260, 356))], BUBBLE, ORIGIN, min_iou=0.29)

    @pytest.mark.parametrize("name", ["[图片]", "[未知消息]", "图片", "   ", ""])
    def test_placeholder_names_never_cover(self, name):
        assert not cl._bubble_has_message_item([at(BUBBLE, name=name)], BUBBLE, ORIGIN)

    @pytest.mark.parametrize("kind", ["time", "system", "image", "video", "sender"])
    def test_these_kinds_never_cover(self, kind):
        assert not cl._bubble_has_message_item([at(BUBBLE, kind=kind)], BUBBLE, ORIGIN)

    @pytest.mark.parametrize("line, bubble, covers", [
        ((280, 309, 320, 327), (200, 300, 400, 336), True),     # 18 px line in a 36 px bubble
        ((280, 309, 320, 328), (200, 300, 400, 336), False),    # 19 px line
        ((280, 309, 320, 327), (200, 300, 400, 335), False),    # 35 px bubble
        ((280, 298, 320, 316), (200, 300, 400, 336), True),     # top 2 px above the bubble
        ((280, 297, 320, 315), (200, 300, 400, 336), False),    # 3 px above
    ])
    def test_thin_text_line_inside_the_bubble_covers(self, line, bubble, covers):
        assert cl._bubble_has_message_item([at(line)], bubble, ORIGIN) is covers

    @pytest.mark.parametrize("bubble_w, offset, covers", [(333, 40, True), (500, 60, True), (500, 61, False)])
    def test_thin_line_may_lie_off_centre_by_the_larger_of_40_px_and_12_percent(self, bubble_w, offset, covers):
        bubble = (0, 300, bubble_w, 336)
        cx = bubble_w / 2 + offset
        line = (int(cx - 10), 309, int(cx + 10), 327)
        assert cl._bubble_has_message_item([at(line)], bubble, ORIGIN, min_iou=0.99) is covers


class TestMaterialize:
    @pytest.fixture
    def img(self):
        return canvas(600, 640)

    def test_covered_bubble_reads_no_ocr(self, img):
        items = [at(BUBBLE)]
        assert cl._materialize_short_bubble_from_core_ocr(items, BUBBLE, [box("好", 220, 310, 240, 326)],
                                                          origin=ORIGIN, img_w=640, image_bgr=img) is False
        assert len(items) == 1

    @pytest.mark.parametrize("lines", [
        [],
        [box("昨天 12:30", 205, 308, 255, 328)],
        [box("123 @ 微信", 205, 308, 255, 328)],
        [box("王芳 @ 微信", 205, 308, 255, 328)],
    ])
    def test_times_and_nicknames_make_no_item(self, img, lines):
        items = []
        assert cl._materialize_short_bubble_from_core_ocr(items, BUBBLE, lines, origin=ORIGIN, img_w=640,
                                                          image_bgr=img) is False
        assert items == []

    @pytest.mark.parametrize("name, made", [('12" ', False), ("好 ", True)])
    def test_a_bubble_its_own_line_item_reads_is_not_added_again(self, img, name, made):
        # The cluster item of the bubble's one line (grown beyond the thin-line
        # height) already stands for it; another text there does not.
        items = [at((219, 306, 241, 330), name=name)]   # IoU 0.24, 24 px high
        assert cl._materialize_short_bubble_from_core_ocr(items, BUBBLE, [box('12"', 218, 308, 242, 328)],
                                                          origin=ORIGIN, img_w=640, image_bgr=img) is made
        assert len(items) == 1 + made

    def test_core_text_becomes_a_message_item(self, img):
        items = []
        assert cl._materialize_short_bubble_from_core_ocr(items, (500, 300, 560, 336), [box("00", 515, 308, 545, 328)],
                                                          origin=ORIGIN, img_w=640, image_bgr=img) is True
        (made,) = items
        assert (made.name, made.kind, made.class_name, made.side, made.rect) == (
            "00 ", "message", "Vodizu::ChatTextItemView", "right", (600, 350, 660, 386))


class TestAppend:
    @pytest.mark.parametrize("x1, side", [
        (304, "right"),
        (302, "left")])   # the line is 0.52 x 640 = 332.8: centres 334 and 332
    def test_side_follows_the_bubble_centre(self, x1, side):
        items = []
        cl._append_short_bubble_item(items, rect=(x1, 300, x1 + 60, 336), text="好", origin=(0, 0), img_w=640,
                                     image_bgr=canvas(600, 640), boxes=[])
        assert items[0].side == side and items[0].name == "好 "

    def test_items_must_be_a_list(self):
        with pytest.raises(TypeError, match="items must be a list"):
            cl._append_short_bubble_item((), rect=BUBBLE, text="好", origin=ORIGIN, img_w=640,
                                         image_bgr=None, boxes=[])
