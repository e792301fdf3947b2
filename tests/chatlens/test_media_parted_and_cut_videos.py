"""Videos that a block finder closed into one block with what stands right
by them (the second thumbnail of a run, the bubble over and under one at a
tight gap) come out one by one, each with its duration; a thumbnail that
the view's bottom edge cuts, its play mark whole in the part that shows
beside an avatar tile, is a video."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Video, render
from scenes.model import Spacing
from scenes.scoring import perfect_rows


def _analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def _small(duration, seed, content):
    return Video("left", duration, w=114, h=64, seed=seed, content=content, mark="ring", mark_radius=4)


CLOSE = [
    pytest.param(lambda c: (Text("left", "看这个"), _small("0:27", 3, c), _small("1:05", 4, c)), 6, "grey",
                 ["视频 0:27", "视频 1:05"], id="a-run-of-two-grey"),
    pytest.param(lambda c: (Text("left", "看这个"), _small("0:27", 3, c), Text("left", "怎么样")), 2, "night",
                 ["视频 0:27"], id="between-two-bubbles-night"),
    pytest.param(lambda c: (Text("left", "看这个"), _small("0:27", 3, c), _small("1:05", 4, c)), 6, "night",
                 ["视频 0:27", "视频 1:05"], id="a-run-of-two-night"),
]


@pytest.mark.parametrize("entries, gap, content, names", CLOSE)
def test_videos_closed_into_one_block_come_out_one_by_one(entries, gap, content, names):
    shown, items = _analysed(ChatScene(width=640, avatars=True, entries=entries(content),
                                       spacing=Spacing(entry_gap=gap + 4, run_gap=gap)))
    videos = [it for it in items if it.kind == "video"]
    assert [" ".join(it.name.split()) for it in videos] == names
    assert not [it for it in items if it.kind != "video" and any(n.split()[1] in it.name for n in names)]
    for it, truth in zip(videos, shown.of_kind("video")):
        assert abs(it.rect[1] - truth.rect[1]) <= 3 and abs(it.rect[3] - truth.rect[3]) <= 3


def test_a_thumbnail_cut_by_the_views_bottom_its_mark_whole_is_a_video():
    """The view shows the frame down to a little under its play mark: the
    whole frame's centre stands well inside the part that shows."""
    entries = (Text("left", "看这个", sender="林晓"),
               Video("left", "0:33", w=151, h=113, seed=5, content="night", mark="ring", mark_radius=6,
                     sender="林晓"))
    whole = render(ChatScene(width=640, avatars=True, entries=entries))
    frame = whole.of_kind("video")[0].local_rect(whole.origin)
    cut_at = frame[1] + (frame[3] - frame[1]) * 7 // 10
    shown, items = _analysed(ChatScene(width=640, avatars=True, entries=entries, height=cut_at, scroll=0))
    assert [it.kind for it in items if it.kind in ("video", "image")] == ["video"]
