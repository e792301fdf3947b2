"""Message blocks from pixels: pictures plus green and white bubbles, and
the merge of one side's pieces."""
import pytest

from bubble_helpers import GREEN_BGR, PALE_BLUE_BGR, WHITE, canvas, paint
from kestrix import chatlens as cl
from scenes import render_library_scene


def near(a, b, slack=6):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


@pytest.mark.parametrize("shape, empty", [((19, 100), True), ((100, 39), True), ((20, 40), False)])
def test_small_images_give_nothing(shape, empty):
    img = paint(canvas(*shape), (2, 2, 38, 18), GREEN_BGR)
    assert cl.detect_message_blobs(img) == [] if empty else isinstance(cl.detect_message_blobs(img), list)
    assert cl.detect_message_blobs(None) == []


@pytest.mark.parametrize("scene_name", ["one_to_one", "wecom", "media"])
def test_scene_bubbles_and_media_are_found(scene_name):
    scene = render_library_scene(scene_name)
    blobs = cl.detect_message_blobs(scene.bgr())
    assert blobs == sorted(blobs, key=lambda r: (r[1], r[0]))
    wanted = [t for t in scene.truth
              if t.kind in ("message", "image", "video", "voice")
              and (t.rect[2] - t.rect[0] >= 52 or t.rect[3] - t.rect[1] >= 64)]
    for t in wanted:
        x1, y1, x2, y2 = t.local_rect(scene.origin)
        assert any(b[0] <= x1 + 6 and b[1] <= y1 + 6 and b[2] >= x2 - 6 and b[3] >= y2 - 6 for b in blobs), t


def test_tiny_bubbles_are_left_to_the_short_bubble_detector():
    scene = render_library_scene("short_replies")
    blobs = cl.detect_message_blobs(scene.bgr())
    for t in scene.truth:
        if t.text in ("好", "嗯", "OK"):
            assert not any(near(b, t.local_rect(scene.origin)) for b in blobs)


@pytest.mark.parametrize("colour, found", [
    ((90, 220, 120), True),      # green
    ((250, 230, 200), True),     # pale blue: blue + 16 wraps around in 8 bits
    (PALE_BLUE_BGR, True),
    ((230, 230, 200), False),
])
def test_green_mask_wraps_the_blue_sum(colour, found):
    img = paint(canvas(300, 400), (250, 100, 350, 150), colour)
    assert (cl.detect_message_blobs(img) == [(251, 101, 349, 149)]) is found


@pytest.mark.parametrize("size, expected", [
    ((60, 40), [(11, 21, 69, 59)]),
    ((35, 80), []),            # narrower than 36
    ((51, 63), []),            # under both 52 and 64
    ((40, 64), [(11, 21, 49, 83)]),
    ((52, 30), [(11, 21, 61, 49)]),
])
def test_green_bubble_size_floors(size, expected):
    w, h = size
    img = paint(canvas(800, 1000), (10, 20, 10 + w, 20 + h), GREEN_BGR)
    assert cl.detect_message_blobs(img) == expected


@pytest.mark.parametrize("w, found", [(54, False), (56, True)])
def test_min_area_grows_with_the_screenshot(w, found):
    img = paint(canvas(800, 1000), (10, 20, 10 + w, 42), GREEN_BGR)  # 22 high; min_area 1200
    assert bool(cl.detect_message_blobs(img)) is found


def test_white_bubbles_only_while_the_white_share_stays_under_28_percent():
    img = paint(canvas(100, 100), (55, 5, 95, 75), WHITE)  # exactly 2800 of 10000 pixels
    assert cl.detect_message_blobs(img) == []
    paint(img, (55, 74, 95, 75), (237, 237, 237))
    assert cl.detect_message_blobs(img) == [(56, 6, 94, 73)]


def test_white_bubble_needs_forty_columns():
    img = paint(canvas(300, 400), (20, 20, 59, 120), WHITE)
    assert cl.detect_message_blobs(img) == []
    paint(img, (59, 20, 60, 120), WHITE)
    assert cl.detect_message_blobs(img) == [(21, 21, 59, 119)]


@pytest.mark.parametrize("height, kept", [(282, True), (283, False)])
def test_blocks_over_the_height_cap_are_dropped_not_cut(height, kept):
    img = paint(canvas(800, 600), (300, 100, 500, 100 + height), GREEN_BGR)  # cap 280 at 800 px
    assert bool(cl.detect_message_blobs(img)) is kept


def test_detection_follows_the_pixels_when_the_buffer_changes():
    img = paint(canvas(300, 400), (250, 100, 350, 150), GREEN_BGR)
    first = cl.detect_message_blobs(img)
    paint(img, (250, 100, 350, 150), (237, 237, 237))
    paint(img, (20, 200, 120, 250), GREEN_BGR)
    assert first == [(251, 101, 349, 149)]
    assert cl.detect_message_blobs(img) == [(21, 201, 119, 249)]


@pytest.mark.parametrize("rects, options, expected", [
    ([(100, 10, 300, 50), (110, 55, 290, 90)], dict(y_gap=6), [(100, 10, 300, 90)]),
    ([(100, 10, 300, 50), (110, 57, 290, 90)], dict(y_gap=6), [(100, 10, 300, 50), (110, 57, 290, 90)]),
    ([(100, 0, 300, 80), (100, 83, 300, 163)], {}, [(100, 0, 300, 163)]),
    ([(100, 0, 300, 80), (100, 85, 300, 165)], {}, [(100, 0, 300, 80), (100, 85, 300, 165)]),
    ([(100, 0, 300, 80), (100, 82, 300, 100)], {}, [(100, 0, 300, 100)]),
    ([(100, 0, 300, 80), (100, 83, 300, 100)], {}, [(100, 0, 300, 80), (100, 83, 300, 100)]),
    ([(10, 0, 100, 40), (700, 20, 800, 60), (10, 45, 100, 80)], {},
     [(10, 0, 100, 40), (700, 20, 800, 60), (10, 45, 100, 80)]),
    ([(400, 0, 600, 40), (450, 45, 550, 80)], {}, [(400, 0, 600, 80)]),   # both centred at 500: right
    ([(398, 0, 600, 40), (450, 45, 550, 80)], {}, [(398, 0, 600, 40), (450, 45, 550, 80)]),
    ([(100, 0, 200, 50), (100, 52, 200, 101)], dict(max_height=100), [(100, 0, 200, 50), (100, 52, 200, 101)]),
    ([], {}, []),
])
def test_merge_same_side(rects, options, expected):
    assert cl._merge_rects_same_side(rects, img_w=1000, **options) == expected


def test_merge_same_side_needs_the_width():
    with pytest.raises(TypeError):
        cl._merge_rects_same_side([(0, 0, 1, 1)])
