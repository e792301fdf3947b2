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


find_pic_quick = findpic
find_color_quick = findcolor
sample_colors = sample
