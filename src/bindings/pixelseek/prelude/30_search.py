@dataclass
class FindPicHit:
    x: int
    y: int
    score: float
    w: int
    h: int

    @property
    def center(self):
        return (self.x + self.w // 2, self.y + self.h // 2)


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
