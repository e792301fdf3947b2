# The module's functions and captor class, built by one factory so that they
# reach the native operations through a closure rather than a module name.


def _kx_define(_native):
    global has_numba, has_dxcam, perf_status, resolve_prefer_for_color, resolve_prefer_for_pic
    global parse_color, color_to_hex, sim_to_tolerance, ScreenCaptor, get_captor, capture_region
    global capture_bgr, _load_bgr, find_pic, find_pic_on_screen, _match_color_xy, find_color
    global find_color_points, _pick_color_points_scan, _pick_color_points_random
    global find_color_on_screen, find_color_points_on_screen, get_color, sample_region_colors
    global find_colors, _as_region, findpic, findcolor, sample, _scan_color_numba
    global _scan_color_multi_numba

    def has_numba():
        return bool(_HAS_NUMBA)

    def has_dxcam():
        return _native.has_dxcam()

    def perf_status():
        return _native.perf_status()

    def resolve_prefer_for_color(prefer=None):
        """找色用截屏后端：无 numba 时禁止 DXCam，自动降级 mss。
        返回 (effective_prefer, reason)。reason 非空表示发生了降级/提示。"""
        return _native.resolve_prefer_for_color(prefer)

    def resolve_prefer_for_pic(prefer=None):
        """找图：可用 DXCam（主要耗时在 OpenCV）。无额外降级。"""
        return _native.resolve_prefer_for_pic(prefer)

    def parse_color(color):
        """解析颜色为 (R, G, B)。支持:
        - int 0xRRGGBB
        - 'RRGGBB' / '#RRGGBB' / 'R,G,B'
        - (r, g, b) / [r, g, b]
        """
        return _native.parse_color(color)

    def color_to_hex(r, g, b):
        return _native.color_to_hex(r, g, b)

    def sim_to_tolerance(sim):
        """相似度 → 每通道容差。sim=1.0 精确匹配；sim=0.9 → tol≈25。"""
        return _native.sim_to_tolerance(sim)

    class ScreenCaptor:
        """线程安全截屏：DXCam → mss → PIL。"""

        def __init__(self):
            self._lock = threading.RLock()
            self._dxcam = None
            self._dxcam_failed = False
            self._mss = None
            self._mss_failed = False
            self._preferred = None

        def __del__(self):
            # A captor lives as long as its thread; its mss grabber's display
            # connection goes with it.
            _native.release_backends(self)

        def set_preferred(self, backend):
            _native.set_preferred(self, backend)

        def backend_status(self):
            return _native.backend_status(self)

        def active_backend(self):
            return _native.active_backend(self)

        def _probe(self, name):
            return _native.probe(name)

        def _ensure_dxcam(self):
            return _native.ensure_dxcam(self)

        def _ensure_mss(self):
            return _native.ensure_mss(self)

        def capture(self, region=None, *, prefer=None):
            """截取屏幕区域。region=(x, y, w, h)。"""
            return _native.capture(self, region, prefer)

        def _backend_order(self, prefer):
            return _native.backend_order(self, prefer)

        @staticmethod
        def _normalize_region(region):
            """统一为 (x, y, w, h)。region=None 时取虚拟全屏。"""
            return _native.normalize_region(region)

        def _capture_dxcam(self, x, y, w, h):
            return _native.capture_dxcam(self, x, y, w, h)

        def _capture_mss(self, x, y, w, h):
            return _native.capture_mss(self, x, y, w, h)

        def _capture_pil(self, x, y, w, h):
            return _native.capture_pil(x, y, w, h)

    def get_captor():
        return _native.get_captor()

    def capture_region(x, y, w, h, *, prefer=None):
        return _native.capture_region(x, y, w, h, prefer)

    def capture_bgr(x, y, w, h, *, prefer=None):
        return _native.capture_bgr(x, y, w, h, prefer)

    def _load_bgr(path_or_img):
        return _native.load_bgr(path_or_img)

    def find_pic(haystack_bgr, template, *, sim=0.9, max_results=1, origin=(0, 0)):
        return _native.find_pic(haystack_bgr, template, sim, max_results, origin)

    def find_pic_on_screen(template, region, *, sim=0.9, max_results=1, prefer=None):
        return _native.find_pic_on_screen(template, region, sim, max_results, prefer)

    if _HAS_NUMBA and njit is not None:

        def _scan_color_numba(bgr, tb, tg, tr, tol):
            return _native.scan_color(bgr, tb, tg, tr, tol)

        def _scan_color_multi_numba(bgr, tb, tg, tr, tol, max_n, min_dist):
            """一次扫描收集最多 max_n 个点；点间距至少 min_dist（防扎堆）。"""
            return _native.scan_color_multi(bgr, tb, tg, tr, tol, max_n, min_dist)

    else:

        def _scan_color_numba(bgr, tb, tg, tr, tol):
            return _native.numba_unavailable()

        def _scan_color_multi_numba(bgr, tb, tg, tr, tol, max_n, min_dist):
            """一次扫描收集最多 max_n 个点；点间距至少 min_dist（防扎堆）。"""
            return _native.numba_unavailable()

    def _match_color_xy(hay, r, g, b, tol):
        return _native.match_color_xy(hay, r, g, b, tol)

    def find_color(haystack_bgr, color, *, sim=1.0, origin=(0, 0), use_numba=True):
        return _native.find_color(haystack_bgr, color, sim, origin, use_numba)

    def find_color_points(
        haystack_bgr,
        color,
        *,
        sim=1.0,
        max_results=10,
        min_dist=8,
        origin=(0, 0),
        use_numba=True,
        random_pick=False,
        seed=None,
    ):
        return _native.find_color_points(
            haystack_bgr, color, sim, max_results, min_dist, origin, use_numba, random_pick, seed
        )

    def _pick_color_points_scan(hay, r, g, b, tol, limit, dist, ox, oy):
        return _native.pick_color_points_scan(hay, r, g, b, tol, limit, dist, ox, oy)

    def _pick_color_points_random(hay, r, g, b, tol, limit, dist, ox, oy, seed=None):
        """匹配色像素中随机选点（带间距）。"""
        return _native.pick_color_points_random(hay, r, g, b, tol, limit, dist, ox, oy, seed)

    def find_color_on_screen(
        color,
        region: Sequence[int],
        *,
        sim: float = 1.0,
        prefer: Optional[str] = None,
        use_numba: bool = True,
    ):
        return _native.find_color_on_screen(color, region, sim, prefer, use_numba)

    def find_color_points_on_screen(
        color,
        region: Sequence[int],
        *,
        sim: float = 1.0,
        max_results: int = 10,
        min_dist: int = 8,
        prefer: Optional[str] = None,
        use_numba: bool = True,
        random_pick: bool = False,
        seed: Optional[int] = None,
    ):
        return _native.find_color_points_on_screen(
            color, region, sim, max_results, min_dist, prefer, use_numba, random_pick, seed
        )

    def get_color(x, y, *, prefer: Optional[str] = None):
        return _native.get_color(x, y, prefer)

    def sample_region_colors(
        region: Sequence[int],
        *,
        count: int = 3,
        min_dist: int = 8,
        prefer: Optional[str] = None,
        seed: Optional[int] = None,
    ):
        return _native.sample_region_colors(region, count, min_dist, prefer, seed)

    def find_colors(haystack_bgr, colors, *, sim: float = 1.0, origin: Tuple[int, int] = (0, 0)):
        return _native.find_colors(haystack_bgr, colors, sim, origin)

    def _as_region(region: Optional[Sequence[int]], *, prefer: Optional[str] = None):
        """region=None → 虚拟全屏 (x,y,w,h)。"""
        return _native.as_region(region, prefer)

    def findpic(
        pic,
        region: Optional[Sequence[int]] = None,
        *,
        sim: float = 0.9,
        n: int = 1,
        prefer: Optional[str] = None,
    ):
        return _native.findpic(pic, region, sim, n, prefer)

    def findcolor(
        color,
        region: Optional[Sequence[int]] = None,
        *,
        sim: float = 1.0,
        n: int = 1,
        dist: int = 8,
        random: bool = False,
        prefer: Optional[str] = None,
    ):
        return _native.findcolor(color, region, sim, n, dist, random, prefer)

    def sample(
        region: Sequence[int],
        n: int = 3,
        *,
        dist: int = 8,
        prefer: Optional[str] = None,
        seed: Optional[int] = None,
    ):
        return _native.sample(region, n, dist, prefer, seed)


