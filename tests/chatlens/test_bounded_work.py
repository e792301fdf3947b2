"""Work bounded by the screenshot: a crop is enlarged for the OCR engine
only up to a bounded side and area (and shrunk to them when it is itself
larger, as no bubble is), and what the engine reads on the
bounded crop maps back to screenshot pixels by the scale actually used; an
analysis holds at most about twice the screenshot's pixels at once; noise
never reaches the play-mark search."""
import json
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import cv2
import numpy as np
import pytest
from PIL import Image

import kestrix.chatlens as cl
from chat_items import item

MAX_SIDE = 2000
MAX_AREA = 1_200_000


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
    ((0, 0, 1000, 500), 4.5, (775, 1549)),               # 4.5x would give 9 Mpx: bounded to 1.2 Mpx
    ((0, 0, 2500, 600), None, (480, 2000)),              # longer than the bound itself: shrunk to it
    ((0, 0, 1800, 700), 2.0, (683, 1757)),               # larger than the area bound itself: shrunk to it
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


def test_readings_of_a_shrunk_crop_map_back_by_the_scale_used(wide):
    # 2500 px wide: read at 0.8, so a row read at x 400..800 lies at 500..1000.
    engine = Recorder([[[[400, 40], [800, 40], [800, 80], [400, 80]], "你好", 0.9]])
    [box] = cl._ocr_crop_boxes(wide, (0, 0, 2500, 600), ocr_engine=engine)
    assert (box.x1, box.y1, box.x2, box.y2) == (500.0, 50.0, 1000.0, 100.0)


def test_no_crop_of_a_large_screenshot_reaches_the_engine_beyond_the_bounds():
    # A chat tiled to 4000 x 4000 px, every crop answered with one line: the
    # passes that follow the answers cut regions of up to a quarter of the
    # screenshot (2000 x 1500 px once enlarged), read now as bounded inputs.
    from scenes import render_library_scene
    from scenes.scoring import perfect_rows
    scene = render_library_scene("media")
    image = Image.new("RGB", (LARGE_SIDE, LARGE_SIDE))
    for y in range(0, LARGE_SIDE, scene.height):
        for x in range(0, LARGE_SIDE, scene.width):
            image.paste(scene.image, (x, y))
    engine = Recorder([[[[10, 10], [90, 10], [90, 40], [10, 40]], "你好", 0.9]])
    cl.build_pseudo_tree(image, perfect_rows(scene), mode="message", ocr_engine=engine)
    assert max(max(h, w) for h, w, _ in engine.shapes) <= MAX_SIDE
    assert max(h * w for h, w, _ in engine.shapes) <= MAX_AREA


def test_fast_crop_reads_are_bounded_too(wide):
    engine = Recorder()
    cl._flat_ocr_fast_crop_ocr(wide, (0, 0, 2000, 100), engine, scale=1.5)
    assert engine.shapes[0][:2] == (100, 2000)


@pytest.mark.parametrize("side", [300, 800])
def test_orphan_bubble_reads_are_bounded_by_what_the_view_can_show(side):
    # Noise holds hundreds of bubble-like patches; a view `side` px high shows
    # at most side // 40 short bubbles, and never fewer than ten are read.
    bgr = np.ascontiguousarray(np.random.default_rng(3).integers(0, 256, (side, side, 3), np.uint8))
    engine = Recorder()
    cl._recover_orphan_short_bubbles([], image_bgr=bgr, boxes=[], origin=(0, 0), img_w=side, ocr_engine=engine)
    assert len(engine.shapes) == max(10, side // 40)


# ---- the screenshot's pixels are read band by band ------------------------

@pytest.mark.parametrize("mode", ["RGB", "RGBA", "L"])
@pytest.mark.parametrize("convert", [cl._pil_to_bgr, cl._flat_ocr_pil_to_bgr])
def test_a_tall_screenshot_is_read_whole_across_its_bands(mode, convert):
    # 1000 px wide: a band holds 262 rows, so 2500 rows make ten, the last one short.
    rgb = np.random.default_rng(5).integers(0, 256, (2500, 1000, 3), np.uint8)
    image = Image.fromarray(rgb).convert(mode)
    pixels = np.asarray(image)
    if mode == "L":
        if convert is cl._flat_ocr_pil_to_bgr:  # the flat tree takes colour screenshots only
            assert convert(image) is None
            return
        expect = np.repeat(pixels[:, :, None], 3, axis=2)
    else:
        expect = pixels[:, :, 2::-1]
    assert np.array_equal(convert(image), expect)


# ---- peak memory against the screenshot's size ------------------------------

REPO_ROOT = Path(__file__).resolve().parents[2]
LARGE_SIDE = 4000

PEAK_CHILD = textwrap.dedent("""
    import json, sys
    sys.path[:0] = [{tests!r}, {repo!r}]
    from PIL import Image
    import kestrix.chatlens as cl
    from scenes import render_library_scene
    from scenes.scoring import perfect_rows

    # The analyser's own work: the crop reader's model is no part of the screenshot.
    cl._crop_ocr_engine = False
    scene = render_library_scene("media")
    rows = perfect_rows(scene)
    side = {side}
    image = Image.new("RGB", (side, side))
    for y in range(0, side, scene.height):
        for x in range(0, side, scene.width):
            image.paste(scene.image, (x, y))

    def analyse(img):
        if {entry!r} == "pseudo":
            return cl.build_pseudo_tree(img, rows, mode="message")
        return cl.build_ocr_flat_tree(rows, image_obj=img)

    def status_kib(key):
        with open("/proc/self/status") as f:
            return next(int(line.split()[1]) for line in f if line.startswith(key))

    analyse(scene.image)  # tables, patterns and thread pools made on first use
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")  # the peak restarts from the memory in use now
    except OSError:
        pass  # then the peak also covers the set-up above: never less than the analysis's own
    resting = status_kib("VmRSS:")
    analyse(image)
    print(json.dumps({{"peak_kib": status_kib("VmHWM:") - resting}}))
""")


@pytest.mark.skipif(not Path("/proc/self/status").exists(), reason="reads the peak from /proc")
@pytest.mark.parametrize("entry", ["pseudo", "flat"])
def test_an_analysis_holds_at_most_twice_the_screenshot(entry):
    # A 4000 x 4000 chat screenshot: the BGR copy the analysers work on is
    # one screenshot's worth; masks, bands and contour work stay within a
    # second (before, float maps of the whole image took eight).
    code = PEAK_CHILD.format(tests=str(REPO_ROOT / "tests"), repo=str(REPO_ROOT), side=LARGE_SIDE, entry=entry)
    # glibc raises its mmap threshold as large blocks are freed, and then
    # keeps freed blocks below it resident; a fixed threshold makes the
    # resident peak what the analysis holds (allocators differ in the rest).
    env = {**os.environ, "MALLOC_MMAP_THRESHOLD_": str(128 * 1024)}
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr[-3000:]
    peak = json.loads(done.stdout.strip().splitlines()[-1])["peak_kib"] * 1024
    assert peak <= 2 * LARGE_SIDE * LARGE_SIDE * 3


# ---- noise never reaches the play-mark search --------------------------------

def noise(kind):
    rgb = np.random.default_rng(7).integers(0, 256, (400, 400, 3), np.uint8)
    if kind == "blocks":  # coarser grain: each random pixel drawn 2 x 2
        return cv2.resize(rgb[:200, :200], (400, 400), interpolation=cv2.INTER_NEAREST)
    return rgb


class NoReads:
    def __call__(self, image, **kwargs):
        return None, 0.0


@pytest.mark.parametrize("kind", ["uniform", "blocks"])
def test_pictures_of_noise_are_never_videos(kind):
    # The circle search alone finds "play marks" all over noise (and costs
    # seconds on large noisy regions); the analysis asks it nothing there.
    bgr = noise(kind)
    rects = [(x, y, x + 100 + (x % 3) * 20, y + 90) for x in range(0, 300, 40) for y in range(0, 300, 40)]
    marked = [r for r in rects if cl._rect_has_video_play_icon(bgr, r)]
    assert marked
    pictures = [item("图片", r, kind="image", class_name="Vodizu::ChatBubbleReferItemView") for r in marked]
    out = cl._reclassify_images_with_embedded_duration(pictures, [], origin=(0, 0), img_w=400, image_bgr=bgr,
                                                       ocr_engine=NoReads())
    assert [it.kind for it in out] == ["image"] * len(marked)


def test_a_noise_screenshot_shows_no_videos():
    rgb = np.random.default_rng(7).integers(0, 256, (1280, 1280, 3), np.uint8)
    _text, meta = cl.build_pseudo_tree(Image.fromarray(rgb), [], mode="message", ocr_engine=NoReads())
    assert "video" not in {it.kind for it in meta["items"]}
