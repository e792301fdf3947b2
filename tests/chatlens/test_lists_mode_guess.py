"""Session list or message list: hints, pixel cues, layout and shape."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box

WHITE_PAGE = (245, 245, 245)


def page(h, w, colour=WHITE_PAGE):
    return np.full((h, w, 3), colour, np.uint8)


@pytest.mark.parametrize("texts, expected", [
    (["置顶聊天"], "session"),
    (["3个置顶"], "session"),
    (["消息免打扰", "消息免打扰"], "session"),
    (["消息免打扰"], "message"),
    (["你好 [2条]", "在吗 [11条]"], "session"),
])
def test_session_hints_decide_first(texts, expected):
    boxes = [box(t, 10, 10 + 40 * i, 200, 30 + 40 * i) for i, t in enumerate(texts)]
    assert cl.guess_mode(boxes, 400, 800) == expected


@pytest.mark.parametrize("w, h, expected", [(400, 800, "message"), (800, 400, "session"), (500, 500, "message")])
def test_shape_decides_when_nothing_else_does(w, h, expected):
    assert cl.guess_mode([], w, h) == expected
    assert cl.guess_mode(None, w, h, None) == expected


def times_at(x_share, w=300):
    return [box("12:3%d" % i, w * x_share - 15, 100 + 60 * i, w * x_share + 15, 116 + 60 * i) for i in range(3)]


def test_narrow_list_of_times_is_the_session_list():
    assert cl.guess_mode(times_at(0.9), 300, 1000) == "session"
    assert cl.guess_mode(times_at(0.5), 300, 1000) == "message"  # centred times: score 2


def test_green_level_one_turns_a_narrow_list_of_times_into_a_message_list():
    img = page(1000, 300)
    img[:3, :2] = (0, 0, 0)
    img.reshape(-1, 3)[: int(300 * 1000 * 0.006)] = (60, 200, 60)  # green share 0.006: level 1
    assert cl._message_visual_cues(img)["green_bubbles"] == 1
    assert cl.guess_mode(times_at(0.9), 300, 1000, img) == "message"


def test_height_zero_never_fires_the_narrow_rule():
    assert cl.guess_mode(times_at(0.9), 300, 0) == "message"


def test_green_right_half_alone_is_a_message_list():
    img = page(200, 400, (30, 30, 30))
    n = int(200 * 400 * 0.013)
    rows = n // 100 + 1
    img[:rows, 300:400] = (60, 200, 60)
    cues = cl._message_visual_cues(img)
    assert cues["green_bubbles"] == 2 and cues["lr_text_split"] and cues["image_blobs"] == 0
    assert cues["white_bubbles"] == 0
    assert cl.guess_mode([], 800, 400, img) == "message"


def test_cues_record_keys_and_white_share_ceiling():
    img = page(100, 100, (30, 30, 30))
    img[:50] = (250, 250, 250)
    cues = cl._message_visual_cues(img)
    assert list(cues) == ["green_bubbles", "white_bubbles", "image_blobs", "lr_text_split", "green_ratio", "white_ratio"]
    assert cues["white_bubbles"] == 0 and cues["white_ratio"] == 0.0


# Channel values at the edges of the green and near-white tests (green above
# 155 and 18 above red and blue, red under 210; near white: every channel
# above 242 and the sum above 740).
EDGE_VALUES = (0, 17, 18, 19, 136, 137, 138, 154, 155, 156, 157, 173, 174, 175, 192, 209, 210, 211,
               228, 229, 230, 242, 243, 244, 246, 247, 248, 250, 255)


def test_green_and_white_shares_count_every_pixel_at_the_tests_edges():
    # Every combination of the edge values, in rows whose halves end off a
    # multiple of sixteen pixels.
    b, g, r = (c.ravel() for c in np.meshgrid(EDGE_VALUES, EDGE_VALUES, EDGE_VALUES, indexing="ij"))
    h, w = 160, 153
    flat = np.full((h * w, 3), 30, np.uint8)
    flat[:b.size] = np.stack([b, g, r], axis=1)
    img = flat.reshape(h, w, 3)
    bi, gi, ri = (img[..., k].astype(int) for k in range(3))
    green = (gi > 155) & (gi > ri + 18) & (gi > bi + 18) & (ri < 210)
    white = (bi > 242) & (gi > 242) & (ri > 242) & (bi + gi + ri > 740)
    assert green.sum() > 0 and white.sum() > 0
    cues = cl._message_visual_cues(img)
    assert cues["green_ratio"] == green.sum() / (h * w)
    assert cues["white_ratio"] == white.sum() / (h * w)


def test_two_columns_of_text_speak_for_a_message_list():
    boxes = [box("在吗", 20, 40, 80, 60), box("你好呀", 20, 100, 100, 120), box("好的", 330, 160, 380, 180)]
    assert cl.guess_mode(boxes, 400, 100) == "message"
    # a box centred exactly at 0.42 of the width counts on neither side
    boxes[1] = box("x", 168 - 10, 100, 168 + 10, 120)
    assert cl.guess_mode(boxes, 400, 100) == "session"


def test_grey_image_drops_only_the_pixel_evidence():
    grey = np.zeros((400, 800), np.uint8)
    assert cl.guess_mode([], 800, 400, grey) == "session"
    assert cl.guess_mode([], 800, 400, np.zeros((400, 800, 3), np.float32)) == "session"


@pytest.mark.parametrize("h, w", [(80, 60), (40, 120), (120, 30)])
def test_picture_blocks_count_when_at_least_70_high_and_48_wide(h, w):
    rng = np.random.default_rng(3)
    img = page(400, 800)
    img[100:100 + h, 300:300 + w] = rng.integers(0, 255, (h, w, 3), np.uint8)
    rects = cl._detect_image_like_rects(img)
    expected = sum(1 for x1, y1, x2, y2 in rects if y2 - y1 >= 70 and x2 - x1 >= 48)
    assert cl._message_visual_cues(img)["image_blobs"] == expected
    assert expected == (1 if h >= 70 and w >= 48 else 0)


def titled_rows(n, w=380, time_x=0.9):
    """n session rows: a title from 64 px and its time ending at `time_x` of the width, on one row."""
    rows = []
    for i in range(n):
        top = 13 + 64 * i
        rows += [box("项目群%d" % i, 64, top, 160, top + 18), box("12:3%d" % i, w * time_x - 34, top + 2, w * time_x, top + 16)]
    return rows


@pytest.mark.parametrize("rows, time_x, expected", [(3, 0.97, "session"), (5, 0.9, "session"), (2, 0.97, "message"),
                                                    (3, 0.6, "message")])
def test_titles_with_their_times_on_one_row_are_the_session_list(rows, time_x, expected):
    # Green pixels (a selected row) and two columns of lines would speak for a message list.
    img = page(64 * rows + 20, 380)
    img[:64, :] = (200, 230, 190)
    assert cl.guess_mode(titled_rows(rows, time_x=time_x), 380, 64 * rows + 20, img) == expected


@pytest.mark.parametrize("scale, width", [(1.0, 350), (1.25, 375), (1.25, 400), (1.5, 350), (1.5, 400)])
def test_session_lists_without_a_pinned_fold_are_guessed_at_every_scale(scale, width):
    from scenes import SessionListScene, SessionRow, render
    from scenes.scoring import perfect_rows

    shown = render(SessionListScene(key="rows", width=width, scale=scale, rows=(
        SessionRow("李强", "合同已经寄出", "11:58", selected=True, seed=2),
        SessionRow("采购部通知", "下周一开始执行新的报销流程", "10:05", unread=12, seed=3),
        SessionRow("客户服务群", "[图片]", "昨天", unread=128, seed=4),
        SessionRow("张伟", "好的，周末见", "3月12日", seed=7))))
    boxes = cl.parse_rapidocr_result(perfect_rows(shown))
    assert cl.guess_mode(boxes, shown.width, shown.height, shown.bgr()) == "session"
