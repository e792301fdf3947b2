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


@dataclass
class CaptureResult:
    bgr: Any
    origin: Tuple[int, int]
    backend: str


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


# One captor per live thread: a thread's captor (and the back-end objects it
# created) is released when the thread ends, so a thread that later receives
# the same identifier starts with a fresh captor.
_CAPTORS = threading.local()
_CAPTOR_LOCK = threading.Lock()
