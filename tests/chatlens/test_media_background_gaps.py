"""Pictures next to each other stay apart: two pictures one above the other,
or a picture and the bubble below it, are split at the background between
them, however close the texture map brings them."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Time, render


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(width=760, entries=(
        Time("15:12"),
        Picture("left", 180, 135, seed=21),
        Picture("left", 160, 200, seed=22),
        Picture("right", 200, 150, seed=23),
        Text("right", "这是我们这边的样品"),
    )))


def _overlaps(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def test_each_picture_is_its_own_block_and_no_text_bubble_joins_one(scene):
    rects = cl._detect_image_like_rects(scene.bgr())
    pictures = [scene.local_rect(t) for t in scene.of_kind("image")]
    bubble = scene.local_rect(scene.of_kind("message")[0])
    assert len(rects) == len(pictures)
    for rect in rects:
        assert sum(_overlaps(rect, p) for p in pictures) == 1, rect
        assert not _overlaps(rect, bubble), rect
