"""Texture valleys, nickname rows inside a tall rect, and the cuts at them."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box

RNG = np.random.default_rng(7)


def textured(h, w):
    return RNG.integers(0, 256, size=(h, w, 3), dtype=np.uint8)


def two_pictures_with_a_flat_strip(strip_top=200, strip_h=20, h=420, w=200):
    img = textured(h, w)
    img[strip_top:strip_top + strip_h] = 236
    return img


# --- texture valleys -----------------------------------------------------------
def test_a_flat_strip_between_two_pictures_is_one_valley():
    ys = cl._find_texture_valley_ys_in_rect(two_pictures_with_a_flat_strip(), (0, 0, 200, 420))
    assert len(ys) == 1 and 200 <= ys[0] <= 220 and isinstance(ys[0], int)


@pytest.mark.parametrize("rect, found", [
    ((0, 0, 200, 420), True),
    ((0, 21, 200, 420), True),        # 399 rows still searched
    ((0, 0, 39, 420), False),         # too narrow
    ((0, 221, 200, 420), False),      # 199 rows
    ((0, 220, 200, 900), True),       # clamped to the image: 200 rows... from 220 to 420
    ((-50, -500, 250, 199), False),   # clamped: only 199 rows inside the image
])
def test_size_limits_count_after_clamping(rect, found):
    img = two_pictures_with_a_flat_strip(strip_top=300, strip_h=20)
    assert bool(cl._find_texture_valley_ys_in_rect(img, rect)) is found


def test_flat_and_missing_images_give_no_valley():
    assert cl._find_texture_valley_ys_in_rect(np.full((400, 200, 3), 200, np.uint8), (0, 0, 200, 400)) == []
    assert cl._find_texture_valley_ys_in_rect(None, (0, 0, 200, 400)) == []


def test_a_long_flat_band_is_no_valley():
    img = textured(420, 200)
    img[150:260] = 236
    assert cl._find_texture_valley_ys_in_rect(img, (0, 0, 200, 420)) == []


def test_a_grey_image_is_refused_with_a_clear_error():
    with pytest.raises(ValueError, match="x 3"):
        cl._find_texture_valley_ys_in_rect(np.zeros((400, 200), np.uint8), (0, 0, 200, 400))


@pytest.mark.parametrize("ys, pieces", [
    ([250], [(0, 0, 300, 248), (0, 252, 300, 500)]),
    ([250, 250.0], [(0, 0, 300, 248), (0, 252, 300, 500)]),
    ([150, 200], [(0, 0, 300, 148), (0, 202, 300, 500)]),
    ([100], []),
    ([400], []),
    ([120, 390], [(0, 0, 300, 118), (0, 122, 300, 388), (0, 392, 300, 500)]),
])
def test_split_at_valleys(ys, pieces):
    assert cl._split_local_rect_at_valleys(0, 0, 300, 500, ys) == pieces


def test_one_piece_is_no_split():
    # the stretch between the cuts and the piece below the second are both under 100 px
    assert cl._split_local_rect_at_valleys(0, 0, 300, 300, [110, 199]) == []


def test_split_at_valleys_takes_min_seg_h_by_name_only():
    assert cl._split_local_rect_at_valleys(0, 0, 300, 300, [150], min_seg_h=50) == [(0, 0, 300, 148), (0, 152, 300, 300)]
    with pytest.raises(TypeError):
        cl._split_local_rect_at_valleys(0, 0, 300, 300, [150], 50)


# --- nickname rows -------------------------------------------------------------
NICK = "小明 @ 微信"


@pytest.mark.parametrize("ly2, rows", [(179, []), (180, [(60.0, 76.0)])])
def test_a_rect_under_180_px_has_no_rows(ly2, rows):
    boxes = [box(NICK, 20, 60, 120, 76)]
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, ly2, boxes, img_w=1000) == rows


@pytest.mark.parametrize("top, found", [(48.0, True), (47.0, False)])
def test_top_margin_is_inclusive(top, found):
    boxes = [box(NICK, 20, top, 120, top + 16)]
    assert bool(cl._interior_sender_rows_in_local_rect(10, 0, 300, 300, boxes, img_w=1000)) is found


@pytest.mark.parametrize("cx, img_w, found", [(504, 1000, True), (505, 1000, False), (300, 0, True)])
def test_only_the_received_column_counts(cx, img_w, found):
    boxes = [box(NICK, cx - 50, 150, cx + 50, 166)]
    assert bool(cl._interior_sender_rows_in_local_rect(0, 0, 600, 400, boxes, img_w=img_w)) is found


def test_fragments_of_one_nickname_line_make_one_row():
    boxes = [box("小明", 20, 150, 60, 166), box("@微信", 64, 151, 110, 168)]
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, 400, boxes, img_w=1000) == [(150.0, 168.0)]


def test_body_text_is_no_nickname_row():
    boxes = [box("今天的货已经发出了", 20, 150, 200, 166)]
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, 400, boxes, img_w=1000) == []


@pytest.mark.parametrize("rows, pieces", [
    ([(190, 210)], [(10, 0, 300, 188), (10, 212, 300, 400)]),
    ([(150, 170), (100, 120)], [(10, 0, 300, 98), (10, 172, 300, 400)]),
    ([(300, 327)], []),
    ([(50, 70)], []),
])
def test_split_at_sender_rows(rows, pieces):
    assert cl._split_local_rect_at_sender_rows(10, 0, 300, 400, rows) == pieces


# --- sub-rect groups -----------------------------------------------------------
@pytest.mark.parametrize("inner, groups", [
    ([], []),
    ([(0, 0, 100, 100)], []),
    ([(0, 0, 100, 100), (0, 128, 100, 228)], []),
    ([(0, 0, 100, 100), (0, 129, 100, 229)], [(0, 0, 100, 100), (0, 129, 100, 229)]),
    ([(0, 0, 100, 100), (0, 129, 100, 208)], []),
    ([(0, 0, 50, 300), (60, 10, 110, 50), (0, 80, 50, 200)], [(0, 0, 110, 300), (0, 80, 50, 200)]),
    ([(0, 200, 100, 300), (0, 0, 40, 100), (50, 0, 100, 100)], [(0, 0, 100, 100), (0, 200, 100, 300)]),
])
def test_group_image_like_subrects(inner, groups):
    assert cl._group_image_like_subrects(inner) == groups
