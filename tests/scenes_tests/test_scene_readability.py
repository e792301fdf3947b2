"""The real OCR engine reads the rendered scenes: the texts are there and where
the truth says they are."""
from __future__ import annotations

import re
import unicodedata

import pytest

from scenes import RenderedScene, Truth, library_names, render_demo_scene, render_library_scene

MIN_FOUND_SHARE = 0.9
CJK_RE = re.compile(r"[\u4e00-\u9fff]")
BOX_SLACK = 4


def normalise(text: str) -> str:
    """Full-width forms and case folded, all white space removed: OCR drops
    the blanks and confuses the case of some Latin letters (xlsx read as xlsX)."""
    return "".join(unicodedata.normalize("NFKC", text).casefold().split())


def needles(item: Truth) -> list[str]:
    """The texts that OCR should find for one item."""
    ex = item.extras
    if item.kind == "image":
        return []
    if item.kind == "video":
        return [ex["duration"]]
    if item.kind == "voice":
        return [f'{ex["seconds"]}"']
    if ex.get("quote"):   # wrapped parts are read line by line
        return [ex["quoted_author"], *ex["quoted_lines"], *ex["reply_lines"]]
    if "file_name" in ex:
        return [ex["file_name"], ex["file_size"]]
    if item.kind == "message":
        return list(ex["lines"])
    if item.kind == "session":
        return [t for t in (ex["title"], ex["shown_preview"], ex["time"]) if t]
    return [item.text]


def row_box(row) -> tuple[float, float, float, float]:
    xs = [p[0] for p in row[0]]
    ys = [p[1] for p in row[0]]
    return min(xs), min(ys), max(xs), max(ys)


def _distance(row, rect) -> float:
    bx1, by1, bx2, by2 = row_box(row)
    x1, y1, x2, y2 = rect
    return abs((bx1 + bx2 - x1 - x2) / 2) + abs((by1 + by2 - y1 - y2) / 2)


def find_rows(scene: RenderedScene, rows: list):
    """(item, needle, row) for every needle of the scene: of the rows that
    hold the needle, the one nearest to the item; None when no row holds it."""
    for item in scene.truth:
        rect = scene.local_rect(item)
        for needle in needles(item):
            want = normalise(needle)
            hits = [r for r in rows if want in normalise(r[1])]
            yield item, needle, min(hits, key=lambda r: _distance(r, rect), default=None)


def _library_and_demo():
    return [*library_names(), "demo"]


def _render(name: str) -> RenderedScene:
    if name == "demo":
        image, truth = render_demo_scene()
        return RenderedScene("demo", image, truth)
    return render_library_scene(name)


@pytest.mark.parametrize("name", _library_and_demo())
def test_ocr_reads_most_texts_of_the_scene(scene_ocr, name):
    scene = _render(name)
    results = list(find_rows(scene, scene_ocr.rows(scene)))
    missed = [(item.kind, needle) for item, needle, row in results if row is None]
    found = [needle for _item, needle, row in results if row is not None]
    assert len(found) >= MIN_FOUND_SHARE * len(results), f"missed: {missed}"
    assert any(CJK_RE.search(needle) for needle in found)


@pytest.mark.parametrize("name", ["one_to_one", "group", "media", "short_replies", "wecom"])
def test_read_texts_lie_inside_their_truth_rects(scene_ocr, name):
    scene = _render(name)
    for item, needle, row in find_rows(scene, scene_ocr.rows(scene)):
        if row is None:
            continue
        x1, y1, x2, y2 = scene.local_rect(item)
        bx1, by1, bx2, by2 = row_box(row)
        cx, cy = (bx1 + bx2) / 2, (by1 + by2) / 2
        assert x1 - BOX_SLACK <= cx <= x2 + BOX_SLACK and y1 - BOX_SLACK <= cy <= y2 + BOX_SLACK, \
            (item.kind, needle, row)


def test_short_replies_at_the_bottom_are_read(scene_ocr):
    scene = render_library_scene("short_replies")
    texts = {normalise(row[1]) for row in scene_ocr.rows(scene)}
    assert {normalise(t) for t in ("好", "嗯", "OK")} <= texts
