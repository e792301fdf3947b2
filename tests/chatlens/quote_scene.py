"""Small synthetic chat screenshots for the quote and bubble tests.

A screenshot is a NumPy BGR array: the chat background, white received
bubbles, and the thin neutral-grey bar that marks a quote block inside one.
"""
import numpy as np

from kestrix import chatlens as cl

CHAT_BG = (237, 237, 237)
BUBBLE = (255, 255, 255)
BAR = (222, 222, 222)       # 99 summed levels darker than a white bubble
BODY_TEXT = (60, 60, 60)    # neutral dark grey of message text


def screen(h=480, w=640, color=CHAT_BG):
    img = np.empty((h, w, 3), np.uint8)
    img[:, :] = color
    return img


def fill(img, rect, color):
    x1, y1, x2, y2 = rect
    img[y1:y2, x1:x2] = color
    return img


def quote_bubble(img, rect, *, bar_dx=10, bar_top=8, bar_h=40, bar_w=3, bar=BAR, bubble=BUBBLE):
    """A bubble at `rect` with a quote bar `bar_dx` px right of its left edge."""
    x1, y1, _, _ = rect
    fill(img, rect, bubble)
    fill(img, (x1 + bar_dx, y1 + bar_top, x1 + bar_dx + bar_w, y1 + bar_top + bar_h), bar)
    return img


def text_strokes(img, rect, color=BODY_TEXT, step=4):
    """Vertical strokes of text colour over `rect`, like a line of glyphs."""
    x1, y1, x2, y2 = rect
    for x in range(x1, x2, step):
        img[y1:y2, x:x + 2] = color
    return img


def numpy_bubble_background(patch):
    """The bubble colour of a crop as the detector's rules take it, in NumPy:
    the median of the upper right part, or of the lower right part of a crop
    56 px or taller when that is brighter."""
    ph, pw = patch.shape[:2]
    cands = []
    upper = patch[0:max(8, int(ph * 0.55)), max(8, int(pw * 0.45)):]
    if upper.size:
        cands.append(np.median(upper.reshape(-1, 3), axis=0))
    if ph >= 56:
        lower = patch[int(ph * 0.58):, max(8, int(pw * 0.42)):]
        if lower.size >= 12:
            cands.append(np.median(lower.reshape(-1, 3), axis=0))
    if not cands:
        return np.median(patch.reshape(-1, 3), axis=0)
    best = cands[0]
    for c in cands[1:]:
        if float(np.sum(c)) > float(np.sum(best)):
            best = c
    return best


def probe_geometry(bgr, rect):
    """The detector's crop and probe band in NumPy: (x1, y1, patch, ys, ye, xe)
    for `rect` clipped to the image, or None for a crop under 40 x 18."""
    x1, y1, x2, y2 = (int(v) for v in rect)
    h, w = bgr.shape[:2]
    x1, y1, x2, y2 = max(0, x1), max(0, y1), min(w, x2), min(h, y2)
    if x2 - x1 < 40 or y2 - y1 < 18:
        return None
    patch = bgr[y1:y2, x1:x2]
    ph, pw = patch.shape[:2]
    ys = int(ph * 0.06)
    ye = max(int(ph * 0.62), ys + 12)
    xe = min(max(14, int(pw * 0.22)), pw - 2)
    return x1, y1, patch, ys, ye, xe


def item(name, rect, kind="message", side="left", class_name="", aid="", **extras):
    return cl.PseudoItem(name=name, class_name=class_name, aid=aid, side=side, rect=tuple(rect),
                         selected=False, kind=kind, extras=dict(extras))


def box(text, x1, y1, x2, y2, score=0.95):
    return cl.OcrBox(text=text, score=score, x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2))
