"""The generator's wide draw and the looks it adds to a scene: scales up to
250 % on windows sized for them, palettes, the short gap within a speaker's
run, JPEG copies, small avatars, nicknames of every shape, flat pictures,
stickers, small videos and quotes of several sentences."""
from __future__ import annotations

import dataclasses

import numpy as np
import pytest

from scene_pixels import assert_truth_on_drawn_ink, crop, local
from scenes import ChatScene, Picture, Quote, SessionListScene, Text, Video, render
from scenes import generator, media, style
from scenes.bubbles import quoted_text_lines
from scenes.chat import scene_look
from scenes.lettered_pictures import LETTERED_PICTURES
from scenes.model import PICTURE_CONTENTS, VIDEO_BADGES, VIDEO_CONTENTS, VIDEO_MARKS, Spacing
from scenes.random_looks import (BACKGROUND_GREYS, WIDE_SCALES, WIDE_WINDOW_HEIGHTS, WIDE_WINDOW_WIDTHS,
                                 is_green)
from scenes.style import BubbleStyle, Palette
from scenes.vocabulary import NICKNAME_LENGTHS, nickname_of

SETS = ("gen-tune", "gen-study", "gen-check")


@pytest.fixture(scope="module")
def wide():
    """Every scene of the three sets as the wide draw makes it (not rendered)."""
    return {seed: generator.generate_scene(seed) for name in SETS for seed in generator.set_seeds(name)}


def _chats(scenes):
    return [s for s in scenes.values() if isinstance(s, ChatScene)]


def _entries(scenes, kind):
    return [(s, e) for s in _chats(scenes) for e in s.entries if isinstance(e, kind)]


def _senders(scenes):
    return {e.sender for s in _chats(scenes) for e in s.entries if getattr(e, "sender", None)}


def _within(value, low, high, scale):
    return round(scale * low) <= value <= round(scale * high)


# Each row: what the wide sets show, as a check over all their drawn scenes.
FACETS = {
    "every scale up to 250 %": lambda sc: {s.scale for s in sc.values()} == set(WIDE_SCALES),
    "windows of s times the 100 % size": lambda sc: all(
        _within(s.width, *WIDE_WINDOW_WIDTHS, s.scale) and _within(s.height, *WIDE_WINDOW_HEIGHTS, s.scale)
        for s in _chats(sc)) and max(s.width for s in _chats(sc)) > 2000,
    "a share of JPEG copies at 75-95": lambda sc: 0.15 <= sum(s.jpeg_quality is not None for s in sc.values())
        / len(sc) <= 0.35 and {s.jpeg_quality for s in sc.values()} - {None} <= set(range(75, 96))
        and any(s.jpeg_quality for s in sc.values() if isinstance(s, SessionListScene)),
    "green and blue own bubbles": lambda sc: {is_green(s.palette.own_fill(s.theme)) for s in _chats(sc)}
        == {True, False},
    "white and near-white received bubbles": lambda sc: {s.palette.received.fill[0] == 255
                                                         for s in _chats(sc)} == {True, False}
        and all(248 <= min(s.palette.received.fill) for s in _chats(sc)),
    "grey backgrounds of several tones": lambda sc: all(
        BACKGROUND_GREYS[0] <= min(s.palette.background) <= max(s.palette.background) <= BACKGROUND_GREYS[1]
        for s in _chats(sc)) and len({s.palette.background for s in _chats(sc)}) > 10,
    "nickname greys 120-200": lambda sc: {s.palette.nickname_text[0] for s in _chats(sc)} <= set(range(120, 201))
        and len({s.palette.nickname_text for s in _chats(sc)}) > 20,
    "a shorter gap within a speaker's run": lambda sc: all(
        7 <= s.spacing.run_gap <= 14 <= s.spacing.entry_gap <= 24 for s in _chats(sc)),
    "bubbles of other line pitches, paddings, corners and tails": lambda sc: {
        s.shape.BODY_LINE_HEIGHT for s in _chats(sc)} >= {None, 18, 25}
        and {s.shape.BUBBLE_PAD_Y for s in _chats(sc)} >= {None, 6, 12}
        and {s.shape.BUBBLE_RADIUS for s in _chats(sc)} >= {None, 3, 8},
    "avatars of 16-48 px, letters and pictures": lambda sc: {
        s.avatar_look.size for s in _chats(sc) if s.avatars} >= {16, 48}
        and {s.avatar_look.picture for s in _chats(sc) if s.avatars} == {True, False}
        and all(4 <= s.avatar_look.gap <= 12 for s in _chats(sc)),
    "documents, app screenshots, stickers and photos": lambda sc: {
        e.content for _s, e in _entries(sc, Picture)} >= {"photo", "document", "screenshot", "sticker"},
    "pages of text, tables, chat screens and captioned photos, besides the others": lambda sc: {
        e.content for _s, e in _entries(sc, Picture)} == set(PICTURE_CONTENTS),
    "very wide, very tall, low and framed pictures, and pictures in a row": lambda sc: any(
        e.w >= 2.4 * e.h for _s, e in _entries(sc, Picture)) and any(e.h >= 2.4 * e.w for _s, e in _entries(sc, Picture))
        and any(e.h < 56 and e.content != "sticker" for _s, e in _entries(sc, Picture))
        and any(e.border for _s, e in _entries(sc, Picture))
        and any(isinstance(a, Picture) and isinstance(b, Picture)
                for s in _chats(sc) for a, b in zip(s.entries, s.entries[1:])),
    "small and landscape videos": lambda sc: min(e.h for _s, e in _entries(sc, Video)) <= 66
        and sum(e.w > e.h for _s, e in _entries(sc, Video)) > len(_entries(sc, Video)) / 2,
    "light, bordered, shadow-badged, left-badged, sized, very low and stacked videos": lambda sc: (
        {e.content for _s, e in _entries(sc, Video)} == set(VIDEO_CONTENTS)
        and {e.badge for _s, e in _entries(sc, Video)} == set(VIDEO_BADGES)
        and {e.badge_corner for _s, e in _entries(sc, Video)} == {"left", "right"}
        and any(e.border for _s, e in _entries(sc, Video))
        and any(e.badge_font for _s, e in _entries(sc, Video))
        and any(max(e.w, e.h) >= 2 * min(e.w, e.h) for _s, e in _entries(sc, Video))
        and any(isinstance(a, Video) and isinstance(b, Video) for s in _chats(sc)
                for a, b in zip(s.entries, s.entries[1:]))),
    "play marks of every style, small marks, durations with and without hours": lambda sc: (
        {e.mark for _s, e in _entries(sc, Video)} == set(VIDEO_MARKS)
        and any(e.mark_radius for _s, e in _entries(sc, Video))
        and any(e.duration.count(":") == 2 for _s, e in _entries(sc, Video))
        and any(len(e.duration) == 5 and e.duration.startswith("0") for _s, e in _entries(sc, Video))),
    "quotes of 2 to 4 quoted lines": lambda sc: {
        len(quoted_text_lines(e.quoted_text, s.width, scene_look(s))) for s, e in _entries(sc, Quote)
        if not e.quoted_picture} >= {1, 2, 3, 4},
    "glued, spaced and suffix-less nickname rows": lambda sc: (
        any("@" in r and " @ " not in r for r in _senders(sc)) and any(" @ " in r for r in _senders(sc))
        and any("@" not in r for r in _senders(sc))),
    "nicknames of 2 to 24 characters, Latin and mixed": lambda sc: all(
        NICKNAME_LENGTHS[0] <= len(nickname_of(r)) <= NICKNAME_LENGTHS[1] for r in _senders(sc))
        and "Daniel.Chen" in {nickname_of(r) for r in _senders(sc)}
        and any(not n.isascii() and any(c.isascii() and c.isalpha() for c in n)
                for n in map(nickname_of, _senders(sc)))
        and max(len(nickname_of(r)) for r in _senders(sc)) >= 16,
}


@pytest.mark.parametrize("facet", FACETS)
def test_the_wide_sets_show(wide, facet):
    assert FACETS[facet](wide)


def test_the_sets_draw_the_wide_profile_and_others_are_refused(wide):
    seed = min(wide)
    assert generator.generate_scene(seed) == generator.generate_scene(seed, profile="wide") == wide[seed]
    assert generator.generate_scene(seed, profile="classic") != wide[seed]
    with pytest.raises(ValueError, match="profile"):
        generator.generate_scene(seed, profile="nope")


def _first(wide, test):
    return next(seed for seed, scene in sorted(wide.items()) if test(scene))


def _has(kind, test=lambda e: True):
    return lambda s: isinstance(s, ChatScene) and any(isinstance(e, kind) and test(e) for e in s.entries)


# One tuning seed of each new look (found, not pinned: the draw may grow).
NEW_LOOKS = {
    "250 %": lambda s: s.scale == 2.5,
    "200 %": lambda s: s.scale == 2.0,
    "JPEG chat": lambda s: isinstance(s, ChatScene) and s.jpeg_quality is not None,
    "JPEG session list": lambda s: isinstance(s, SessionListScene) and s.jpeg_quality is not None,
    "blue own bubbles": lambda s: isinstance(s, ChatScene) and not is_green(s.palette.own_fill(s.theme)),
    "sticker": _has(Picture, lambda e: e.content == "sticker"),
    "document": _has(Picture, lambda e: e.content == "document"),
    "app screenshot": _has(Picture, lambda e: e.content == "screenshot"),
    "picture holding text": _has(Picture, lambda e: e.content in LETTERED_PICTURES),
    "small video": _has(Video, lambda e: e.h < 80),
}


@pytest.mark.parametrize("look", NEW_LOOKS)
def test_truth_of_a_wide_scene_lies_inside_the_image_on_drawn_ink(wide, look):
    scene = wide[_first(wide, NEW_LOOKS[look])]
    lossless = render(dataclasses.replace(scene, jpeg_quality=None))
    background = scene.palette.background if isinstance(scene, ChatScene) else style.SESSION_BG
    assert_truth_on_drawn_ink(lossless, background)
    if scene.jpeg_quality is not None:     # the JPEG copy: the same truth on nearly the same pixels
        shown = render(scene)
        assert (shown.truth, shown.text_boxes) == (lossless.truth, lossless.text_boxes)
        assert shown.digest() != lossless.digest()
        assert np.abs(shown.rgb().astype(int) - lossless.rgb()).mean() < 3


def test_a_wide_seed_renders_the_same_scene_every_time(wide):
    seed = _first(wide, lambda s: s.scale >= 2.0 and s.jpeg_quality is not None)
    first, again = render(wide[seed]), render(generator.generate_scene(seed))
    assert first.digest() == again.digest()
    assert (first.truth, first.text_boxes) == (again.truth, again.text_boxes)


# --- the looks themselves ---------------------------------------------------------
def test_a_palette_colours_the_view_and_its_bubbles():
    received = BubbleStyle((250, 250, 250), (30, 30, 30), (240, 240, 240), (200, 200, 200))
    own = BubbleStyle((198, 222, 252), (30, 30, 30), (230, 240, 250), (200, 200, 200))
    palette = Palette(background=(232, 232, 233), received=received, own=own)
    shown = render(ChatScene((Text("left", "你好"), Text("right", "收到")), palette=palette))
    rgb = shown.rgb()
    assert tuple(rgb[2, 2]) == (232, 232, 233)
    for item, fill in zip(shown.of_kind("message"), (received.fill, own.fill)):
        x1, y1, _x2, _y2 = local(shown, item)
        assert tuple(rgb[y1 + 3, x1 + 3]) == fill


@pytest.mark.parametrize("field, value, error", [
    ("palette", (255, 255, 255), TypeError),
    ("spacing", 8, TypeError),
    ("jpeg_quality", 0, ValueError),
    ("jpeg_quality", 101, ValueError),
    ("jpeg_quality", 80.0, TypeError),
])
def test_a_chat_scene_refuses_a_bad_look_by_name(field, value, error):
    with pytest.raises(error, match=field):
        ChatScene((Text("left", "x"),), **{field: value})


@pytest.mark.parametrize("make, match", [
    (lambda: Palette(background=(256, 0, 0)), "palette.background"),
    (lambda: Palette(nickname_text=(1, 2)), "palette.nickname_text"),
    (lambda: Spacing(entry_gap=20, run_gap=0, jitter=1), "run_gap"),
    (lambda: Spacing(nickname_gap=-1), "nickname_gap"),
    (lambda: Picture("left", 80, 80, content="drawing"), "content"),
    (lambda: Picture("left", 80, 80, content="sticker", caption="¥59"), "caption"),
    (lambda: Picture("left", 80, 80, content="sticker", border=True), "frame"),
    (lambda: SessionListScene((), jpeg_quality=0), "jpeg_quality"),
    (lambda: Video("left", content="drawing"), "content"),
    (lambda: Video("left", badge="ribbon"), "badge"),
    (lambda: Video("left", badge_corner="top"), "badge_corner"),
])
def test_a_bad_palette_spacing_or_picture_is_refused_by_name(make, match):
    with pytest.raises((TypeError, ValueError), match=match):
        make()


def test_messages_of_one_speaker_in_a_row_stand_closer():
    entries = (Text("left", "第一条"), Text("left", "第二条"), Text("right", "好"), Text("right", "收到"))
    shown = render(ChatScene(entries, spacing=Spacing(entry_gap=22, run_gap=8), scale=1.5))
    rects = [t.rect for t in shown.of_kind("message")]
    gaps = [lower[1] - upper[3] for upper, lower in zip(rects, rects[1:])]
    assert gaps == [12, 33, 12]


@pytest.mark.parametrize("gap, scale", [(4, 1.0), (0, 1.0), (1, 2.0)])
def test_the_nickname_gap_stands_between_a_nickname_row_and_its_message(gap, scale):
    # Two nickname rows (one above the text, one above the picture): the
    # picture moves up by the two gaps' difference, the first row stays.
    entries = (Text("left", "第一条", sender="李雷"), Picture("left", 90, 80, seed=3, sender="王芳"))
    tight, usual = (render(ChatScene(entries, spacing=Spacing(nickname_gap=g), scale=scale)) for g in (gap, 4))
    shift = 2 * (round(4 * scale) - round(gap * scale))
    assert tight.of_kind("image")[0].rect[1] == usual.of_kind("image")[0].rect[1] - shift
    assert tight.of_kind("sender")[0].rect == usual.of_kind("sender")[0].rect


def test_a_jpeg_copy_keeps_the_truth_on_nearly_the_same_pixels():
    scene = ChatScene((Text("left", "压缩以后"), Picture("right", 120, 90, seed=3)), scale=2.0)
    lossless, copy = render(scene), render(dataclasses.replace(scene, jpeg_quality=80))
    assert (copy.truth, copy.text_boxes) == (lossless.truth, lossless.text_boxes)
    difference = np.abs(copy.rgb().astype(int) - lossless.rgb())
    assert difference.max() > 8 and difference.mean() < 3


@pytest.mark.parametrize("content, most_colours", [("document", 12), ("screenshot", 24)])
def test_documents_and_app_screenshots_are_flat_exact_colours(content, most_colours):
    shown = render(ChatScene((Picture("left", 150, 210, seed=4, content=content),)))
    (item,) = shown.of_kind("image")
    x1, y1, x2, y2 = local(shown, item)
    inner = crop(shown, (x1 + 4, y1 + 4, x2 - 4, y2 - 4)).reshape(-1, 3)
    assert len(np.unique(inner, axis=0)) <= most_colours
    photo = render(ChatScene((Picture("left", 150, 210, seed=4),)))
    assert len(np.unique(crop(photo, local(photo, photo.of_kind("image")[0])).reshape(-1, 3), axis=0)) > 1000


@pytest.mark.parametrize("content", sorted(LETTERED_PICTURES))
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_the_lines_a_picture_holds_are_read_inside_it_and_belong_to_no_message(content, scale):
    shown = render(ChatScene((Text("left", "看这个"), Picture("left", 150, 200, seed=5, content=content),
                              Text("right", "收到")), scale=scale))
    (item,) = shown.of_kind("image")
    assert item.text == "图片"
    x1, y1, x2, y2 = local(shown, item)     # text boxes are in the image's pixels
    inside = [b for b in shown.text_boxes if x1 <= b.rect[0] and b.rect[2] <= x2 and y1 <= b.rect[1] and b.rect[3] <= y2]
    assert inside and all(b.text not in {m.text for m in shown.of_kind("message")} for b in inside)
    assert {b.text for b in shown.text_boxes} - {b.text for b in inside} == {"看这个", "收到"}
    rgb = shown.rgb()
    for b in inside:     # each line is drawn: ink of another colour than the line's corner
        bx1, by1, bx2, by2 = b.rect
        patch = rgb[by1:by2, bx1:bx2].reshape(-1, 3).astype(int)
        assert np.abs(patch - patch[0]).sum(axis=1).max() > 100


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_framed_picture_shows_its_thin_grey_frame_inside_its_rect(scale):
    shown = render(ChatScene((Picture("left", 150, 210, seed=4, content="document", border=True),), scale=scale))
    (item,) = shown.of_kind("image")
    x1, y1, x2, y2 = local(shown, item)
    middle = (y1 + y2) // 2
    edge = crop(shown, (x1, middle, x1 + 1, middle + 1)).reshape(3)
    assert tuple(edge) == media.PICTURE_BORDER
    assert tuple(crop(shown, (x1 - 2, middle, x1 - 1, middle + 1)).reshape(3)) != media.PICTURE_BORDER


@pytest.mark.parametrize("scale", [1.0, 2.5])
def test_a_sticker_stands_on_the_chat_background(scale):
    palette = Palette(background=(240, 240, 241))
    shown = render(ChatScene((Picture("left", 90, 90, seed=2, content="sticker"),), palette=palette, scale=scale))
    (item,) = shown.of_kind("image")
    x1, y1, x2, y2 = local(shown, item)
    rgb = shown.rgb()
    assert tuple(rgb[y1, x1]) == tuple(rgb[y2 - 1, x2 - 1]) == (240, 240, 241)
    assert (crop(shown, (x1, y1, x2, y2)) != (240, 240, 241)).any(axis=2).mean() > 0.4


@pytest.mark.parametrize("scale", [1.0, 1.75, 2.5])
def test_a_low_video_thumbnail_fits_its_play_mark_and_badge(scale):
    shown = render(ChatScene((Video("left", "12:05", 114, 64, seed=9),), scale=scale, width=round(600 * scale)))
    (item,) = shown.of_kind("video")
    x1, y1, x2, y2 = local(shown, item)
    (badge,) = [b for b in shown.text_boxes if b.text == "12:05"]
    bx1, by1, bx2, by2 = badge.rect
    inset = round(2 * scale)
    assert x1 + (x2 - x1) // 2 < bx1 and bx2 <= x2 - inset and by2 <= y2 - inset
    assert (by1 - y1) > (y2 - y1) / 2 + 0.15 * (y2 - y1)     # under the play mark's lower edge
