"""The screen captor: regions, back-end order and preference, status, the
DXCam path through a stand-in module, failures, and one captor per thread."""
import gc
import sys
import threading
import weakref

import numpy as np
import pytest

from .support import FakeCamera, fake_dxcam, in_new_thread, run_python

ALL_FAILED = "截屏失败（DXCam/mss/PIL 均不可用）: "


@pytest.fixture
def no_capture_libraries(monkeypatch):
    """mss and Pillow's grab cannot be loaded; DXCam is absent anyway."""
    monkeypatch.setitem(sys.modules, "mss", None)
    monkeypatch.setitem(sys.modules, "PIL.ImageGrab", None)


@pytest.mark.parametrize(
    "region, expected",
    [
        ((10.7, -5, 0, -3), (10, -5, 1, 1)),
        ([0, 0, 20, 30], (0, 0, 20, 30)),
        (("5", 6, 7, 8), (5, 6, 7, 8)),
        ((-1920, 0, 1920, 1080), (-1920, 0, 1920, 1080)),
    ],
)
def test_regions_are_truncated_and_widened_to_one_pixel(pixelseek, region, expected):
    assert pixelseek.ScreenCaptor._normalize_region(region) == expected


@pytest.mark.parametrize("region", [(1, 2, 3), (1, 2, 3, 4, 5), "abcde"])
def test_regions_of_another_length_are_refused_before_any_grab(pixelseek, fresh_captor, region):
    with pytest.raises(ValueError) as err:
        fresh_captor.capture(region)
    assert str(err.value) == "region 需 4 个数 (x,y,w,h)，收到: " + repr(region)
    assert fresh_captor._mss is None and not fresh_captor._mss_failed and not fresh_captor._dxcam_failed


def test_region_items_must_convert_to_integers(pixelseek):
    with pytest.raises(ValueError):
        pixelseek.ScreenCaptor._normalize_region((0, 0, "wide", 1))


def test_no_region_without_a_display_is_the_fallback_desktop(monkeypatch):
    env = {k: v for k, v in __import__("os").environ.items() if k != "DISPLAY"}
    out = run_python(
        "import kestrix.pixelseek as p; print(p.ScreenCaptor._normalize_region(None))", env=env
    )
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "(0, 0, 1920, 1080)"


@pytest.mark.parametrize(
    "stored, prefer, order",
    [
        (None, None, ["dxcam", "mss", "pil"]),
        (None, " MSS ", ["mss", "dxcam", "pil"]),
        (None, "pil", ["pil", "dxcam", "mss"]),
        (None, "nothing", ["dxcam", "mss", "pil"]),
        ("pil", "auto", ["dxcam", "mss", "pil"]),
        ("pil", None, ["pil", "dxcam", "mss"]),
        ("pil", "", ["pil", "dxcam", "mss"]),
        ("pil", "mss", ["mss", "dxcam", "pil"]),
    ],
)
def test_backend_order_puts_the_preference_first(fresh_captor, stored, prefer, order):
    fresh_captor.set_preferred(stored)
    assert fresh_captor._backend_order(prefer) == order


@pytest.mark.parametrize("backend, stored", [("PIL", "pil"), (" mss ", "mss"), ("auto", None), ("", None), (None, None)])
def test_set_preferred_stores_a_known_name(fresh_captor, backend, stored):
    fresh_captor.set_preferred("dxcam")
    fresh_captor.set_preferred(backend)
    assert fresh_captor._preferred == stored


def test_set_preferred_refuses_unknown_names_and_keeps_the_old_one(fresh_captor):
    fresh_captor.set_preferred("mss")
    with pytest.raises(ValueError) as err:
        fresh_captor.set_preferred("gdi")
    assert str(err.value) == "未知截屏后端: 'gdi'"
    assert fresh_captor._preferred == "mss"


def test_backend_status_of_a_fresh_captor(fresh_captor, pixelseek):
    st = fresh_captor.backend_status()
    assert list(st) == ["preferred", "dxcam", "mss", "pil", "active", "numba", "paired", "warn",
                        "color_backend_policy"]
    assert st["preferred"] == "auto" and st["dxcam"] is False and st["mss"] is True and st["pil"] is True
    assert st["active"] == "mss"
    assert fresh_captor._probe("dxcam") is False and fresh_captor._probe("other") is False


def test_active_backend_passes_over_flagged_back_ends(fresh_captor, monkeypatch):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam())
    assert fresh_captor.active_backend() == "dxcam"
    fresh_captor._dxcam_failed = True
    assert fresh_captor.active_backend() == "mss"
    fresh_captor._mss_failed = True
    monkeypatch.setitem(sys.modules, "PIL.ImageGrab", None)
    assert fresh_captor.active_backend() == "dxcam"  # the second pass ignores the flags
    monkeypatch.setitem(sys.modules, "dxcam", None)
    monkeypatch.setitem(sys.modules, "mss", None)
    assert fresh_captor.active_backend() == "none"


# ---- DXCam through a stand-in module -------------------------------------


def test_dxcam_frames_serve_the_capture(fresh_captor, monkeypatch):
    frame = np.arange(2 * 3 * 3, dtype=np.uint8).reshape(2, 3, 3)
    camera = FakeCamera([frame])
    module = fake_dxcam(camera)
    monkeypatch.setitem(sys.modules, "dxcam", module)
    grab = fresh_captor.capture((10, 20, 3, 2))
    assert grab.backend == "dxcam" and grab.origin == (10, 20)
    assert grab.bgr is frame  # a three-channel frame is used as it comes
    assert camera.regions == [(10, 20, 13, 22)] and module.created == ["BGR"]


@pytest.mark.parametrize(
    "frame, expected",
    [
        (np.array([[[1, 2, 3, 4]]], np.uint8), [[[1, 2, 3]]]),
        (np.array([[7, 9]], np.uint8), [[[7, 7, 7], [9, 9, 9]]]),
    ],
)
def test_dxcam_frames_become_three_channels(fresh_captor, monkeypatch, frame, expected):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(FakeCamera([frame])))
    grab = fresh_captor.capture((0, 0, frame.shape[1], frame.shape[0]))
    assert grab.bgr.tolist() == expected and grab.bgr.flags["C_CONTIGUOUS"]


def test_dxcam_grabs_once_more_when_no_frame_comes(fresh_captor, monkeypatch):
    frame = np.zeros((1, 1, 3), np.uint8)
    camera = FakeCamera([None, frame])
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(camera))
    assert fresh_captor.capture((0, 0, 1, 1)).backend == "dxcam"
    assert len(camera.regions) == 2


def test_dxcam_without_frames_hands_over_to_mss_and_is_tried_again(fresh_captor, monkeypatch, xdisplay):
    camera = FakeCamera([None])
    module = fake_dxcam(camera)
    monkeypatch.setitem(sys.modules, "dxcam", module)
    assert fresh_captor.capture((0, 0, 4, 4)).backend == "mss"
    assert fresh_captor._dxcam_failed is True and len(camera.regions) == 2
    assert fresh_captor.capture((0, 0, 4, 4)).backend == "mss"
    assert len(camera.regions) == 4 and len(module.created) == 1  # same camera, tried again


def test_a_failed_dxcam_creation_is_not_repeated(fresh_captor, monkeypatch, no_capture_libraries):
    module = fake_dxcam(create_error=OSError("no DXGI output"))
    monkeypatch.setitem(sys.modules, "dxcam", module)
    for _ in range(2):
        with pytest.raises(RuntimeError) as err:
            fresh_captor.capture((0, 0, 1, 1))
        assert str(err.value).startswith(ALL_FAILED + "dxcam: dxcam 不可用 | mss: mss 不可用 | pil: ")
    assert module.created == ["BGR"] and fresh_captor._dxcam is None


def test_dxcam_create_giving_none_counts_as_failed(fresh_captor, monkeypatch):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(camera=None))
    assert fresh_captor._ensure_dxcam() is None and fresh_captor._dxcam_failed is True


def test_errors_raised_by_a_grab_are_listed_in_the_order_tried(fresh_captor, monkeypatch, no_capture_libraries):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(FakeCamera([ValueError("device lost")])))
    with pytest.raises(RuntimeError) as err:
        fresh_captor.capture((0, 0, 1, 1), prefer="pil")
    entries = str(err.value)[len(ALL_FAILED):].split(" | ")
    assert [e.split(": ")[0] for e in entries] == ["pil", "dxcam", "mss"]
    assert entries[1:] == ["dxcam: device lost", "mss: mss 不可用"]
    assert fresh_captor._dxcam_failed and fresh_captor._mss_failed


def test_an_empty_frame_counts_as_a_failed_grab(fresh_captor, monkeypatch, no_capture_libraries):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(FakeCamera([np.zeros((0, 3, 3), np.uint8)])))
    with pytest.raises(RuntimeError, match="dxcam: 截图像素为空 \\| mss: mss 不可用"):
        fresh_captor.capture((0, 0, 3, 1))


def test_a_pillow_without_all_screens_is_asked_again(fresh_captor, monkeypatch, no_capture_libraries):
    import types

    calls = []

    def grab(bbox=None):
        calls.append(bbox)
        return np.full((2, 2, 3), (10, 20, 30), np.uint8)  # red, green, blue

    monkeypatch.setitem(sys.modules, "PIL.ImageGrab", types.SimpleNamespace(grab=grab))
    grab_result = fresh_captor.capture((5, 6, 2, 2), prefer="pil")
    assert grab_result.backend == "pil" and calls == [(5, 6, 7, 8)]
    assert grab_result.bgr[0, 0].tolist() == [30, 20, 10]


def test_without_a_display_every_back_end_fails():
    env = {k: v for k, v in __import__("os").environ.items() if k != "DISPLAY"}
    out = run_python(
        """
        import kestrix.pixelseek as p
        try:
            p.capture_bgr(0, 0, 10, 10)
        except RuntimeError as e:
            print(e)
        """,
        env=env,
    )
    assert out.returncode == 0, out.stderr
    message = out.stdout.strip()
    assert message.startswith(ALL_FAILED + "dxcam: dxcam 不可用 | mss: mss 不可用 | pil: ")
    assert message.count(" | ") == 2


# ---- mss frames through a stand-in grabber -------------------------------


class StandInShot:
    """A frame as an mss grabber hands it over: the bytes in `raw`, `size`
    as (width, height), and NumPy's array interface over the true pixels."""

    def __init__(self, pixels, raw, size):
        self._pixels, self.raw, self.size = pixels, raw, size

    @property
    def __array_interface__(self):
        return self._pixels.__array_interface__


class StandInGrabber:
    def __init__(self, shot):
        self.shot = shot

    def grab(self, monitor):
        return self.shot


# 150 x 140 pixels go through the vectorised conversion, 3 x 2 through the
# pixel walk.
LARGE_FRAME = np.random.default_rng(3).integers(0, 256, (140, 150, 4), dtype=np.uint8)
SMALL_FRAME = LARGE_FRAME[:2, :3].copy()


@pytest.mark.parametrize(
    "pixels, raw, size",
    [
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), (150, 140)),  # mss's own form
        (SMALL_FRAME, bytearray(SMALL_FRAME.tobytes()), (3, 2)),
        # Anything else is read through the array interface:
        (LARGE_FRAME, bytes(LARGE_FRAME.tobytes()), (150, 140)),  # bytes, not a bytearray
        (LARGE_FRAME, bytearray(LARGE_FRAME[:70].tobytes()), (150, 140)),  # fewer bytes than the size
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), (300, 280)),  # a scaled size
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), (150.0, 140.0)),
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), (2**64, 140)),
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), (-150, -140)),
        (LARGE_FRAME, bytearray(LARGE_FRAME.tobytes()), None),
    ],
)
def test_mss_frames_become_owned_blue_green_red_arrays(fresh_captor, pixels, raw, size):
    fresh_captor._mss = StandInGrabber(StandInShot(pixels, raw, size))
    h, w = pixels.shape[:2]
    grab = fresh_captor.capture((5, 6, w, h), prefer="mss")
    assert grab.backend == "mss" and grab.origin == (5, 6)
    assert grab.bgr.flags["C_CONTIGUOUS"] and grab.bgr.flags["OWNDATA"]
    np.testing.assert_array_equal(grab.bgr, pixels[:, :, :3])


# ---- one captor per thread -----------------------------------------------


def test_each_thread_has_its_own_captor(pixelseek):
    mine = pixelseek.get_captor()
    assert pixelseek.get_captor() is mine
    other = in_new_thread(pixelseek.get_captor)
    assert other is not mine and isinstance(other, pixelseek.ScreenCaptor)


def test_captor_of_a_finished_thread_is_released(pixelseek, xdisplay):
    """Regression: captors were kept by thread identifier for ever, so a new
    thread with a recycled identifier inherited a dead thread's captor, its
    failure flags and its thread-bound grabber."""
    seen = {}

    def first():
        captor = pixelseek.get_captor()
        captor.capture((0, 0, 2, 2), prefer="mss")
        captor._dxcam_failed = True
        captor.set_preferred("pil")
        seen["ident"] = threading.get_ident()
        seen["grabber"] = captor._mss
        return weakref.ref(captor)

    ref = in_new_thread(first)
    gc.collect()
    assert ref() is None
    assert seen["grabber"]._closed  # its display connection went with it

    def second():
        captor = pixelseek.get_captor()
        return captor._preferred, captor._dxcam_failed, captor._mss

    assert in_new_thread(second) == (None, False, None)


def test_grabbers_of_finished_threads_are_closed(pixelseek, xdisplay):
    # Each thread's mss grabber holds an X connection of its own; an X
    # server accepts only a few hundred clients, so they must not pile up.
    def grab_and_hand_back_the_grabber():
        if pixelseek.capture_region(0, 0, 1, 1, prefer="mss").backend != "mss":
            return None
        return pixelseek.get_captor()._mss

    def grabber_of_a_new_thread():
        # Xvfb here refuses a connection now and then; a thread whose mss
        # could not connect fell back to another back end: take a new one.
        for _ in range(5):
            grabber = in_new_thread(grab_and_hand_back_the_grabber)
            if grabber is not None:
                return grabber
        pytest.fail("mss never connected to the X server")

    grabbers = [grabber_of_a_new_thread() for _ in range(12)]
    assert len({id(g) for g in grabbers}) == 12
    assert all(g._closed for g in grabbers)


def test_a_shared_captor_serves_threads_one_at_a_time(pixelseek, xdisplay):
    captor = pixelseek.ScreenCaptor()
    results = []

    def worker():
        for _ in range(20):
            results.append(captor.capture((0, 0, 8, 8), prefer="pil").bgr.shape)

    threads = [threading.Thread(target=worker) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == [(8, 8, 3)] * 80
