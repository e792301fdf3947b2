"""The analyser's entry points: mode table, list rect, image intake (any
Pillow mode, 8-bit arrays of 1, 3 or 4 channels, nothing else reaches the
analysers), the meta record and the OCR-engine variant."""
import numpy as np
import pytest
from PIL import Image

import kestrix.chatlens as cl
from tree_helpers import ScriptedEngine, needs_full_chain

META_KEYS = ["mode", "item_count", "box_count", "list_rect", "items", "bubble_detector", "perf"]
DETECTOR = {"enabled": False, "backend": "", "count": 0}


def row(text, x1, y1, x2, y2, score=0.95):
    return [[[x1, y1], [x2, y1], [x2, y2], [x1, y2]], text, score]


def blank(w, h, colour=(237, 237, 237)):
    return Image.new("RGB", (w, h), colour)


# Without lines or pixel evidence a wide list guesses "session" and a tall
# one "message", so each row shows whether the mode was asked or guessed.
@pytest.mark.parametrize("mode, wide, tall", [
    (None, "session", "message"),
    ("", "session", "message"),
    ("auto", "session", "message"),
    ("自动", "session", "message"),
    ("chat", "session", "message"),
    ("  Session ", "session", "session"),
    ("会话列表", "session", "session"),
    ("MSG", "message", "message"),
    ("消息", "message", "message"),
])
def test_mode_table(mode, wide, tall):
    assert cl.build_pseudo_tree(blank(800, 400), [], mode=mode)[1]["mode"] == wide
    if tall == "session":  # a message list would need the full chain; session mode never runs it
        assert cl.build_pseudo_tree(blank(400, 800), [], mode=mode)[1]["mode"] == "session"


@pytest.mark.parametrize("origin", [(100, 50), (100.7, 50.2)])
def test_list_rect_is_the_screenshot_on_screen(origin):
    _, meta = cl.build_pseudo_tree(blank(800, 600), [], mode="session", origin=origin)
    assert meta["list_rect"] == (100, 50, 900, 650)


def test_session_meta_keys_order_and_values():
    rows = [row("项目群", 60, 10, 120, 28), row("12:30", 300, 10, 340, 26)]
    text, meta = cl.build_pseudo_tree(blank(360, 200), rows, mode="session")
    assert list(meta) == META_KEYS
    assert list(meta["perf"]) == ["prepare_ms", "format_ms"]
    assert all(isinstance(v, float) and v >= 0 for v in meta["perf"].values())
    assert meta["bubble_detector"] == DETECTOR
    assert meta["box_count"] == 2 and meta["item_count"] == len(meta["items"]) == 1
    assert text == cl.format_pseudo_tree(meta["items"], mode="session", list_rect=meta["list_rect"])


def test_array_image_takes_its_size_from_the_shape():
    _, meta = cl.build_pseudo_tree(np.zeros((600, 800, 3), np.uint8), None, mode="session")
    assert meta["list_rect"] == (0, 0, 800, 600) and meta["box_count"] == 0 and meta["items"] == []


def test_an_image_is_required():
    with pytest.raises(ValueError, match="not enough values to unpack"):
        cl.build_pseudo_tree(None, [], mode="session")


@pytest.mark.parametrize("bad", [[], [(0, 0)], {"x": 1}])
def test_origin_needs_two_integers(bad):
    with pytest.raises((IndexError, KeyError, TypeError, ValueError)):
        cl.build_pseudo_tree(blank(100, 100), [], mode="session", origin=bad)


@needs_full_chain
def test_message_meta_counts_visible_items_and_times_every_stage():
    rows = [row("王芳 @ 微信", 20, 40, 120, 58), row("今天下午能发货吗", 30, 66, 200, 86),
            row("可以", 560, 120, 600, 140)]
    text, meta = cl.build_pseudo_tree(blank(640, 300), rows, mode="message")
    assert list(meta) == META_KEYS
    assert list(meta["perf"]) == ["prepare_ms", "short_bubble_crop_ms", "postprocess_ms", "analyze_ms", "format_ms"]
    hidden = [it for it in meta["items"] if cl._should_hide_sender_row(it)]
    assert meta["item_count"] == len(meta["items"]) - len(hidden)
    assert text.splitlines()[0].split("items=")[1].startswith(str(meta["item_count"]))


# --- image intake -------------------------------------------------------------
def test_pil_to_bgr_reorders_rgb_and_never_writes_the_callers_array():
    rgb = np.zeros((2, 3, 3), np.uint8)
    rgb[..., 0] = 200  # red
    before = rgb.copy()
    bgr = cl._pil_to_bgr(rgb)
    assert bgr.shape == (2, 3, 3) and bgr.dtype == np.uint8
    assert (bgr[..., 2] == 200).all() and (bgr[..., 0] == 0).all()
    assert (rgb == before).all()


def test_a_large_rgb_screenshot_reads_pixel_for_pixel_also_from_a_file_not_yet_loaded(tmp_path):
    pixels = np.random.default_rng(7).integers(0, 256, (900, 700, 3), np.uint8)  # many encoder pieces
    path = tmp_path / "shot.png"
    Image.fromarray(pixels).save(path)
    with Image.open(path) as lazy:
        for image in (Image.fromarray(pixels), lazy):
            assert np.array_equal(cl._pil_to_bgr(image), pixels[..., ::-1])


RED_BGR = [0, 0, 255]


@pytest.mark.parametrize("make", [
    lambda: Image.new("RGB", (4, 3), (255, 0, 0)),
    lambda: Image.new("RGBA", (4, 3), (255, 0, 0, 17)),
    lambda: Image.new("RGB", (4, 3), (255, 0, 0)).convert("P"),
    lambda: Image.new("LA", (4, 3), (76, 9)),
    lambda: Image.new("RGB", (4, 3), (255, 0, 0)).convert("CMYK"),
    lambda: Image.new("I;16", (4, 3), 76),
    lambda: Image.new("1", (4, 3), 1),
    lambda: Image.new("L", (4, 3), 76),
    lambda: np.full((3, 4), 76, np.uint8),
    lambda: np.full((3, 4, 1), 76, np.uint8),
    lambda: np.dstack([np.full((3, 4), 255, np.uint8), np.zeros((3, 4), np.uint8), np.zeros((3, 4), np.uint8),
                       np.full((3, 4), 9, np.uint8)]),
], ids=["RGB", "RGBA", "P", "LA", "CMYK", "I;16", "1", "L", "array-2d", "array-1ch", "array-rgba"])
def test_every_image_mode_becomes_three_channel_8bit_bgr(make):
    bgr = cl._pil_to_bgr(make())
    assert bgr.dtype == np.uint8 and bgr.shape == (3, 4, 3)
    px = bgr[0, 0].tolist()
    assert px[0] == px[1] == px[2] or px == RED_BGR


@pytest.mark.parametrize("array", [
    np.zeros((3, 4, 3), np.float32),
    np.zeros((3, 4, 3), np.uint16),
    np.zeros((3, 4, 2), np.uint8),
    np.zeros((3, 4, 5), np.uint8),
    np.zeros((2, 3, 4, 3), np.uint8),
    np.zeros(5, np.uint8),
])
def test_other_arrays_are_refused_with_a_clear_error(array):
    with pytest.raises((ValueError, TypeError)):
        cl._pil_to_bgr(array)


GREEN = (0, 200, 100)  # the sent-bubble green, plenty of it


def green_strip(dtype=np.uint8, channels=3):
    """A wide RGB(A) picture whose right half is sent-bubble green."""
    a = np.full((300, 800, channels), 245, dtype)
    a[:, 500:, :3] = GREEN
    if channels == 4:
        a[..., 3] = 255
    return a


# The pixels decide "message" for this wide picture, its shape "session":
# only a 3-channel 8-bit BGR image may reach the analysers.
@pytest.mark.parametrize("image, mode", [
    (green_strip(), "message"),
    (green_strip(channels=4), "message"),
    (Image.fromarray(green_strip(channels=4), "RGBA"), "message"),
    (green_strip(np.uint16), "session"),
    (green_strip(np.uint16, 4), "session"),
    (green_strip(np.float64), "session"),
    (green_strip()[..., :2], "session"),
])
def test_only_bgr_pixels_reach_the_mode_guess(image, mode):
    if mode == "message":
        assert cl.guess_mode([], 800, 300, cl._pil_to_bgr(image)) == "message"
    else:
        assert cl.build_pseudo_tree(image, [])[1]["mode"] == "session"


def test_without_numpy_an_image_still_gives_a_tree_from_the_lines(monkeypatch):
    monkeypatch.setattr(cl, "np", None)
    _, meta = cl.build_pseudo_tree(blank(360, 200), [row("项目群", 60, 10, 120, 28)], mode="session")
    assert meta["box_count"] == 1 and len(meta["items"]) == 1
    with pytest.raises(RuntimeError, match="无法读取图像尺寸"):
        cl.build_pseudo_tree(np.zeros((5, 5, 3), np.uint8), [], mode="session")
    with pytest.raises(RuntimeError, match="pip install numpy"):
        cl._pil_to_bgr(blank(2, 2))


# --- the OCR-engine entry -------------------------------------------------------
def test_engine_entry_returns_the_engines_rows_and_elapsed_unchanged():
    rows = [row("项目群", 60, 10, 120, 28)]
    elapsed = [0.1, 0.2, 0.3]
    engine = ScriptedEngine((rows, elapsed))
    image = blank(360, 200, (10, 20, 30))
    text, meta, got_rows = cl.build_pseudo_tree_from_ocr_engine(image, engine, mode="session")
    assert got_rows is rows and meta["ocr_elapse"] is elapsed and list(meta)[-1] == "ocr_elapse"
    assert meta["box_count"] == 1 and text.startswith("# 伪控件树 mode=session")
    assert len(engine.images) == 1 and engine.images[0][0, 0].tolist() == [10, 20, 30]  # RGB, as given


@pytest.mark.parametrize("answer, message", [
    ((1, 2, 3), "too many values to unpack"),
    (([],), "not enough values to unpack"),
])
def test_engine_answer_must_be_a_pair(answer, message):
    with pytest.raises(ValueError, match=message):
        cl.build_pseudo_tree_from_ocr_engine(blank(10, 10), ScriptedEngine(answer), mode="session")


def test_engine_entry_refuses_without_numpy_before_any_ocr(monkeypatch):
    monkeypatch.setattr(cl, "np", None)
    engine = ScriptedEngine(([], 0.0))
    with pytest.raises(RuntimeError, match="pip install numpy"):
        cl.build_pseudo_tree_from_ocr_engine(blank(10, 10), engine)
    assert engine.images == []
