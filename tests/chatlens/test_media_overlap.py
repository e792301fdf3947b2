"""One item per thumbnail: overlapping pictures and videos consolidated by rank."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


def media(name, rect, kind="image"):
    return item(name, rect, kind=kind, class_name="Vodizu::ChatBubbleReferItemView")


@pytest.mark.parametrize("it, rank", [
    (media("视频 0:15 ", (0, 0, 10, 20), "video"), (4, 200)), (media("视频 ", (0, 0, 10, 20), "video"), (3, 200)),
    (media("图片", (0, 0, 10, 20)), (1, 200)), (media("x", (0, 0, 10, 20), "media"), (0, 200)),
    (media("图片", (10, 0, 0, 20)), (1, 0)),
])
def test_rank(it, rank):
    assert cl._media_item_rank(it) == rank


@pytest.mark.parametrize("b, overlap", [
    (media("b", (0, 0, 100, 100)), True),
    (media("b", (70, 0, 170, 100)), True),     # IoU 0.18
    (media("b", (96, 0, 196, 100)), False),    # side by side: 4 % of the columns, IoU 0.02
    (media("b", (0, 90, 100, 190)), False),    # stacked: centres 90 px apart
    (media("b", (30, 40, 70, 90)), True),      # inside, IoU 0.2
])
def test_overlap(b, overlap):
    assert cl._media_items_overlap(media("a", (0, 0, 100, 100)), b) is overlap


def test_video_with_a_duration_wins_whatever_the_sizes():
    out = cl._consolidate_overlapping_media([media("图片", (0, 0, 300, 300)),
                                             media("视频 0:15 ", (10, 10, 200, 200), "video")])
    assert [it.name for it in out] == ["视频 0:15 "]


def test_named_video_beats_unnamed_video():
    out = cl._consolidate_overlapping_media([media("视频 ", (0, 0, 100, 100), "video"),
                                             media("视频 0:15 ", (0, 0, 100, 100), "video")])
    assert [it.name for it in out] == ["视频 0:15 "]


def test_larger_picture_wins_and_the_earlier_on_a_tie():
    assert [it.name for it in cl._consolidate_overlapping_media(
        [media("a", (0, 0, 100, 100)), media("b", (0, 0, 120, 120))])] == ["b"]
    assert [it.name for it in cl._consolidate_overlapping_media(
        [media("a", (0, 0, 100, 100)), media("b", (0, 0, 100, 100))])] == ["a"]


def test_other_kinds_are_never_dropped():
    items = [media("图片", (0, 0, 100, 100)), item("x ", (0, 0, 100, 100)), media("m", (0, 0, 100, 100), "media"),
             item("v", (0, 0, 100, 100), kind="voice")]
    assert cl._consolidate_overlapping_media(items) == items


def test_dropped_item_takes_nothing_else_with_it():
    # The small picture loses to the video; the picture to its right overlaps only it and must stay.
    video = media("视频 0:15 ", (-60, 0, 40, 100), "video")
    loser = media("a", (0, 0, 100, 100))
    neighbour = media("b", (80, 0, 180, 100))
    assert cl._media_items_overlap(loser, neighbour) and not cl._media_items_overlap(video, neighbour)
    assert [it.name for it in cl._consolidate_overlapping_media([loser, video, neighbour])] == ["视频 0:15 ", "b"]


def test_separate_thumbnails_all_stay():
    out = cl._consolidate_overlapping_media([media("a", (0, 0, 100, 100)), media("b", (200, 0, 300, 100)),
                                             media("v", (0, 200, 100, 300), "video")])
    assert [it.name for it in out] == ["a", "b", "v"]
