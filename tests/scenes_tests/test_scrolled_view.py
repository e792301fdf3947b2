"""A chat view scrolled over its page: what the view's edges cut, and its truth."""
from __future__ import annotations

from dataclasses import replace

import numpy as np
import pytest

from scenes import ChatScene, Picture, Text, Time, Video, render
from scenes.viewport import MIN_VISIBLE_MEDIA

LONG = "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，还有华南区的退货明细也一起发我"
PAGE = ChatScene(key="page", width=640, entries=(Text("left", LONG), Time("15:20"), Picture("left", 180, 135, seed=5)))


def view(scroll, height, origin=(0, 0)):
    return render(replace(PAGE, height=height, scroll=scroll, origin=origin))


def test_the_view_is_the_page_window():
    page = render(PAGE)
    shown = view(30, 200)
    assert shown.image.size == (640, 200)
    assert np.array_equal(shown.rgb(), page.rgb()[30:230])


def test_a_whole_view_changes_nothing():
    page = render(PAGE)
    shown = view(0, page.height)
    assert shown.truth == page.truth and shown.text_boxes == page.text_boxes


def test_a_bubble_cut_at_the_top_keeps_its_whole_lines():
    page = render(PAGE)
    (first, second) = [b for b in page.text_boxes if b.rect[1] < 60]
    scroll = first.rect[3] + 1                       # the first line just gone
    shown = view(scroll, 300, origin=(100, 50))
    message = shown.truth[0]
    assert message.text == second.text and message.extras["lines"] == (second.text,)
    assert message.rect[1] == 50 and message.rect[3] == page.truth[0].rect[3] - scroll + 50
    assert first.text not in [b.text for b in shown.text_boxes]


def test_a_line_cut_in_half_is_not_read():
    page = render(PAGE)
    first = page.text_boxes[0]
    shown = view((first.rect[1] + first.rect[3]) // 2, 300)
    assert first.text not in [b.text for b in shown.text_boxes]
    assert first.text not in shown.truth[0].text


@pytest.mark.parametrize("visible, kept", [(MIN_VISIBLE_MEDIA, True), (MIN_VISIBLE_MEDIA - 1, False)])
def test_a_picture_cut_at_the_bottom_keeps_what_shows(visible, kept):
    page = render(PAGE)
    picture = page.truth[-1]
    shown = view(0, picture.rect[1] + visible)
    cut = [t for t in shown.truth if t.kind == "image"]
    assert cut == ([replace(picture, rect=(*picture.rect[:3], picture.rect[1] + visible))] if kept else [])


def test_a_time_cut_by_the_edge_is_no_item():
    page = render(PAGE)
    time = page.truth[1]
    shown = view(0, time.rect[3] - 2)
    assert [t.kind for t in shown.truth] == ["message"]


@pytest.mark.parametrize("scroll, height", [(-1, 300), (10, None)])
def test_a_scroll_needs_a_height_and_no_negative_offset(scroll, height):
    with pytest.raises(ValueError, match="scrolled view"):
        replace(PAGE, height=height, scroll=scroll)


@pytest.mark.parametrize("shown_share, name", [(1.0, "视频 0:15"), (0.7, "视频")])
def test_a_cut_video_is_named_after_its_badge_only_while_the_badge_shows(shown_share, name):
    page = ChatScene(key="page", width=640, entries=(Text("left", LONG), Video("left", duration="0:15", seed=5)))
    (video,) = render(page).of_kind("video")
    height = int(video.rect[1] + (video.rect[3] - video.rect[1]) * shown_share)
    shown = render(replace(page, height=height, scroll=0))
    assert [t.text for t in shown.truth if t.kind == "video"] == [name]
