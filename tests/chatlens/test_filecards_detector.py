"""File-card detector: light cards found in the pixels, their file signals, side and name tests."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from attribution_builders import box

BG = (240, 240, 240)


def canvas(h=200, w=400, colour=BG):
    img = np.empty((h, w, 3), np.uint8)
    img[:] = colour
    return img


def with_bar(img, x, y, w, h, colour=(225, 225, 225)):
    img[y:y + h, x:x + w] = colour
    return img


def detect(img, img_w=None):
    return cl._detect_file_card_rects(img, img_w=img.shape[1] if img_w is None else img_w)


class TestDetect:
    def test_no_image_or_too_narrow_a_width(self):
        img = with_bar(canvas(), 20, 20, 100, 40)
        assert cl._detect_file_card_rects(None, img_w=400) == []
        assert detect(img, img_w=39) == []
        assert detect(img, img_w=40) == [(20, 20, 120, 60)]

    def test_a_uniform_screenshot_has_no_cards(self):
        assert detect(canvas()) == []

    @pytest.mark.parametrize("colour, found", [((240, 240, 230), False), ((240, 240, 140), True),
                                               ((240, 240, 139), False)])
    def test_card_pixels_lie_just_off_the_background(self, colour, found):
        assert (detect(with_bar(canvas(), 20, 20, 100, 40, colour)) != []) is found

    @pytest.mark.parametrize("w, h, found", [
        (80, 28, True), (79, 28, False), (80, 27, False), (240, 121, False), (200, 112, False), (180, 100, True),
    ])
    def test_card_shape(self, w, h, found):
        img = with_bar(canvas(h=300), 20, 20, w, h)     # clear of the background samples at rows 2, 150, 297
        assert detect(img) == ([(20, 20, 20 + w, 20 + h)] if found else [])

    @pytest.mark.parametrize("w, found", [(720, True), (721, False)])
    def test_width_limit_is_of_the_image_itself(self, w, found):
        img = with_bar(canvas(w=1000), 30, 20, w, 40)
        assert (detect(img, img_w=40) != []) is found

    def test_cards_come_out_top_to_bottom_then_left_to_right(self):
        img = canvas(h=300)
        for x, y in [(200, 160), (20, 160), (20, 20)]:
            with_bar(img, x, y, 120, 40)
        assert detect(img) == [(20, 20, 140, 60), (20, 160, 140, 200), (200, 160, 320, 200)]

    def test_a_card_inside_a_darker_frame_is_one_card(self):
        img = with_bar(canvas(), 20, 20, 160, 60)
        with_bar(img, 40, 30, 60, 20, (0, 0, 0))      # a dark icon inside the card
        assert detect(img) == [(20, 20, 180, 80)]


class TestBadImages:
    @pytest.mark.parametrize("shape", [(2, 400, 3), (200, 2, 3), (0, 0, 3)])
    def test_images_too_small_to_sample_give_no_cards(self, shape):
        assert cl._detect_file_card_rects(np.zeros(shape, np.uint8), img_w=40) == []

    def test_an_image_narrower_than_the_width_given_gives_no_cards(self):
        img = with_bar(canvas(w=150), 10, 20, 85, 30)
        assert detect(img, img_w=151) == [] and detect(img, img_w=150) == [(10, 20, 95, 50)]

    @pytest.mark.parametrize("img", [np.zeros((50, 400), np.uint8), np.zeros((50, 400, 4), np.uint8)])
    def test_other_than_three_channels_is_a_value_error(self, img):
        with pytest.raises(ValueError, match="H x W x 3"):
            cl._detect_file_card_rects(img, img_w=400)


class TestSignals:
    def signals(self, card, boxes=(), bgr=None):
        return cl._file_card_has_file_signals(card, list(boxes), bgr=bgr)

    def test_text_signals(self):
        card = (0, 0, 150, 70)
        assert self.signals(card, [box("季度报告.DOCX", 10, 10, 120, 30)])
        assert self.signals(card, [box("29B", 10, 40, 40, 60)])
        assert self.signals(card, [box("a1b2c3d4e5f6", 10, 10, 120, 30)])
        assert not self.signals(card, [box("12", 120, 20, 140, 40)])

    @pytest.mark.parametrize("card, valid", [((0, 0, 160, 66), True), ((0, 0, 160, 67), False), ((0, 0, 150, 70), False)])
    def test_wide_bar(self, card, valid):
        flat = canvas(h=100, w=300)
        assert self.signals(card, [box("12", 130, 20, 150, 40)], bgr=flat) is valid

    def test_textured_icon_at_the_right_end(self):
        img = canvas(h=100, w=300)
        img[10:60, 110:150] = np.random.default_rng(0).integers(0, 255, (50, 40, 3), dtype=np.uint8)
        assert self.signals((0, 0, 160, 67), bgr=img)
        assert not self.signals((0, 0, 109, 67), bgr=img)       # too narrow to have an icon end

    def test_nickname_and_icon_digits_never_give_a_name(self):
        assert not self.signals((0, 0, 150, 70), [box("王芳@微信", 10, 10, 100, 30), box("7", 130, 20, 140, 40)])

    def test_filter_keeps_valid_cards_in_order(self):
        cards = [(0, 0, 150, 70), (0, 100, 200, 150), (0, 200, 150, 270)]
        boxes = [box("a.pdf", 10, 210, 60, 230)]
        assert cl._filter_valid_file_cards(cards, boxes) == [(0, 100, 200, 150), (0, 200, 150, 270)]
        assert cl._filter_valid_file_cards([], boxes) == [] and cl._filter_valid_file_cards(None, boxes) == []


@pytest.mark.parametrize("card, side", [((100, 0, 350, 60), "right"), ((100, 0, 348, 60), "left")])
def test_side_of_a_card(card, side):
    assert cl._side_for_card(card, 500) == side


@pytest.mark.parametrize("name, is_file", [
    (None, False), ("", False), ("年度总结.PDF", True), ("25.6K", False), ("ABCDEF0123456", True),
    ("季度汇总表_final.xlsx 3MB", True), ("今天开会", False),
])
def test_file_message_name(name, is_file):
    assert cl._is_file_message_name(name) is is_file
