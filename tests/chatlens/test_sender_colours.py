"""Enterprise orange and body grey, measured on small pixel arrays."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item

WHITE = (255, 255, 255)
GREY = (60, 60, 60)         # body text grey (B, G, R)
ORANGE = (40, 110, 200)     # enterprise suffix orange-brown (B, G, R)


@pytest.mark.parametrize("bgr, text", [((238, 238, 238), False), ((237, 255, 255), True), ((0, 0, 0), True)])
def test_text_pixel(bgr, text):
    assert cl._is_nonwhite_text_pixel(*bgr) is text


@pytest.mark.parametrize("bgr, orange", [((100, 100, 200), True), ((120, 100, 150), False), ((60, 60, 125), False)])
def test_orange_pixel(bgr, orange):
    assert cl._is_enterprise_at_orange_pixel(*bgr) is orange


@pytest.mark.parametrize("bgr, grey", [
    ((100, 100, 100), True), ((0, 37, 74), True), ((230, 230, 230), False), ((206, 206, 207), True),
    ((206, 207, 207), False),
])
def test_grey_pixel(bgr, grey):
    assert cl._is_bubble_body_gray_pixel(*bgr) is grey


def canvas(h=40, w=140):
    return np.full((h, w, 3), WHITE, np.uint8)


def test_ratios_count_text_pixels_only():
    img = canvas()
    img[10:20, 10:30] = GREY
    img[10:20, 30:40] = ORANGE
    assert cl._bubble_body_gray_ratio(img, 0, 0, 140, 40) == pytest.approx(200 / 300)
    assert cl._enterprise_at_color_ratio(img, 0, 0, 140, 40) == pytest.approx(100 / 300)
    assert cl._bubble_body_gray_ratio(img, -50, -50, 25, 15) == pytest.approx(1.0)   # clamped to the image
    assert cl._bubble_body_gray_ratio(img, 10, 10, 11, 20) == 0.0                    # 1 px wide
    assert cl._bubble_body_gray_ratio(img, 50, 0, 140, 40) == 0.0                    # white crop
    assert cl._bubble_body_gray_ratio(None, 0, 0, 140, 40) == 0.0


@pytest.mark.parametrize("ratio, pixel_rule", [
    (cl._bubble_body_gray_ratio, cl._is_bubble_body_gray_pixel),
    (cl._enterprise_at_color_ratio, cl._is_enterprise_at_orange_pixel),
])
def test_ratios_over_many_colours_follow_the_pixel_rules(ratio, pixel_rule):
    # A screenshot's pixels meet the rules as whole numbers; the share they
    # give equals the rules applied one colour at a time.
    colours = np.random.default_rng(3).integers(0, 256, (64, 64, 3), np.uint8)
    text = hits = 0
    for b, g, r in colours.reshape(-1, 3).tolist():
        if cl._is_nonwhite_text_pixel(b, g, r):
            text += 1
            hits += pixel_rule(b, g, r)
    assert ratio(colours, 0, 0, 64, 64) == hits / text


def test_bad_image_is_refused_clearly():
    with pytest.raises(ValueError, match="3 channels"):
        cl._bubble_body_gray_ratio(np.zeros((10, 10), np.uint8), 0, 0, 10, 10)


def enterprise_line(suffix_colour, name_colour=GREY):
    """「王 @ 某公司」 drawn at x 0..70: two of seven characters before the "@"."""
    img = canvas()
    img[5:25, 2:18] = name_colour
    img[5:25, 22:68] = suffix_colour
    return img, [box("王 @ 某公司", 0, 0, 70, 30)]


def test_suffix_rect_follows_the_at_sign():
    _, line = enterprise_line(ORANGE)
    assert cl._at_suffix_local_rect(line, "王 @ 某公司") == (20, 0, 70, 30)
    assert cl._at_suffix_local_rect(line, "a@b @ 微信") is None
    assert cl._at_suffix_local_rect(line, "无符号") is None
    assert cl._at_suffix_local_rect([box("王@某", 0, 0, 3, 10)], "王@某") is None


def test_enterprise_line_and_body_text():
    img, line = enterprise_line(ORANGE)
    assert cl._line_has_enterprise_at_color(img, line, "王 @ 某公司")
    assert not cl._line_looks_like_bubble_body_text(img, line, "王 @ 某公司")
    img, line = enterprise_line(GREY)
    assert not cl._line_has_enterprise_at_color(img, line, "王 @ 某公司")
    assert cl._line_looks_like_bubble_body_text(img, line, "王 @ 某公司")
    assert not cl._line_looks_like_bubble_body_text(img, line, "王 某公司")
    assert not cl._line_has_enterprise_at_color(None, line, "王 @ 某公司")
    assert not cl._line_has_enterprise_at_color(img, [], "王 @ 某公司")


def test_enterprise_item():
    img, _ = enterprise_line(ORANGE)
    it = item("王 @ 某公司", (100, 200, 170, 230))
    assert cl._item_has_enterprise_at_color(img, it, (100, 200))
    grey_img, _ = enterprise_line(GREY)
    assert not cl._item_has_enterprise_at_color(grey_img, it, (100, 200))
    assert not cl._item_has_enterprise_at_color(img, item("张三 @ 微信", (100, 200, 170, 230)), (100, 200))
    assert not cl._item_has_enterprise_at_color(None, it, (100, 200))


def test_orange_left_of_the_at_sign_does_not_make_an_enterprise_item():
    img = canvas()
    img[5:25, 2:18] = ORANGE
    img[5:25, 22:68] = GREY
    assert not cl._item_has_enterprise_at_color(img, item("王 @ 某公司", (0, 0, 70, 30)), (0, 0))


def test_body_background():
    img = canvas(80, 200)
    img[20:40, 20:120] = GREY
    assert cl._rect_has_bubble_body_background(img, (20, 20, 120, 40))
    assert not cl._rect_has_bubble_body_background(img, (20, 20, 21, 40))
    assert not cl._rect_has_bubble_body_background(img, (150, 50, 190, 70))
    assert not cl._rect_has_bubble_body_background(None, (20, 20, 120, 40))
    # Colourful ink in the rect, grey around it: the grown rect decides.
    img2 = canvas(80, 200)
    img2[10:50, 10:130] = GREY
    img2[25:35, 40:100] = (0, 0, 255)
    assert not cl._rect_has_bubble_body_background(img2, (40, 25, 100, 35), min_gray=0.5)
    assert cl._rect_has_bubble_body_background(img2, (40, 25, 100, 35), min_gray=0.1)
