"""The scorer's counts of the look of the videos the analyser got wrong and
of the extra items over a video: totals a set shows, no scene named."""
from __future__ import annotations

from scenes import ChatScene, Text, Video, render
from scenes.miss_video import video_fates
from scenes.scoring import Scored, perfect_rows, scored_truth


def _shown():
    return render(ChatScene(width=640, entries=(
        Text("left", "看这个"), Video("left", duration="1:45", w=200, h=150, seed=5), Text("left", "好"))))


def _view(shown):
    x, y = shown.origin
    return (x, y, x + shown.image.width, y + shown.image.height)


def _fates(shown, predicted):
    truth = scored_truth(shown.truth)
    return video_fates(shown.image, shown.origin, perfect_rows(shown), predicted, truth, _view(shown))


def test_a_video_read_as_a_picture_with_its_badge_as_a_time_is_counted_by_its_look():
    shown = _shown()
    video = next(t for t in shown.truth if t.kind == "video")
    x1, y1, x2, y2 = video.rect
    badge = (x2 - 50, y2 - 24, x2 - 6, y2 - 6)
    predicted = [Scored("image", "left", "", "图片", video.rect), Scored("time", "", "", "1:45", badge)]
    fates = _fates(shown, predicted)
    assert fates == {
        "video look: read as image; mid landscape, dark frame, mark seen, duration inside": 1,
        "video look: extra image over a video, inside its frame, in its middle third, 8 lines high, "
        "reading other text, the video itself not found": 1,
        "video look: extra time over a video, inside its frame, in its bottom third, 1 line high, reading m:ss, "
        "the video read as image": 1,
    }


def test_a_video_read_right_counts_nothing_and_a_wrong_name_says_what_it_lacks():
    shown = _shown()
    video = next(t for t in shown.truth if t.kind == "video")
    assert not _fates(shown, [Scored("video", "left", "", video.text, video.rect)])
    fates = _fates(shown, [Scored("video", "left", "", "视频", video.rect)])
    assert len(fates) == 1 and next(iter(fates)).startswith("video look: wrong text, its name lacks the duration; ")


def test_a_video_no_video_item_pairs_with_is_counted_by_its_frames_facets():
    from scenes.miss_video import unfound_video_facets
    shown = _shown()
    video = next(t for t in shown.truth if t.kind == "video")
    truth = scored_truth(shown.truth)
    predicted = [Scored("image", "left", "", "图片", video.rect)]
    facets = unfound_video_facets(shown.image, shown.origin, perfect_rows(shown), predicted, truth, _view(shown))
    assert facets["video not found · badge read in the bottom right corner"] == 1
    assert facets["video not found · whole in the view"] == 1
    assert facets["video not found · on the left side"] == 1
    assert facets["video not found · block finder: a block fitting its frame"] == 1
    assert sum(1 for f in facets if f.startswith("video not found · contrast with the background")) == 1
    found = [Scored("video", "left", "", "视频 1:45", video.rect)]
    assert not unfound_video_facets(shown.image, shown.origin, perfect_rows(shown), found, truth, _view(shown))


def test_a_frame_the_block_finder_closed_with_the_bubbles_by_it_says_so():
    from scenes.miss_video import unfound_video_facets
    from scenes.model import Spacing
    shown = render(ChatScene(width=640, avatars=True, spacing=Spacing(entry_gap=6, run_gap=2), entries=(
        Text("left", "看这个"), Video("left", "0:27", w=114, h=64, seed=3, content="night", mark_radius=4),
        Text("left", "怎么样"))))
    truth = scored_truth(shown.truth)
    facets = unfound_video_facets(shown.image, shown.origin, perfect_rows(shown), [], truth, _view(shown))
    assert facets["video not found · block finder: a block over it reaching past it above and below"] == 1
