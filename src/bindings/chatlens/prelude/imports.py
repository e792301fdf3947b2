import re
import time
from dataclasses import dataclass, field, replace
from typing import Any, Sequence

try:
    import numpy as np
except Exception:
    np = None

try:
    import cv2
except Exception:
    cv2 = None
