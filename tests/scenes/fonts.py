"""The CJK font the scenes draw with, text measuring and line wrapping.

The desktop client draws with a CJK sans-serif face; on this machine that is
Debian's WenQuanYi Micro Hei (package `fonts-wqy-microhei`, installed by
scripts/setup.sh).  It is found through fontconfig, with the package's known
path as the fallback.
"""
from __future__ import annotations

import functools
import math
import re
import shutil
import subprocess
from pathlib import Path

from PIL import ImageFont

FONT_FAMILY = "WenQuanYi Micro Hei"
FONT_FILE_NAME = "wqy-microhei.ttc"
KNOWN_FONT_PATH = Path("/usr/share/fonts/truetype/wqy") / FONT_FILE_NAME
INSTALL_HINT = "apt-get install fonts-wqy-microhei (scripts/setup.sh installs it)"

# A run of characters that wrapping keeps together: a Latin word or number
# with its punctuation, a run of blanks, or any other single character.
_WRAP_TOKEN_RE = re.compile(r"[A-Za-z0-9_.,:;!?'\"@#%&/+\-]+|\s+|.", re.S)


def _fc_match_path() -> Path | None:
    if shutil.which("fc-match") is None:
        return None
    try:
        out = subprocess.run(
            ["fc-match", "-f", "%{file}", FONT_FAMILY],
            capture_output=True, text=True, timeout=10, check=False,
        ).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    # fc-match always answers with some font; only the wanted face counts.
    return Path(out) if out.endswith(FONT_FILE_NAME) else None


@functools.cache
def font_path() -> Path:
    """Path of the CJK font file; RuntimeError with an install hint when absent."""
    for candidate in (_fc_match_path(), KNOWN_FONT_PATH):
        if candidate is not None and candidate.is_file():
            return candidate
    raise RuntimeError(f"CJK font {FONT_FAMILY!r} not found: {INSTALL_HINT}")


@functools.cache
def font(size: int) -> ImageFont.FreeTypeFont:
    """The scene font at `size` pixels."""
    return ImageFont.truetype(str(font_path()), size)


def text_width(text: str, size: int) -> int:
    """Advance width of `text` in whole pixels (rounded up)."""
    return math.ceil(font(size).getlength(text))


def line_box_height(size: int) -> int:
    """Ascent plus descent of the font at `size`."""
    ascent, descent = font(size).getmetrics()
    return ascent + descent


def wrap_text(text: str, size: int, max_width: int) -> list[str]:
    """Break `text` into lines no wider than `max_width` pixels.

    CJK text breaks between any two characters, Latin words only at blanks
    (a word wider than a line is cut between characters); explicit line
    breaks are kept; blanks at a break are dropped.
    """
    if max_width < size:
        raise ValueError(f"wrap width {max_width} px is narrower than one {size} px character")
    lines: list[str] = []
    for paragraph in text.split("\n"):
        lines.extend(_wrap_paragraph(paragraph, size, max_width))
    return lines


def _wrap_paragraph(paragraph: str, size: int, max_width: int) -> list[str]:
    lines: list[str] = []
    current = ""
    for token in _WRAP_TOKEN_RE.findall(paragraph):
        if text_width(current + token, size) <= max_width:
            current += token
            continue
        if current.strip():
            lines.append(current.rstrip())
        current = "" if token.isspace() else token
        while text_width(current, size) > max_width:
            head = _longest_fitting_prefix(current, size, max_width)
            lines.append(head)
            current = current[len(head):]
    if current.strip() or not lines:
        lines.append(current.rstrip())
    return lines


def _longest_fitting_prefix(text: str, size: int, max_width: int) -> str:
    end = 1
    while end < len(text) and text_width(text[: end + 1], size) <= max_width:
        end += 1
    return text[:end]
