"""Template search in images and on the screen: scores as OpenCV gives
them, the order and spacing of several hits, template files (grey, with
non-ASCII names, unreadable), and absolute screen positions."""
import cv2
import numpy as np
import pytest

from .support import painted, scene_image


@pytest.fixture(scope="module")
def haystack():
    return scene_image(120, 80, seed=5)


def reference_best(hay, templ):
    scores = cv2.matchTemplate(hay, templ, cv2.TM_CCOEFF_NORMED)
    _, best, _, at = cv2.minMaxLoc(scores)
    return at, best


def test_the_best_placement_and_its_score_match_opencv(pixelseek, haystack):
    templ = haystack[30:42, 50:66]
    (x, y), best = reference_best(haystack, templ)
    [hit] = pixelseek.find_pic(haystack, templ)
    assert (hit.x, hit.y, hit.w, hit.h) == (50, 30, 16, 12) == (x, y, 16, 12)
    assert hit.score == pytest.approx(best, abs=1e-6) and hit.score > 0.999
    assert hit.center == (58, 36)


def test_origin_is_added_to_every_hit(pixelseek, haystack):
    [hit] = pixelseek.find_pic(haystack, haystack[0:5, 0:5], origin=(100.9, -50))
    assert (hit.x, hit.y) == (100, -50)


def tiled(templ, positions, size=(60, 100)):
    hay = np.zeros(size + (3,), np.uint8)
    for x, y in positions:
        hay[y:y + templ.shape[0], x:x + templ.shape[1]] = templ
    return hay


def test_several_hits_come_best_first_with_their_surroundings_blanked(pixelseek):
    templ = scene_image(8, 6, seed=2)
    hay = tiled(templ, [(10, 10), (40, 10), (60, 30)])
    hay[30:36, 60:68] //= 2  # a fainter copy scores lower
    hits = pixelseek.find_pic(hay, templ, max_results=5, sim=0.5)
    assert [(h.x, h.y) for h in hits][2] == (60, 30)
    assert sorted((h.x, h.y) for h in hits[:2]) == [(10, 10), (40, 10)]
    assert [h.score for h in hits] == sorted((h.score for h in hits), reverse=True)


def test_overlapping_placements_half_a_template_apart_are_both_found(pixelseek):
    # A pattern repeating every 5 columns matches perfectly every 5 columns;
    # with tw = 8 the blanked window reaches tw // 2 = 4 cells to each side.
    period = scene_image(5, 6, seed=4)
    hay = np.zeros((20, 50, 3), np.uint8)
    hay[7:13, 10:40] = np.tile(period, (1, 6, 1))
    hits = pixelseek.find_pic(hay, hay[7:13, 10:18], max_results=10, sim=0.99)
    assert sorted((h.x, h.y) for h in hits) == [(x, 7) for x in (10, 15, 20, 25, 30)]


def test_a_peak_within_half_a_template_is_blanked(pixelseek):
    templ = scene_image(8, 6, seed=2)
    hay = tiled(templ, [(10, 10), (14, 10)])  # second copy overwrites part of the first
    hits = pixelseek.find_pic(hay, templ, max_results=5, sim=0.99)
    assert [(h.x, h.y) for h in hits] == [(14, 10)]


@pytest.mark.parametrize("max_results", [0, -3, 1])
def test_max_results_below_one_means_one(pixelseek, haystack, max_results):
    templ = haystack[:10, :10]
    assert len(pixelseek.find_pic(haystack, templ, max_results=max_results, sim=-1.0)) == 1


def test_a_score_equal_to_sim_is_a_hit_and_above_none(pixelseek, haystack):
    templ = haystack[5:15, 5:15]
    _, best = reference_best(haystack, templ)
    best = float(np.float32(best))
    assert len(pixelseek.find_pic(haystack, templ, sim=best)) == 1
    assert pixelseek.find_pic(haystack, templ, sim=1.01) == []


def test_sim_of_minus_one_accepts_blanked_cells_too(pixelseek):
    hay = scene_image(12, 10, seed=1)
    hits = pixelseek.find_pic(hay, hay[:8, :10], max_results=7, sim=-1.0)
    assert len(hits) == 7  # the 3 x 3 map is blanked whole after the first hit
    assert all(h.score == -1.0 for h in hits[1:])


@pytest.mark.parametrize(
    "templ_shape",
    [(81, 10, 3), (10, 121, 3), (0, 5, 3), (5, 0, 3)],
)
def test_templates_that_do_not_fit_give_no_hit(pixelseek, haystack, templ_shape):
    assert pixelseek.find_pic(haystack, np.zeros(templ_shape, np.uint8)) == []


def test_a_template_the_size_of_the_haystack(pixelseek, haystack):
    [hit] = pixelseek.find_pic(haystack, haystack.copy())
    assert (hit.x, hit.y) == (0, 0)


def test_four_channel_arrays_are_matched_on_their_colour_channels(pixelseek, haystack):
    bgra = np.dstack([haystack, np.full(haystack.shape[:2], 7, np.uint8)])
    loaded = pixelseek._load_bgr(bgra)
    assert loaded.shape == haystack.shape and np.shares_memory(loaded, bgra)
    [hit] = pixelseek.find_pic(bgra, haystack[20:30, 40:52])
    assert (hit.x, hit.y) == (40, 20)
    assert pixelseek._load_bgr(haystack) is haystack


def test_template_files_with_non_ascii_names_are_read(pixelseek, haystack, tmp_path):
    path = tmp_path / "模板 图.png"
    assert cv2.imwrite(str(path), haystack[40:60, 70:100]) or path.write_bytes(
        cv2.imencode(".png", haystack[40:60, 70:100])[1].tobytes()
    )
    [hit] = pixelseek.find_pic(haystack, str(path))
    assert (hit.x, hit.y, hit.w, hit.h) == (70, 40, 30, 20)
    [hit] = pixelseek.find_pic(haystack, path)  # any object whose text is the path
    assert (hit.x, hit.y) == (70, 40)


def test_a_grey_template_file_is_matched_in_colour(pixelseek, tmp_path):
    grey = scene_image(40, 30, seed=3)[:, :, 0]
    hay = cv2.cvtColor(grey, cv2.COLOR_GRAY2BGR)
    path = tmp_path / "grey.png"
    path.write_bytes(cv2.imencode(".png", grey[10:20, 5:25])[1].tobytes())
    assert pixelseek._load_bgr(str(path)).shape == (10, 20, 3)
    [hit] = pixelseek.find_pic(hay, str(path))
    assert (hit.x, hit.y) == (5, 10)


def test_missing_and_unreadable_template_files(pixelseek, haystack, tmp_path):
    with pytest.raises(FileNotFoundError):
        pixelseek.find_pic(haystack, str(tmp_path / "missing.png"))
    for name, data in [("junk.png", b"not an image"), ("empty.png", b"")]:
        path = tmp_path / name
        path.write_bytes(data)
        with pytest.raises(RuntimeError) as err:
            pixelseek.find_pic(haystack, str(path))
        assert str(err.value) == "无法读取模板图: " + str(path)


def test_arrays_the_matcher_cannot_take_are_the_matchers_errors(pixelseek, haystack):
    with pytest.raises(cv2.error):  # element types differ
        pixelseek.find_pic(haystack, haystack[:5, :5].astype(np.float32))
    with pytest.raises(cv2.error):
        pixelseek.find_pic(haystack.astype(np.int64), haystack[:5, :5].astype(np.int64))
    with pytest.raises(ValueError, match="dimensions"):
        pixelseek.find_pic(np.zeros(10, np.uint8), haystack)


def test_non_contiguous_arrays_are_searched_as_given(pixelseek, haystack):
    flipped = haystack[::-1, ::2]
    templ = np.ascontiguousarray(flipped[10:20, 10:20])
    [hit] = pixelseek.find_pic(flipped, templ)
    assert (hit.x, hit.y) == (10, 10)


def test_find_pic_on_screen_reports_screen_positions(pixelseek, xdisplay, tmp_path):
    scene = scene_image(140, 100, seed=21)
    with painted(scene, 500, 300, tmp_path):
        templ = scene[35:55, 60:90]
        [hit] = pixelseek.find_pic_on_screen(templ, (480, 290, 200, 150))
        assert (hit.x, hit.y, hit.w, hit.h) == (560, 335, 30, 20) and hit.score > 0.999
        path = tmp_path / "按钮.png"
        path.write_bytes(cv2.imencode(".png", templ)[1].tobytes())
        [hit] = pixelseek.find_pic_on_screen(str(path), [480.5, 290, 200, 150], prefer="PIL")
        assert (hit.x, hit.y) == (560, 335)
        assert pixelseek.find_pic_on_screen(templ, (0, 0, 100, 100)) == []


@pytest.mark.parametrize("region", [(0, 0, 10), None, (0, 0, "a", 1)])
def test_find_pic_on_screen_checks_the_region_before_capturing(pixelseek, region):
    with pytest.raises((ValueError, TypeError)):
        pixelseek.find_pic_on_screen(np.zeros((2, 2, 3), np.uint8), region)
