"""The second videos draw: the videos draw's chats with videos in the looks
that its videos still lack.

- small landscape thumbnails, now and then cut by the view's top or bottom
  edge, so that their play mark is cut off or just shows and their badge
  may be gone;
- title cards: a line of big white print across the frame's middle, over
  or under the play mark;
- frames hard to tell from their play mark: a mid or dark grey with little
  texture;
- a video between two messages of the same member (no nickname row over
  the video nor under it);
- in the third draw ("videos3"), the second draw's scenes with the third
  look, drawn apart from the second: small landscape thumbnails
  64-120 px tall at 100 % of a dark scene of little texture (a night, a
  dark room) with a small play mark, a title card with a few lines of
  small print under its mark, and two videos of one member in a run.

Every choice has its own draw (`_own_draw`), taken from where the scene's
draw stands without moving it, so the videos draw's scenes of a seed keep
their content; this draw only adds to them.
"""
from __future__ import annotations

import dataclasses
import random
from dataclasses import replace

from . import vocabulary as vocab
from .chat import page_height
from .look import Look
from .model import ChatScene, Entry, Text, Video
from .random_chats import VIDEO_CHATS, _own_draw, _Speaker, _videos_message

SMALL_VIDEO_SHARE = 0.5               # of the videos: a small landscape thumbnail
SMALL_VIDEO_WIDTHS = (96, 150)        # px at 100 %
SMALL_VIDEO_ASPECTS = (16 / 9, 4 / 3)
SMALL_VIDEO_MIN_H = 54                # px at 100 %
TITLE_SHARE = 0.3                     # of the videos: a title card
GREY_SHARE = 0.3                      # of the videos: a mid or dark grey frame
BETWEEN_SHARE = 0.3                   # of the received videos in a group: between two of its member's messages
CUT_SHARE = 0.6                       # of the scrolled chats holding a video: one cut by the view's edge
CUT_SHOWN = (0.08, 0.75)              # the share of the cut video's height that shows
NIGHT_SHARE = 0.35                    # of the videos: a small dark landscape thumbnail
NIGHT_HEIGHTS = (64, 120)             # px at 100 %
NIGHT_MARKS = ("ring", "dense_disc")
NIGHT_MARK_SHARES = (0.035, 0.065)    # the small mark's radius over the frame's height
NIGHT_MIN_MARK = 3                    # px at 100 %
PRINT_SHARE = 0.3                     # of the videos: a title card with lines of print
PRINT_HEIGHTS = (130, 200)            # px at 100 %: the card's frame
PRINT_LINES = (2, 3)
RUN_SHARE = 0.25                      # of the videos: a second one of its member right after it
PRINTS = ("第一章 基础操作", "主讲：王老师", "2024年3月15日", "报名请扫码", "Lesson 3", "全程高能",
          "下集预告", "感谢观看", "完整版见评论区", "Part 2", "会议纪要", "周五晚8点")
VIDEO_TITLES = ("旅行日记", "第3集", "开箱视频", "周末Vlog", "年会精彩回顾", "教程：三分钟上手", "宝宝第一次走路",
                "新品发布", "Day 12", "海边日落", "操作演示", "产品介绍")


def _small_landscape(video: Video, rng: random.Random) -> Video:
    w = rng.randint(*SMALL_VIDEO_WIDTHS)
    h = max(SMALL_VIDEO_MIN_H, round(w / rng.choice(SMALL_VIDEO_ASPECTS)))
    return replace(video, w=w, h=h, mark_radius=None if video.mark_radius is None else min(video.mark_radius, h // 3))


def _second_look(video: Video, rng: random.Random) -> Video:
    """The video small and landscape, a title card or a grey frame, each now and then."""
    if rng.random() < SMALL_VIDEO_SHARE:
        video = _small_landscape(video, rng)
    if rng.random() < TITLE_SHARE:
        video = replace(video, title=rng.choice(VIDEO_TITLES))
    if rng.random() < GREY_SHARE:
        video = replace(video, content="grey")
    return video


def _third_look(video: Video, rng: random.Random) -> Video:
    """The video now and then small, landscape and dark with a small mark,
    or a title card with lines of print under its mark."""
    if rng.random() < NIGHT_SHARE:
        h = rng.randint(*NIGHT_HEIGHTS)
        radius = max(NIGHT_MIN_MARK, round(h * rng.uniform(*NIGHT_MARK_SHARES)))
        return replace(video, w=round(h * rng.choice(SMALL_VIDEO_ASPECTS)), h=h, content="night",
                       mark=rng.choice(NIGHT_MARKS), mark_radius=radius, title=None)
    if rng.random() < PRINT_SHARE:
        h = rng.randint(*PRINT_HEIGHTS)
        lines = tuple(rng.sample(PRINTS, rng.randint(*PRINT_LINES)))
        content = "photo" if video.content == "night" else video.content
        return replace(video, w=max(video.w, round(h * rng.choice(SMALL_VIDEO_ASPECTS))), h=h, title=None,
                       print_lines=lines, mark_radius=None, content=content)
    return video


def _videos2_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The videos draw's message; its videos in the looks above, now and
    then between two messages of their member."""
    entries = _videos_message(rng, kind, speaker, width, m)
    if kind != "video":
        return entries
    own = _own_draw(rng, "second-video")
    entries = [_second_look(e, own) if isinstance(e, Video) else e for e in entries]
    first = entries[0]
    if isinstance(first, Video) and first.sender is not None and own.random() < BETWEEN_SHARE:
        before, after = (Text(first.side, vocab.sentence(own), sender=first.sender) for _ in range(2))
        videos = [e for e in entries if isinstance(e, Video)]
        rest = entries[len(videos):]
        entries = [before, *videos, after, *rest]
    return entries


def _videos3_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The second videos draw's message; its videos now and then in the
    third look, the first now and then followed by a second of its member."""
    entries = _videos2_message(rng, kind, speaker, width, m)
    if kind != "video":
        return entries
    third = _own_draw(rng, "third-video")
    entries = [_third_look(e, third) if isinstance(e, Video) else e for e in entries]
    first = next((i for i, e in enumerate(entries) if isinstance(e, Video)), None)
    if first is not None and third.random() < RUN_SHARE:
        again = replace(entries[first], seed=third.randrange(10_000), duration=vocab.video_duration(third))
        entries.insert(first + 1, _third_look(again, third))
    return entries


def _video_tops(scene: ChatScene) -> list[tuple[int, int]]:
    """(top, height) on the page of every video's thumbnail: the bottom of
    the page laid out up to the video, less the video's height."""
    m = Look(scene.scale, scene.font, scene.shape)
    out = []
    for i, entry in enumerate(scene.entries):
        if isinstance(entry, Video):
            upto = dataclasses.replace(scene, entries=scene.entries[:i + 1])
            h = m.px(entry.h)
            out.append((page_height(upto) - m.BOTTOM_PADDING - h, h))
    return out


def _cut_view(scene: ChatScene, rng: random.Random) -> ChatScene:
    """The scrolled chat seen so that one of its videos is cut by the view's
    top or bottom edge, a share of it showing."""
    if scene.scroll is None or scene.height is None:
        return scene
    own = _own_draw(rng, "cut-video")
    tops = _video_tops(scene)
    if not tops or own.random() >= CUT_SHARE:
        return scene
    top, h = own.choice(tops)
    shown = round(h * own.uniform(*CUT_SHOWN))
    # The view's top edge through the video, or its bottom edge, where the
    # page reaches far enough on that side.
    most = page_height(scene) - scene.height
    scrolls = [s for s in (top + h - shown, top + shown - scene.height) if 0 <= s <= most]
    if not scrolls:
        return scene
    return dataclasses.replace(scene, scroll=own.choice(scrolls))


VIDEO2_CHATS = replace(VIDEO_CHATS, message=_videos2_message, view=_cut_view)
VIDEO3_CHATS = replace(VIDEO2_CHATS, message=_videos3_message)
