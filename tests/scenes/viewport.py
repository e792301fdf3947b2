"""A chat view scrolled over its page: items cut at the view's top and bottom.

The page is drawn whole, then the view's window is cut out of it.  The
truth keeps what a careful reader sees through the window:

- a text message keeps the lines whose ink shows whole, its rect the part
  of the bubble that shows; a message with no whole line left is no item;
- a picture or a video keeps the part that shows when at least
  `MIN_VISIBLE_MEDIA` px of it are visible; a video whose duration badge
  does not show whole is named "视频" alone;
- any other item (a time, a notice, a voice or file bubble, a quote) counts
  only when it shows whole;
- a line of text is read (the perfect rows) only when it shows whole;
- a received message whose nickname row does not show whole has no
  sender a reader could name: its sender is "".
"""
from __future__ import annotations

import dataclasses

from .bubbles import Block
from .canvas import scene_canvas
from .look import Look
from .model import ChatScene, Rect, RenderedScene, TextBox, Truth

MIN_VISIBLE_MEDIA = 20   # px of a cut picture a reader still takes for one


def _inside(inner: Rect, top: int, bottom: int) -> bool:
    return inner[1] >= top and inner[3] <= bottom


def _holds(outer: Rect, inner: Rect) -> bool:
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3])


def _shown_media_text(item: Truth, lines: list[TextBox], top: int, bottom: int) -> str:
    """A cut video's name: its duration only when the badge shows whole."""
    duration = item.extras.get("duration")
    if item.kind != "video" or not duration:
        return item.text
    badges = [b for b in lines if b.text == duration and _holds(item.rect, b.rect)]
    return item.text if any(_inside(b.rect, top, bottom) for b in badges) else "视频"


def _cut_item(item: Truth, lines: list[TextBox], top: int, bottom: int) -> Truth | None:
    """The item as it shows between screen rows `top` and `bottom`, or None."""
    x1, y1, x2, y2 = item.rect
    if _inside(item.rect, top, bottom):
        return item
    shown = (x1, max(y1, top), x2, min(y2, bottom))
    if shown[3] <= shown[1]:
        return None
    if item.kind in ("image", "video"):
        if shown[3] - shown[1] < MIN_VISIBLE_MEDIA:
            return None
        return dataclasses.replace(item, rect=shown, text=_shown_media_text(item, lines, top, bottom))
    if item.kind != "message" or "lines" not in item.extras:
        return None
    whole = [b.text for b in lines if _holds(item.rect, b.rect) and _inside(b.rect, top, bottom)]
    if not whole:
        return None
    return dataclasses.replace(item, text="".join(whole), rect=shown, extras={**item.extras, "lines": tuple(whole)})


def _without_hidden_senders(truth: list[Truth], top: int, bottom: int) -> list[Truth]:
    """The truth with the sender cleared where the run's nickname row is cut."""
    shown_rows: dict[str, bool] = {}
    out = []
    for item in truth:
        if item.kind == "sender":
            shown_rows[item.sender] = _inside(item.rect, top, bottom)
        elif item.sender and not shown_rows.get(item.sender, False):
            item = dataclasses.replace(item, sender="")
        out.append(item)
    return out


def render_scrolled(scene: ChatScene, placed: list[tuple[int, Block]], page_height: int,
                    m: Look) -> RenderedScene:
    """The view of `scene.height` px, `scene.scroll` px down the page of `page_height` px."""
    ox, oy = scene.origin
    page = scene_canvas(scene, max(page_height, scene.scroll + scene.height), m, origin=(ox, oy - scene.scroll))
    truth: list[Truth] = []
    for top, block in placed:
        truth.extend(block.paint(page, m.TOP_PADDING + top))
    # Text boxes as screen rects, to compare with the truth's.
    screen_lines = [TextBox(b.text, page.to_screen(b.rect)) for b in page.text_boxes]
    top, bottom = oy, oy + scene.height
    truth = _without_hidden_senders(truth, top, bottom)
    shown = [cut for item in truth if (cut := _cut_item(item, screen_lines, top, bottom)) is not None]
    view = scene_canvas(scene, scene.height, m)
    view.image.paste(page.image.crop((0, scene.scroll, scene.width, scene.scroll + scene.height)), (0, 0))
    for b in page.text_boxes:
        x1, y1, x2, y2 = b.rect
        if y1 >= scene.scroll and y2 <= scene.scroll + scene.height:
            view.record_text(b.text, (x1, y1 - scene.scroll, x2, y2 - scene.scroll))
    return view.rendered(scene.key, shown)

