"""The seeded scene generator's classic draw, its looks (scale, font,
avatars, quoted pictures) and the honesty of its truth."""
from __future__ import annotations

import dataclasses

import pytest

from scene_pixels import assert_truth_on_drawn_ink
from scenes import ChatScene, Quote, SessionListScene, SessionRow, Text, render
from scenes import fonts, generator, style
from scenes.look import Look
from scenes.model import AvatarLook

# Seeds of the tuning set that, in the classic draw, show a session list, a
# group chat seen scrolled, a private chat and a chat at 175 % in Noto Sans CJK.
SESSION_SEED, SCROLLED_GROUP_SEED, PRIVATE_SEED, NOTO_175_SEED = 1015, 1000, 1001, 1005
SEEDS = (SESSION_SEED, SCROLLED_GROUP_SEED, PRIVATE_SEED, NOTO_175_SEED)
NOTO = fonts.NOTO_FAMILY
CLASSIC = "classic"


def classic_scene(seed):
    return generator.generate_scene(seed, profile=CLASSIC)


@pytest.fixture(scope="module")
def rendered():
    return {seed: render(classic_scene(seed)) for seed in SEEDS}


def test_the_chosen_seeds_show_what_they_stand_for():
    session, group, private, noto = (classic_scene(s) for s in SEEDS)
    assert isinstance(session, SessionListScene)
    assert isinstance(group, ChatScene) and group.scroll is not None
    assert any(getattr(e, "sender", None) for e in group.entries)
    assert isinstance(private, ChatScene) and not any(getattr(e, "sender", None) for e in private.entries)
    assert (noto.scale, noto.font) == (1.75, NOTO)


@pytest.mark.parametrize("seed", SEEDS)
def test_a_seed_gives_the_same_scene_every_time(rendered, seed):
    again = render(classic_scene(seed))
    assert again.digest() == rendered[seed].digest()
    assert again.truth == rendered[seed].truth and again.text_boxes == rendered[seed].text_boxes


def test_different_seeds_give_different_scenes(rendered):
    assert len({r.digest() for r in rendered.values()}) == len(SEEDS)


@pytest.mark.parametrize("seed", SEEDS)
def test_truth_lies_inside_the_image_on_drawn_ink(rendered, seed):
    scene = rendered[seed]
    assert_truth_on_drawn_ink(scene, style.SESSION_BG if scene.of_kind("session") else style.CHAT_BG)


def test_the_seed_sets_are_large_disjoint_and_mixed():
    tune, check = (set(generator.set_seeds(n)) for n in ("gen-tune", "gen-check"))
    assert len(tune) >= 100 and len(check) >= 100 and not tune & check
    for seeds in (tune, check):
        lists = sum(generator.is_session_list_seed(s) for s in seeds)
        assert 0.12 <= lists / len(seeds) <= 0.25


def test_an_unknown_set_is_refused_by_name():
    with pytest.raises(KeyError, match="gen-tune"):
        generator.set_seeds("nope")


@pytest.mark.parametrize("family, file_name", [
    (fonts.FONT_FAMILY, "wqy-microhei.ttc"),
    (NOTO, "NotoSansCJK-Regular.ttc"),
])
def test_a_scene_draws_in_the_font_it_names(family, file_name):
    assert fonts.font_path(family).name == file_name
    assert fonts.font(14, family).getname()[0] == family
    scene = ChatScene((Text("left", "字体不同"),), font=family)
    words = [b.text for b in render(scene).text_boxes]
    assert words == ["字体不同"]


def test_the_two_fonts_draw_different_pixels_and_others_are_refused():
    wqy, noto = (render(ChatScene((Text("left", "字体不同"),), font=f)) for f in (fonts.FONT_FAMILY, NOTO))
    assert wqy.digest() != noto.digest()
    with pytest.raises(ValueError, match="font must be one of"):
        ChatScene((Text("left", "x"),), font="Comic Sans")


def test_scale_draws_every_size_larger():
    plain = render(ChatScene((Text("left", "放大一点"),), width=600))
    big = render(ChatScene((Text("left", "放大一点"),), width=600, scale=1.5))
    (a,), (b,) = plain.of_kind("message"), big.of_kind("message")
    height = lambda r: r[3] - r[1]  # noqa: E731
    assert height(b.rect) == pytest.approx(1.5 * height(a.rect), abs=2)
    assert Look(1.5).BODY_FONT == 21 and Look().BODY_FONT == style.BODY_FONT
    assert Look(2.5).BODY_FONT == 35
    for outside in (0.9, 2.6):
        with pytest.raises(ValueError, match="scale"):
            ChatScene((Text("left", "x"),), scale=outside)


def test_a_quoted_picture_is_named_as_one_and_drawn_as_a_thumbnail():
    scene = render(ChatScene((Quote("left", "好看", "小马", "图片", quoted_picture=True, picture_seed=4),)))
    (item,) = scene.of_kind("message")
    assert item.text == "好看 引用 小马 的消息 : 图片"
    assert [b.text for b in scene.text_boxes] == ["小马:", "好看"]
    with pytest.raises(ValueError, match="图片"):
        Quote("left", "好看", "小马", "一张图", quoted_picture=True)


def test_avatars_sit_where_their_look_puts_them():
    look = AvatarLook(size=40, margin=10, gap=8, top=3, colours=((200, 40, 40),))
    scene = render(ChatScene((Text("left", "头像"),), avatars=True, avatar_look=look))
    rgb = scene.rgb()
    top = style.TOP_PADDING + 3
    assert tuple(rgb[top + 1, 11]) == (200, 40, 40)
    assert tuple(rgb[top - 2, 11]) == style.CHAT_BG
    (item,) = scene.of_kind("message")
    assert item.rect[0] == 10 + 40 + 8


def test_a_scrolled_view_that_cuts_the_nickname_row_keeps_no_sender():
    entries = (Text("left", "第一条消息", sender="小马（财务）"), Text("left", "第二条", sender="小马（财务）"))
    whole = render(ChatScene(entries, width=400, height=200, scroll=0))
    (row,) = whole.of_kind("sender")
    cut = render(ChatScene(entries, width=400, height=200, scroll=row.rect[1] + 3))
    assert not cut.of_kind("sender")
    assert [t.sender for t in cut.of_kind("message")] == ["", ""]
    assert [t.sender for t in whole.of_kind("message")] == ["小马（财务）"] * 2


def test_session_rows_with_a_letter_avatar_draw_the_letter():
    scene = classic_scene(SESSION_SEED)
    first = next(r for r in scene.rows if isinstance(r, SessionRow))
    row = dataclasses.replace(first, letter="客")
    rendered = render(dataclasses.replace(scene, rows=(row,), height=None))
    assert "客" in [b.text for b in rendered.text_boxes]


def test_a_time_rows_size_draws_its_text_larger():
    from scenes.model import Time
    small, large = (render(ChatScene(entries=(Time("上午 9:05", size=s),), width=400)) for s in (10, 13))
    (a,), (b,) = small.of_kind("time"), large.of_kind("time")
    assert b.rect[3] - b.rect[1] > a.rect[3] - a.rect[1] and b.text == a.text == "上午 9:05"


def test_the_wide_draw_puts_notices_right_under_time_rows():
    from scenes.model import Notice, Time
    pairs = 0
    for seed in range(1000, 1060):
        entries = getattr(generator.generate_scene(seed), "entries", ())
        pairs += sum(isinstance(a, Time) and isinstance(b, Notice) for a, b in zip(entries, entries[1:]))
    assert pairs > 0
