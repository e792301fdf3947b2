"""Work bounded by the screenshot: a crop is enlarged for the OCR engine
only up to a bounded size (never shrunk), and what the engine reads on the
bounded crop maps back to screenshot pixels by the scale actually used."""
import numpy as np
import pytest

import kestrix.chatlens as cl

MAX_SIDE = 2000


class Recorder:
    def __init__(self, rows=()):
        self.shapes = []
        self.rows = list(rows)

    def __call__(self, img, **kwargs):
        self.shapes.append(img.shape)
        return self.rows, 0.0


@pytest.fixture(scope="module")
def wide():
    return np.full((700, 2600, 3), 240, np.uint8)


@pytest.mark.parametrize("rect, scale, expect", [
    ((0, 0, 100, 40), None, (40 * 2, 100 * 2)),          # small crops keep their enlargement
    ((0, 0, 800, 300), 2.0, (600, 1600)),
    ((0, 0, 1600, 300), None, (375, 2000)),              # 2x would give 3200 px: bounded to 2000
    ((0, 0, 1000, 500), 4.5, (1000, 2000)),
    ((0, 0, 2500, 600), None, (600, 2500)),              # larger than the bound: read as it is
])
def test_crops_are_enlarged_up_to_a_bounded_size(wide, rect, scale, expect):
    engine = Recorder()
    cl._ocr_crop_boxes(wide, rect, scale=scale, ocr_engine=engine)
    assert engine.shapes[0][:2] == expect


def test_readings_of_a_bounded_crop_map_back_by_the_scale_used(wide):
    # 1600 px wide at 1.25 (not 2): a row read at x 250..500 lies at 200..400.
    engine = Recorder([[[[250, 25], [500, 25], [500, 50], [250, 50]], "你好", 0.9]])
    [box] = cl._ocr_crop_boxes(wide, (100, 10, 1700, 310), ocr_engine=engine)
    assert (box.x1, box.y1, box.x2, box.y2) == (300.0, 30.0, 500.0, 50.0)


def test_fast_crop_reads_are_bounded_too(wide):
    engine = Recorder()
    cl._flat_ocr_fast_crop_ocr(wide, (0, 0, 2000, 100), engine, scale=1.5)
    assert engine.shapes[0][:2] == (100, 2000)
