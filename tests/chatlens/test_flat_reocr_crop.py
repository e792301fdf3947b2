"""The flat tree's screenshot conversion and its fast crop OCR: what the
engine is handed, when it is asked twice, and what comes back."""
import numpy as np
import pytest
from PIL import Image

from bubble_helpers import canvas, paint, row
from kestrix import chatlens as cl

P = [[0, 0], [10, 0], [10, 10], [0, 10]]


class ClsEngine:
    """A scripted engine that takes `use_cls`, records how it was called,
    and answers the next scripted reply (an exception is raised; a list is
    answered as (rows, elapsed); anything else as it is)."""

    def __init__(self, *replies, refuse_cls=False):
        self.replies = list(replies) or [[]]
        self.refuse_cls = refuse_cls
        self.calls = []  # (use_cls given?, image)

    def __call__(self, image, **kw):
        if self.refuse_cls and "use_cls" in kw:
            self.calls.append(("use_cls", None))
            raise TypeError("unexpected keyword argument 'use_cls'")
        self.calls.append(("use_cls" if "use_cls" in kw else "plain", np.array(image, copy=True)))
        assert kw.get("use_cls", False) is False
        reply = self.replies[min(len(self.calls), len(self.replies)) - 1]
        if isinstance(reply, BaseException):
            raise reply
        return (reply, 0.12) if isinstance(reply, list) else reply


@pytest.mark.parametrize("obj", [None, np.zeros((4, 5), np.uint8), np.zeros((4, 5, 2), np.uint8), "not an image", 3])
def test_non_colour_images_give_none(obj):
    assert cl._flat_ocr_pil_to_bgr(obj) is None


def test_rgb_pil_image_comes_back_as_bgr_copy():
    rgb = np.arange(18, dtype=np.uint8).reshape(2, 3, 3)
    out = cl._flat_ocr_pil_to_bgr(Image.fromarray(rgb, "RGB"))
    assert out.shape == (2, 3, 3) and out.dtype == np.uint8
    assert (out == rgb[:, :, ::-1]).all()


def test_rgb_array_result_is_not_a_view_of_the_input():
    rgb = np.arange(18, dtype=np.uint8).reshape(2, 3, 3)
    out = cl._flat_ocr_pil_to_bgr(rgb)
    out[:] = 0
    assert rgb.sum() == sum(range(18))


@pytest.mark.parametrize("make", [
    lambda a: Image.fromarray(a, "RGBA"),
    lambda a: a,
])
def test_four_channel_image_drops_alpha_instead_of_reading_it_as_blue(make):
    rgba = np.zeros((2, 2, 4), np.uint8)
    rgba[..., 0], rgba[..., 1], rgba[..., 2], rgba[..., 3] = 10, 20, 30, 255
    out = cl._flat_ocr_pil_to_bgr(make(rgba))
    assert out.shape == (2, 2, 3)
    assert tuple(out[0, 0]) == (30, 20, 10)


@pytest.fixture
def img():
    im = canvas(100, 120)
    paint(im, (0, 0, 40, 40), (10, 20, 30))
    return im


def test_crop_is_read_enlarged_in_rgb_without_classifier(img):
    eng = ClsEngine([row("好的")])
    assert cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 20), eng) == "好的"
    [(how, seen)] = eng.calls
    assert how == "use_cls" and seen.shape == (30, 60, 3)
    assert tuple(seen[5, 5]) == (30, 20, 10)
    assert tuple(img[5, 5]) == (10, 20, 30)


@pytest.mark.parametrize("rect, called", [((10, 10, 17, 40), False), ((-20, -5, 30, 30), True), ((200, 0, 260, 40), False)])
def test_crops_under_eight_pixels_are_not_read(img, rect, called):
    eng = ClsEngine([row("字")])
    assert cl._flat_ocr_fast_crop_ocr(img, rect, eng) == ("字" if called else "")
    assert bool(eng.calls) == called
    if called:
        assert eng.calls[0][1].shape == (45, 45, 3)  # clamped to (0, 0, 30, 30), times 1.5


def test_no_image_or_no_engine_reads_nothing(img):
    eng = ClsEngine([row("字")])
    assert cl._flat_ocr_fast_crop_ocr(None, (0, 0, 40, 40), eng) == ""
    assert cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 40), None) == ""
    assert eng.calls == []


def test_engine_refusing_use_cls_is_asked_again_plainly(img):
    eng = ClsEngine([row("在")], refuse_cls=True)
    assert cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 40), eng) == "在"
    assert [how for how, _ in eng.calls] == ["use_cls", "plain"]


@pytest.mark.parametrize("reply", [RuntimeError("boom"), [], (None, 0.12), "not a pair"])
def test_failed_or_empty_readings_give_empty_text(img, reply):
    assert cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 40), ClsEngine(reply)) == ""


def test_rows_are_joined_in_engine_order_whatever_their_scores(img):
    rows = [[P, " 好的 ", 0.31], [P, "", 0.9], [P, None, 0.9], [P, "吗", 0.99]]
    assert cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 40), ClsEngine(rows)) == "好的 吗"


def test_scale_is_used_and_a_bad_scale_raises(img):
    eng = ClsEngine([row("字")])
    cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 20), eng, scale=2.0)
    assert eng.calls[0][1].shape == (40, 80, 3)
    with pytest.raises(ValueError):
        cl._flat_ocr_fast_crop_ocr(img, (0, 0, 40, 20), eng, scale=0)
