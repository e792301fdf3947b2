"""The quote-bar detector and its helpers: the bar-pixel test, the bubble
background, the inset panel, probe rects and bubble-body backgrounds."""
import numpy as np
import pytest

from kestrix import chatlens as cl
from quote_scene import BAR, BUBBLE, BODY_TEXT, fill, numpy_bubble_background as ref_background, probe_geometry, quote_bubble, screen, text_strokes


# -- a plain NumPy reading of the detector's rules, as the oracle ---------------

def ref_pixel(px, bg):
    b, g, r = int(px[0]), int(px[1]), int(px[2])
    d = abs(b - bg[0]) + abs(g - bg[1]) + abs(r - bg[2])
    if d < 15 or d > 110:
        return False
    if abs(r - g) > 25 or abs(g - b) > 25:
        return False
    return b <= bg[0] + 2 and g <= bg[1] + 2 and r <= bg[2] + 2


def ref_bubble_pixel(px, bg):
    return sum(abs(int(v) - b) for v, b in zip(px, bg)) < 15


def ref_panel(patch, bar_x=None):
    ph, pw = patch.shape[:2]
    if ph < 24 or pw < 60:
        return False
    split = min(max(24, int(pw * 0.42)), pw - 8)
    if bar_x is not None and bar_x > 4:
        split = min(split, max(20, bar_x + 12))
    rs = max(int(pw * 0.58), split + 8)
    r0, r1 = int(ph * 0.05), int(ph * 0.62)
    left, right = patch[r0:r1, 4:split], patch[r0:r1, rs:]
    if left.size < 24 or right.size < 24:
        return False
    return ground_sum(right) - 8 > ground_sum(left)


def ground_sum(region):
    """The summed channels of a region's ground: the value three quarters up
    each channel's ranks, above the ink drawn on it."""
    values = np.sort(region.reshape(-1, 3), axis=0)
    return float(np.sum(values[int(len(values) * 0.75)]))


def ref_detect(bgr, rect):
    geometry = probe_geometry(bgr, rect)
    if geometry is None:
        return None
    x1, y1, patch, ys, ye, xe = geometry
    ph = patch.shape[0]
    bg = ref_background(patch)
    band = ye - ys
    best, best_ratio = None, 0.0
    hits_of = {}
    # a bar pixel counts only inside the bubble's body: bubble colour left of it in its row
    body_from = [next((c for c in range(patch.shape[1]) if ref_bubble_pixel(patch[ys + i, c], bg)), patch.shape[1])
                 for i in range(band)]
    for col in range(2, xe):
        hits = hits_of[col] = [i for i in range(band) if body_from[i] < col and ref_pixel(patch[ys + i, col], bg)]
        if hits and len(hits) / band > best_ratio:
            best_ratio, best = len(hits) / band, (col, hits[0], hits[-1])
    if best is None or best_ratio < (0.58 if ph < 48 else 0.48):
        return None
    col, first, last = best
    if last - first + 1 < max(10, int(band * 0.22)):
        return None
    if not ref_panel(patch, bar_x=col) and best_ratio < 0.72 and ph < 72:
        return None
    return cl.QuoteBarInfo(bar_x_local=x1 + col, quote_y2_local=y1 + ys + ref_bar_end(hits_of[col]), score=best_ratio)


def ref_bar_end(hits, max_gap=2):
    """The last hit of the column's longest run of hits (gaps of up to
    `max_gap` rows bridged; the earliest run on a tie)."""
    best_len, end, start = 0, hits[0], hits[0]
    for prev, i in zip([None, *hits], hits):
        if prev is not None and i - prev > max_gap + 1:
            start = i
        if i - start + 1 > best_len:
            best_len, end = i - start + 1, i
    return end


def random_scene(rng):
    img = screen(160, 260)
    bubble = tuple(int(v) for v in rng.integers(225, 256, 3)) if rng.random() < 0.5 else BUBBLE
    rect = (int(rng.integers(0, 40)), int(rng.integers(0, 40)), int(rng.integers(120, 260)), int(rng.integers(60, 160)))
    fill(img, rect, bubble)
    for _ in range(int(rng.integers(0, 3))):
        shade = int(rng.integers(150, 250)) if rng.random() < 0.5 else int(rng.integers(215, 245))
        tint = rng.integers(-30, 31, 3)
        colour = tuple(int(np.clip(shade + t, 0, 255)) for t in tint)
        x = int(rng.integers(rect[0] + 2, rect[0] + 60))   # bars lie inside the body
        y = int(rng.integers(rect[1], rect[3]))
        fill(img, (x, y, x + int(rng.integers(1, 4)), y + int(rng.integers(5, 90))), colour)
    noise = rng.random(img.shape[:2]) < 0.03
    img[noise] = rng.integers(0, 256, (int(noise.sum()), 3))
    return img, rect


# -- the detector ----------------------------------------------------------------

def test_detector_agrees_with_the_rules_on_random_scenes():
    rng = np.random.default_rng(7)
    found = 0
    for _ in range(400):
        img, rect = random_scene(rng)
        probe = (rect[0] + int(rng.integers(-10, 10)), rect[1] + int(rng.integers(-10, 10)),
                 rect[2] + int(rng.integers(-10, 10)), rect[3] + int(rng.integers(-10, 10)))
        want = ref_detect(img, probe)
        assert cl._detect_quote_vertical_bar(img, probe) == want, probe
        found += want is not None
    assert found > 10  # the scenes exercise found bars, not only misses


def test_bar_in_a_bubble_is_found_with_its_column_and_quote_bottom():
    img = quote_bubble(screen(), (50, 100, 250, 200), bar_dx=10, bar_top=8, bar_h=30)
    bar = cl._detect_quote_vertical_bar(img, (50, 100, 250, 200))
    # band rows 6..61 of the crop; the bar covers crop rows 8..37
    assert bar == cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=137, score=30 / 56)


def test_stray_hits_below_the_bar_do_not_move_the_quote_bottom():
    # glyphs of the reply under the bar give bar-grey pixels in its column
    img = quote_bubble(screen(), (50, 100, 250, 200), bar_dx=10, bar_top=8, bar_h=30)
    fill(img, (60, 150, 63, 151), BAR)
    fill(img, (60, 155, 63, 156), BAR)
    bar = cl._detect_quote_vertical_bar(img, (50, 100, 250, 200))
    assert bar == cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=137, score=32 / 56)


@pytest.mark.parametrize("rect, found", [
    ((50, 100, 89, 160), False),   # 39 px wide
    ((50, 100, 90, 160), True),    # 40 px wide
    ((50, 100, 250, 117), False),  # 17 px high
    ((50, 100, 250, 118), True),   # 18 px high
])
def test_crop_must_be_at_least_40_by_18(rect, found):
    img = fill(screen(), (50, 100, 250, 200), BUBBLE)
    fill(img, (60, 100, 63, 200), BAR)  # the bar runs through every row
    assert (cl._detect_quote_vertical_bar(img, rect) is not None) is found


def test_column_full_of_bar_pixels_scores_one_and_reports_the_band_end():
    img = fill(screen(), (50, 100, 250, 200), BUBBLE)
    fill(img, (60, 100, 63, 200), BAR)
    bar = cl._detect_quote_vertical_bar(img, (50, 100, 250, 200))
    # the bar runs below the probe band: its bottom is the band's last row (62 - 1)
    assert bar == cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=161, score=1.0)


def test_two_equal_columns_report_the_left_one():
    img = fill(screen(), (50, 100, 250, 200), BUBBLE)
    fill(img, (60, 100, 61, 200), BAR)
    fill(img, (70, 100, 71, 200), BAR)
    assert cl._detect_quote_vertical_bar(img, (50, 100, 250, 200)).bar_x_local == 60


PANEL = (251, 251, 251)  # darker than the bubble by 12 summed levels: no bar pixel


def bar_with_share(ph, share, *, panel=False, pw=200):
    """A bubble crop `ph` high whose column 10 holds bar pixels on `share` of
    the probe band, spread over the whole band."""
    img = fill(screen(), (0, 0, pw, ph), BUBBLE)
    if panel:
        fill(img, (0, 0, 40, ph), PANEL)
    ys = int(ph * 0.06)
    band = max(int(ph * 0.62), ys + 12) - ys
    rows = np.linspace(ys, ys + band - 1, int(band * share) + 1).round().astype(int)
    img[rows, 10] = BAR
    return img, (0, 0, pw, ph)


@pytest.mark.parametrize("ph, want_found", [(47, False), (48, True)])
def test_short_crops_need_a_higher_hit_ratio(ph, want_found):
    # about 53 % of the band: enough for 0.48, not for 0.58
    img, rect = bar_with_share(ph, 0.53, panel=True)
    assert cl._has_quote_inset_panel(img[0:ph, 0:200], bar_x=10)
    assert (cl._detect_quote_vertical_bar(img, rect) is not None) is want_found
    assert cl._detect_quote_vertical_bar(img, rect) == ref_detect(img, rect)


@pytest.mark.parametrize("ph, panel, want_found", [
    (71, False, False), (72, False, True), (71, True, True)])
def test_crops_under_72_px_without_inset_panel_need_72_percent(ph, panel, want_found):
    img, rect = bar_with_share(ph, 0.65, panel=panel)
    assert (cl._detect_quote_vertical_bar(img, rect) is not None) is want_found


def test_scattered_hits_pass_on_their_extent_not_their_longest_run():
    img, rect = bar_with_share(100, 0.0)
    ys = int(100 * 0.06)
    band = int(100 * 0.62) - ys
    img[ys:ys + band:2, 10] = BAR         # every other row: half the band, with gaps
    img[ys + 1:ys + band:4, 10] = BAR     # and a quarter more
    bar = cl._detect_quote_vertical_bar(img, rect)
    assert bar is not None and bar.bar_x_local == 10
    assert bar == ref_detect(img, rect)


def test_rect_outside_the_image_or_no_image_gives_no_bar():
    img = quote_bubble(screen(), (50, 100, 250, 200))
    assert cl._detect_quote_vertical_bar(img, (700, 100, 900, 200)) is None
    assert cl._detect_quote_vertical_bar(None, (50, 100, 250, 200)) is None


def test_rect_partly_outside_the_image_is_clipped():
    img = fill(screen(200, 300), (0, 0, 300, 200), BUBBLE)
    fill(img, (10, 0, 13, 200), BAR)
    assert cl._detect_quote_vertical_bar(img, (-20, -30, 200, 150)) == ref_detect(img, (0, 0, 200, 150))


def test_float_rect_values_are_truncated():
    img = quote_bubble(screen(), (50, 100, 250, 200))
    assert cl._detect_quote_vertical_bar(img, (50.9, 100.7, 250.2, 200.9)) == \
        cl._detect_quote_vertical_bar(img, (50, 100, 250, 200))


def test_image_that_is_not_bgr_is_refused_clearly():
    with pytest.raises(ValueError, match="H x W x 3 array of 8-bit values"):
        cl._detect_quote_vertical_bar(np.zeros((100, 100), np.uint8), (0, 0, 100, 100))


# -- the pixel test, the background and the inset panel -------------------------

@pytest.mark.parametrize("pixel, bg, want", [
    ((240, 240, 240), (245, 245, 245), True),    # 15 summed levels: passes
    ((241, 241, 241), (245, 245, 245), False),   # 12: too close to the background
    ((208, 208, 209), (245, 245, 245), True),    # 110: passes
    ((208, 208, 208), (245, 245, 245), False),   # 111: too dark
    ((230, 230, 230), (245, 245, 245), True),
    ((200, 225, 225), (245, 245, 245), True),    # |g - b| = 25 passes
    ((200, 226, 226), (245, 245, 245), False),   # 26 fails
    ((247, 225, 225), (245, 245, 245), True),    # a channel exactly 2 above the background
    ((248, 226, 226), (245, 245, 245), False),   # 3 above
    ((230.9, 230.9, 230.9), (245.5, 245.5, 245.5), True),  # channels truncated first
])
def test_bar_pixel_bounds(pixel, bg, want):
    assert cl._is_quote_vertical_bar_pixel(pixel, bg) is want


def test_background_takes_the_brighter_of_the_right_regions():
    patch = np.empty((60, 100, 3), np.uint8)
    patch[:, :] = (200, 200, 200)
    patch[:, 45:] = (240, 241, 242)   # upper right
    patch[35:, 42:] = (250, 251, 252)  # lower right, brighter
    assert list(cl._sample_bubble_background(patch)) == [250.0, 251.0, 252.0]
    short = patch[5:55]  # 50 rows: the lower region is not considered
    assert list(cl._sample_bubble_background(short)) == list(ref_background(short))


def test_background_median_of_an_even_count_is_the_mean_of_the_middle_values():
    patch = np.empty((20, 20, 3), np.uint8)
    patch[:, :] = (100, 100, 100)
    patch[:, 10:] = (200, 200, 200)
    patch[:5, 10:15] = (201, 201, 201)   # upper right region: 11 rows x 12 cols
    assert list(cl._sample_bubble_background(patch)) == list(ref_background(patch))
    assert cl._sample_bubble_background(patch)[0] % 1 in (0.0, 0.5)


def test_background_of_an_empty_patch_is_an_error():
    with pytest.raises(ValueError, match="at least one pixel"):
        cl._sample_bubble_background(np.zeros((0, 5, 3), np.uint8))


def panel_patch(ph=60, pw=200, left=(240, 240, 240), right=(255, 255, 255)):
    patch = np.empty((ph, pw, 3), np.uint8)
    patch[:, :] = right
    patch[:, :int(pw * 0.42)] = left
    return patch


@pytest.mark.parametrize("left, want", [((240, 240, 240), True), ((253, 252, 252), False)])
def test_inset_panel_is_a_darker_left_part(left, want):
    assert cl._has_quote_inset_panel(panel_patch(left=left)) is want


def test_dense_glyph_strokes_on_the_bubble_are_no_inset_panel():
    # strokes over 3 of every 5 columns of the left part: its median is the
    # ink's, its ground the bubble's
    patch = panel_patch(left=(255, 255, 255))
    for x in range(4, 84, 5):
        patch[:, x:x + 3] = (60, 60, 60)
    assert cl._has_quote_inset_panel(patch) is False
    assert cl._has_quote_inset_panel(patch) is ref_panel(patch)


@pytest.mark.parametrize("shape", [(23, 200), (60, 59)])
def test_inset_panel_needs_24_by_60(shape):
    assert cl._has_quote_inset_panel(panel_patch(*shape)) is False


@pytest.mark.parametrize("bar_x", [None, 3, 4, 10, 30])
def test_inset_panel_left_region_follows_the_bar(bar_x):
    patch = panel_patch()
    patch[:, 24:84] = (200, 200, 200)   # darker only right of column 24
    assert cl._has_quote_inset_panel(patch, bar_x=bar_x) is ref_panel(patch, bar_x)


# -- probe rects, local rects and bubble bodies ---------------------------------

@pytest.mark.parametrize("local, kwargs, want", [
    ((0, 100, 50, 140), {}, (0, 100, 50, 140)),          # 40 high: unchanged
    ((0, 100, 50, 139), {}, (0, 100, 50, 239)),          # 39 high: down by 100
    ((0, 100, 50, 130), {"expand_down": 20}, (0, 100, 50, 172)),  # 72 high
    ((0, 440, 50, 460), {"img_h": 500}, (0, 440, 50, 500)),       # stops at the image
    ((0.9, 10.5, 50.7, 20.2), {}, (0, 10, 50, 120)),
])
def test_quote_bar_probe_rect(local, kwargs, want):
    assert cl._quote_bar_probe_rect(local, **kwargs) == want


@pytest.mark.parametrize("origin, want", [((0, 0), (100, 200, 300, 260)), ((10.7, 20.2), (90, 180, 290, 240))])
def test_item_local_rect(origin, want):
    from quote_scene import item
    assert cl._item_local_rect(item("x", (100, 200, 300, 260)), origin) == want


def test_bubble_body_background_counts_grey_text_ink():
    img = fill(screen(), (100, 100, 300, 140), BUBBLE)
    text_strokes(img, (110, 110, 290, 130))
    assert cl._rect_has_bubble_body_background(img, (110, 110, 290, 130)) is True
    # coloured ink is not body text
    text_strokes(img, (110, 110, 290, 130), color=(30, 120, 230))
    assert cl._rect_has_bubble_body_background(img, (110, 110, 290, 130)) is False


def test_bubble_body_background_edge_cases():
    img = fill(screen(), (100, 100, 300, 140), BUBBLE)
    assert cl._rect_has_bubble_body_background(img, (110, 110, 111, 130)) is False   # 1 px wide
    assert cl._rect_has_bubble_body_background(img, (110, 110, 290, 130)) is False   # no ink at all
    assert cl._rect_has_bubble_body_background(None, (110, 110, 290, 130)) is False
    # ink only in the grown margin: 3 px around a rect whose shorter side is under 12
    text_strokes(img, (120, 103, 280, 105))
    assert cl._rect_has_bubble_body_background(img, (110, 106, 290, 116)) is True


def test_bubble_body_ratio_exactly_at_the_threshold_counts():
    img = fill(screen(), (0, 0, 200, 200), (100, 60, 200))   # coloured ink everywhere
    img[10:20, 10:20] = BODY_TEXT                              # 100 grey of 500 ink pixels
    assert cl._rect_has_bubble_body_background(img, (10, 10, 60, 20), min_gray=0.2) is True
    assert cl._rect_has_bubble_body_background(img, (10, 10, 60, 20), min_gray=0.21) is False
