"""The CJK fonts the scenes draw with, text measuring and line wrapping.

The desktop client draws with a CJK sans-serif face; the random scenes draw
with one of two Debian faces: WenQuanYi Micro Hei (package
`fonts-wqy-microhei`, the default) or Noto Sans CJK SC (package
`fonts-noto-cjk`), both installed by scripts/setup.sh.  A scene may also ask
for WenQuanYi Zen Hei (package `fonts-wqy-zenhei`), whose small sizes an
OCR engine reads less surely.  A face is found through fontconfig, with the
package's known path as the fallback.
"""
from __future__ import annotations

import functools
import math
import re
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

from PIL import ImageFont

FONT_FAMILY = "WenQuanYi Micro Hei"
FONT_FILE_NAME = "wqy-microhei.ttc"
KNOWN_FONT_PATH = Path("/usr/share/fonts/truetype/wqy") / FONT_FILE_NAME
INSTALL_HINT = "apt-get install fonts-wqy-microhei (scripts/setup.sh installs it)"
NOTO_FAMILY = "Noto Sans CJK SC"
ZENHEI_FAMILY = "WenQuanYi Zen Hei"


@dataclass(frozen=True)
class Face:
    """A font face: its file, the face's index in that collection, where
    Debian puts it and how to install it."""

    family: str
    file_name: str
    index: int
    known_path: Path
    install_hint: str


FACES: dict[str, Face] = {
    NOTO_FAMILY: Face(NOTO_FAMILY, "NotoSansCJK-Regular.ttc", 2,
                      Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
                      "apt-get install fonts-noto-cjk (scripts/setup.sh installs it)"),
    ZENHEI_FAMILY: Face(ZENHEI_FAMILY, "wqy-zenhei.ttc", 0, Path("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"),
                        "apt-get install fonts-wqy-zenhei"),
}
FACE_NAMES = (FONT_FAMILY, NOTO_FAMILY)  # the faces the random scenes draw
KNOWN_FACES = (*FACE_NAMES, ZENHEI_FAMILY)  # every face a scene may ask for

# A run of characters that wrapping keeps together: a Latin word or number
# with its punctuation, a run of blanks, or any other single character.
_WRAP_TOKEN_RE = re.compile(r"[A-Za-z0-9_.,:;!?'\"@#%&/+\-]+|\s+|.", re.S)


def face(family: str = FONT_FAMILY) -> Face:
    """The face of `family` (one of `KNOWN_FACES`); ValueError for any other."""
    if family == FONT_FAMILY:       # read at call time: tests point it elsewhere
        return Face(FONT_FAMILY, FONT_FILE_NAME, 0, KNOWN_FONT_PATH, INSTALL_HINT)
    try:
        return FACES[family]
    except KeyError:
        raise ValueError(f"font must be one of {KNOWN_FACES}, not {family!r}") from None


def _fc_match_path(family: str = FONT_FAMILY) -> Path | None:
    if shutil.which("fc-match") is None:
        return None
    try:
        out = subprocess.run(
            ["fc-match", "-f", "%{file}", family],
            capture_output=True, text=True, timeout=10, check=False,
        ).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    # fc-match always answers with some font; only the wanted face counts.
    return Path(out) if out.endswith(face(family).file_name) else None


@functools.cache
def font_path(family: str = FONT_FAMILY) -> Path:
    """Path of the font file of `family`; RuntimeError with an install hint when absent."""
    wanted = face(family)
    found = _fc_match_path() if family == FONT_FAMILY else _fc_match_path(family)
    for candidate in (found, wanted.known_path):
        if candidate is not None and candidate.is_file():
            return candidate
    raise RuntimeError(f"CJK font {family!r} not found: {wanted.install_hint}")


@functools.cache
def font(size: int, family: str = FONT_FAMILY) -> ImageFont.FreeTypeFont:
    """The scene font of `family` at `size` pixels."""
    return ImageFont.truetype(str(font_path(family)), size, index=face(family).index)


@functools.lru_cache(maxsize=1 << 16)
def text_width(text: str, size: int, family: str = FONT_FAMILY) -> int:
    """Advance width of `text` in whole pixels (rounded up)."""
    return math.ceil(font(size, family).getlength(text))


def line_box_height(size: int, family: str = FONT_FAMILY) -> int:
    """Ascent plus descent of the font at `size`."""
    ascent, descent = font(size, family).getmetrics()
    return ascent + descent


def wrap_text(text: str, size: int, max_width: int, family: str = FONT_FAMILY) -> list[str]:
    """Break `text` into lines no wider than `max_width` pixels.

    CJK text breaks between any two characters, Latin words only at blanks
    (a word wider than a line is cut between characters); explicit line
    breaks are kept; blanks at a break are dropped.
    """
    if max_width < size:
        raise ValueError(f"wrap width {max_width} px is narrower than one {size} px character")
    return list(_wrapped(text, size, max_width, family))


@functools.lru_cache(maxsize=1 << 12)
def _wrapped(text: str, size: int, max_width: int, family: str) -> tuple[str, ...]:
    lines: list[str] = []
    for paragraph in text.split("\n"):
        lines.extend(_wrap_paragraph(paragraph, size, max_width, family))
    return tuple(lines)


def _wrap_paragraph(paragraph: str, size: int, max_width: int, family: str) -> list[str]:
    lines: list[str] = []
    current = ""
    for token in _WRAP_TOKEN_RE.findall(paragraph):
        if text_width(current + token, size, family) <= max_width:
            current += token
            continue
        if current.strip():
            lines.append(current.rstrip())
        current = "" if token.isspace() else token
        while text_width(current, size, family) > max_width:
            head = _longest_fitting_prefix(current, size, max_width, family)
            lines.append(head)
            current = current[len(head):]
    if current.strip() or not lines:
        lines.append(current.rstrip())
    return lines


def _longest_fitting_prefix(text: str, size: int, max_width: int, family: str) -> str:
    end = 1
    while end < len(text) and text_width(text[: end + 1], size, family) <= max_width:
        end += 1
    return text[:end]
