"""The module's namespace, help text, records, capability report and
preference rules, and its optional libraries (numba, OpenCV) present and
absent."""
import inspect
import sys

import pytest

from .support import fake_dxcam, run_python

PUBLIC_SIGNATURES = {
    "has_numba": "()",
    "has_dxcam": "()",
    "perf_status": "()",
    "resolve_prefer_for_color": "(prefer=None)",
    "resolve_prefer_for_pic": "(prefer=None)",
    "parse_color": "(color)",
    "color_to_hex": "(r, g, b)",
    "sim_to_tolerance": "(sim)",
    "get_captor": "()",
    "capture_region": "(x, y, w, h, *, prefer=None)",
    "capture_bgr": "(x, y, w, h, *, prefer=None)",
    "_load_bgr": "(path_or_img)",
    "find_pic": "(haystack_bgr, template, *, sim=0.9, max_results=1, origin=(0, 0))",
    "find_pic_on_screen": "(template, region, *, sim=0.9, max_results=1, prefer=None)",
    "_match_color_xy": "(hay, r, g, b, tol)",
    "_scan_color_numba": "(bgr, tb, tg, tr, tol)",
    "_scan_color_multi_numba": "(bgr, tb, tg, tr, tol, max_n, min_dist)",
    "find_color": "(haystack_bgr, color, *, sim=1.0, origin=(0, 0), use_numba=True)",
    "find_color_points": "(haystack_bgr, color, *, sim=1.0, max_results=10, min_dist=8, origin=(0, 0), "
    "use_numba=True, random_pick=False, seed=None)",
    "_pick_color_points_scan": "(hay, r, g, b, tol, limit, dist, ox, oy)",
    "_pick_color_points_random": "(hay, r, g, b, tol, limit, dist, ox, oy, seed=None)",
    "find_color_on_screen": "(color, region: Sequence[int], *, sim: float = 1.0, prefer: Optional[str] = None, "
    "use_numba: bool = True)",
    "find_color_points_on_screen": "(color, region: Sequence[int], *, sim: float = 1.0, max_results: int = 10, "
    "min_dist: int = 8, prefer: Optional[str] = None, use_numba: bool = True, random_pick: bool = False, "
    "seed: Optional[int] = None)",
    "get_color": "(x, y, *, prefer: Optional[str] = None)",
    "sample_region_colors": "(region: Sequence[int], *, count: int = 3, min_dist: int = 8, "
    "prefer: Optional[str] = None, seed: Optional[int] = None)",
    "find_colors": "(haystack_bgr, colors, *, sim: float = 1.0, origin: Tuple[int, int] = (0, 0))",
    "_as_region": "(region: Optional[Sequence[int]], *, prefer: Optional[str] = None)",
    "findpic": "(pic, region: Optional[Sequence[int]] = None, *, sim: float = 0.9, n: int = 1, "
    "prefer: Optional[str] = None)",
    "findcolor": "(color, region: Optional[Sequence[int]] = None, *, sim: float = 1.0, n: int = 1, dist: int = 8, "
    "random: bool = False, prefer: Optional[str] = None)",
    "sample": "(region: Sequence[int], n: int = 3, *, dist: int = 8, prefer: Optional[str] = None, "
    "seed: Optional[int] = None)",
}

CAPTOR_SIGNATURES = {
    "__init__": "(self)",
    "set_preferred": "(self, backend)",
    "backend_status": "(self)",
    "active_backend": "(self)",
    "_probe": "(self, name)",
    "_ensure_dxcam": "(self)",
    "_ensure_mss": "(self)",
    "capture": "(self, region=None, *, prefer=None)",
    "_backend_order": "(self, prefer)",
    "_normalize_region": "(region)",
    "_capture_dxcam": "(self, x, y, w, h)",
    "_capture_mss": "(self, x, y, w, h)",
    "_capture_pil": "(self, x, y, w, h)",
}


@pytest.mark.parametrize("name", sorted(PUBLIC_SIGNATURES))
def test_functions_have_their_declared_signatures(pixelseek, name):
    fn = getattr(pixelseek, name)
    assert str(inspect.signature(fn)).replace("typing.", "") == PUBLIC_SIGNATURES[name]
    assert fn.__module__ == "kestrix.pixelseek" and fn.__qualname__ == name


@pytest.mark.parametrize("name", sorted(CAPTOR_SIGNATURES))
def test_captor_methods_have_their_declared_signatures(pixelseek, name):
    method = getattr(pixelseek.ScreenCaptor, name)
    assert str(inspect.signature(method)) == CAPTOR_SIGNATURES[name]
    assert method.__qualname__ == f"ScreenCaptor.{name}"


def test_namespace_holds_no_helper_of_the_set_up(pixelseek):
    leftovers = [n for n in vars(pixelseek) if n.startswith("_kx") or n == "_native"]
    assert leftovers == []
    assert pixelseek.ScreenCaptor.__bases__ == (object,)


def test_aliases_are_the_short_forms_themselves(pixelseek):
    assert pixelseek.find_pic_quick is pixelseek.findpic
    assert pixelseek.find_color_quick is pixelseek.findcolor
    assert pixelseek.sample_colors is pixelseek.sample


def test_help_text_opens_with_title_and_closes_with_back_end_order(pixelseek):
    doc = pixelseek.__doc__
    assert doc.startswith("屏幕找图 / 找色 / 区域采样。")
    assert "小白推荐（一行导入）::" in doc and "底层快捷入口（进阶）::" in doc
    assert "findpic(" in doc and "findcolor(\"FF0000\")" in doc and "n=3" in doc and "sim=0.9" in doc
    assert doc.rstrip().splitlines()[-2:] == [
        "截屏：DXCam 默认 → mss → PIL。找色与 DXCam 须配对 numba，否则自动降级 mss。",
        "文档：data/deskpilot_doc/docs/vodizu.md",
    ]
    assert pixelseek.ScreenCaptor.__doc__ == "线程安全截屏：DXCam → mss → PIL。"
    assert pixelseek._as_region.__doc__ == "region=None → 虚拟全屏 (x,y,w,h)。"


def test_records_are_plain_mutable_records(pixelseek):
    hit = pixelseek.FindPicHit(10, 20, 0.5, 5, 4)
    assert hit.center == (12, 22)
    assert pixelseek.FindPicHit(100, 200, 1.0, 5, 4).center == (102, 202)
    assert pixelseek.FindPicHit(x=-5, y=-5, score=0.0, w=5, h=5).center == (-3, -3)  # floor division
    hit.x = 11
    assert hit == pixelseek.FindPicHit(11, 20, 0.5, 5, 4)
    assert repr(hit) == "FindPicHit(x=11, y=20, score=0.5, w=5, h=4)"
    grab = pixelseek.CaptureResult(bgr=None, origin=(1, 2), backend="mss")
    assert repr(grab) == "CaptureResult(bgr=None, origin=(1, 2), backend='mss')"
    with pytest.raises(TypeError):
        pixelseek.CaptureResult(None, (0, 0))
    with pytest.raises(AttributeError):
        hit.center = (0, 0)


def test_perf_status_without_dxcam(pixelseek):
    assert pixelseek.has_dxcam() is False
    assert pixelseek.perf_status() == {
        "dxcam": False,
        "numba": pixelseek.has_numba(),
        "paired": True,
        "warn": "",
        "color_backend_policy": "auto",
    }
    assert list(pixelseek.perf_status()) == ["dxcam", "numba", "paired", "warn", "color_backend_policy"]


def test_dxcam_without_numba_downgrades_colour_search_to_mss(pixelseek, monkeypatch):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam())
    monkeypatch.setattr(pixelseek, "_HAS_NUMBA", False)
    st = pixelseek.perf_status()
    assert st["dxcam"] is True and st["paired"] is False
    assert st["color_backend_policy"] == "mss(无numba降级)"
    assert st["warn"].startswith("已装 DXCam 但未装 numba：") and st["warn"].endswith("恢复 DX 高速配对。")
    warn = st["warn"]
    assert pixelseek.resolve_prefer_for_color(None) == ("mss", warn)
    assert pixelseek.resolve_prefer_for_color(prefer=" DXCam ") == ("mss", warn)
    assert pixelseek.resolve_prefer_for_color("pil") == ("pil", warn)
    assert pixelseek.resolve_prefer_for_color("other") == ("other", warn)
    assert pixelseek.resolve_prefer_for_pic("dxcam") == ("dxcam", "")


def test_dxcam_with_numba_keeps_dxcam(pixelseek, monkeypatch):
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam())
    monkeypatch.setattr(pixelseek, "_HAS_NUMBA", True)
    assert pixelseek.perf_status()["color_backend_policy"] == "dxcam+numba"
    assert pixelseek.resolve_prefer_for_color("dxcam") == ("dxcam", "")
    assert pixelseek.resolve_prefer_for_color(None) == (None, "")


@pytest.mark.parametrize(
    "prefer, expected",
    [(None, None), ("", None), (" Auto ", None), ("auto", None), ("MSS", "mss"), (" Pil ", "pil"), ("word", "word")],
)
def test_preferences_are_trimmed_and_lower_cased(pixelseek, prefer, expected):
    assert pixelseek.resolve_prefer_for_pic(prefer) == (expected, "")
    assert pixelseek.resolve_prefer_for_color(prefer) == (expected, "")


def test_a_preference_that_is_no_text_fails_on_trimming(pixelseek):
    with pytest.raises(AttributeError):
        pixelseek.resolve_prefer_for_pic(5)


NUMBA_PROBE = """
import kestrix.pixelseek as p, numpy as np
img = np.zeros((4, 5, 3), np.uint8); img[2, 3] = (30, 20, 10)
print(p._HAS_NUMBA, p.has_numba(), p.njit is None)
print(p.find_color(img, "0A141E"), p.find_color(img, "0A141E", use_numba=False))
print(p.find_color_points(img, (10, 20, 30)), p.perf_status()["numba"])
try:
    print(p._scan_color_numba(img, 30, 20, 10, 0))
    pts, count = p._scan_color_multi_numba(img, 30, 20, 10, 0, 2, 0)
    print(pts.shape, pts.dtype, count, pts[:count].tolist())
except RuntimeError as e:
    print("RuntimeError", e)
"""


NUMBA_ABSENT = "raise ImportError('numba is not installed here')\n"
NUMBA_PRESENT = "def njit(*args, **kwargs):\n    return lambda f: f\n"


@pytest.mark.parametrize(
    "numba_module, expected",
    [
        (NUMBA_ABSENT, ["False False True", "(3, 2) (3, 2)", "[(3, 2)] False", "RuntimeError numba 不可用"]),
        (NUMBA_PRESENT, ["True True False", "(3, 2) (3, 2)", "[(3, 2)] True", "(3, 2)", "(2, 2) int32 1 [[3, 2]]"]),
    ],
    ids=["numba absent: placeholders", "numba present: kernels scan"],
)
def test_numba_only_decides_the_flag_and_the_kernels(tmp_path, numba_module, expected):
    stub = tmp_path / "numba"
    stub.mkdir()
    (stub / "__init__.py").write_text(numba_module)
    out = run_python(NUMBA_PROBE, path_first=tmp_path)
    assert out.returncode == 0, out.stderr
    assert out.stdout.splitlines() == expected


def test_missing_opencv_shows_only_where_it_is_needed(pixelseek, monkeypatch, tmp_path):
    import numpy as np

    monkeypatch.setattr(pixelseek, "cv2", None)
    img = np.zeros((3, 3, 3), np.uint8)
    with pytest.raises(RuntimeError, match="^未安装 opencv-python，请执行: pip install opencv-python$"):
        pixelseek.find_pic(img, img)
    with pytest.raises(RuntimeError, match="^未安装 opencv-python，请执行: pip install opencv-python$"):
        pixelseek._load_bgr(str(tmp_path / "t.png"))
    with pytest.raises(RuntimeError, match="^需要 opencv-python$"):
        pixelseek._load_bgr(np.zeros((3, 3), np.uint8))
    four = np.zeros((3, 3, 4), np.uint8)
    assert pixelseek._load_bgr(four).shape == (3, 3, 3)
    assert pixelseek.find_color(img, 0) == (0, 0)


def test_loading_the_module_creates_no_thread_or_capture_object():
    out = run_python(
        """
        import threading
        before = threading.active_count()
        import kestrix.pixelseek as p
        print(threading.active_count() - before, hasattr(p._CAPTORS, "captor"), "mss" in sys.modules)
        """
    )
    assert out.returncode == 0, out.stderr
    assert out.stdout.split() == ["0", "False", "False"]
