"""屏幕找图 / 找色 / 区域采样。

小白推荐（一行导入）::

    from kestrix import DeskPilot
    pilot = DeskPilot()
    hits = pilot.findpic("button.png", (0, 0, 800, 600), sim=0.9)

底层快捷入口（进阶）::

    from kestrix.pixelseek import findpic, findcolor, sample
    hits = findpic("button.png", sim=0.9)
    point = findcolor("FF0000")
    samples = sample((0, 0, 200, 100), n=3)

截屏：DXCam 默认 → mss → PIL。找色与 DXCam 须配对 numba，否则自动降级 mss。
文档：data/deskpilot_doc/docs/vodizu.md
"""

# Set-up of the module's namespace.  Every operation runs in `_native`; the
# functions here only give the module its records, its captor class and the
# exact signatures and defaults of the public functions.

from dataclasses import dataclass
from typing import Any, Optional, Sequence, Tuple

import threading
import numpy as np

try:
    import cv2
except Exception:
    cv2 = None

_HAS_NUMBA = False
try:
    from numba import njit

    _HAS_NUMBA = True
except Exception:
    njit = None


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


@dataclass
class CaptureResult:
    bgr: Any
    origin: Tuple[int, int]
    backend: str
