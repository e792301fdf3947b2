"""A play mark whose disk the circle search cannot find, its rim as faint
as the frame round it: a white disk on a light page or screen, a dark disk
on a dark frame.  The triangle alone at the thumbnail's middle tells it."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Video, render

# (frame, mark, mark radius in px at 100 % or None, scale, width, height, seed)
FAINT_DISKS = [
    ("document", "white_disc", 12, 2.0, 120, 90, 8579),
    ("document", "white_disc", 16, 1.25, 160, 90, 8199),
    ("screenshot", "white_disc", None, 1.25, 90, 160, 1902),
    ("screenshot", "dark_disc", 16, 1.25, 120, 90, 799),
    ("document", "dark_disc", None, 1.25, 72, 128, 2634),
]


@pytest.mark.parametrize("content, mark, radius, scale, w, h, seed", FAINT_DISKS)
def test_a_lone_triangle_at_the_middle_is_a_play_mark(content, mark, radius, scale, w, h, seed):
    video = Video("left", duration="0:15", w=w, h=h, seed=seed, content=content, mark=mark, mark_radius=radius)
    shown = render(ChatScene(width=600, scale=scale, entries=(video,)))
    (truth,) = shown.of_kind("video")
    assert cl._rect_has_video_play_icon(shown.bgr(), shown.local_rect(truth))


@pytest.mark.parametrize("content, seed", [("document", 8579), ("screenshot", 1902), ("photo", 799)])
def test_the_same_frames_without_a_mark_are_no_videos(content, seed):
    shown = render(ChatScene(width=600, scale=1.25, entries=(Picture("left", 160, 120, seed=seed, content=content),)))
    (truth,) = shown.of_kind("image")
    assert not cl._rect_has_video_play_icon(shown.bgr(), shown.local_rect(truth))
