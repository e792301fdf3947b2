"""The scene-set scorer's own measures: senders of received messages, text
bubbles taken for pictures, and the check set kept to its totals."""
from __future__ import annotations

import dataclasses
from types import SimpleNamespace

import pytest

from scenes import ChatScene, File, SessionListScene, SessionRow, Text, render
from scenes.model import AvatarLook
from scenes.scoring import SceneScore, Scored
from scenes.set_scoring import (SceneResult, flat_sender_fates, format_set, item_fates, main, received_senders,
                                scene_info, step_that_dropped,
                                text_bubbles_as_pictures)
from scenes.style import RECEIVED_STYLE, Palette


def scored(side, sender, text, rect, kind="message"):
    return Scored(kind, side, sender, text, rect)


def test_received_senders_count_a_wrong_or_missed_sender_as_wrong():
    truth = [scored("left", "小马 @ 微信", "好", (0, 0, 50, 30)),
             scored("left", "Amy Chen @ 微信", "嗯", (0, 40, 50, 70)),
             scored("left", "Lucy @ 某某新材料", "行", (0, 80, 50, 110)),
             scored("right", "", "收到", (200, 0, 260, 30))]
    predicted = [scored("left", "小马@微信", "好", (0, 0, 50, 30)),
                 scored("left", "", "嗯", (0, 40, 50, 70)),
                 scored("right", "", "收到", (200, 0, 260, 30))]
    misses = []
    counts = received_senders(predicted, truth, misses)
    assert (counts["message"].right, counts["message"].total) == (1, 3)
    assert len(misses) == 2 and "(missed)" in misses[1]


def test_a_picture_item_over_a_text_bubble_counts_and_a_file_card_does_not():
    scene = render(ChatScene((Text("left", "好"), File("left", "报价单.xlsx", "25K"))))
    bubble, card = scene.of_kind("message")
    items = [SimpleNamespace(kind="image", rect=bubble.rect), SimpleNamespace(kind="image", rect=card.rect),
             SimpleNamespace(kind="message", rect=bubble.rect)]
    assert text_bubbles_as_pictures(scene, items) == ["好"]
    assert text_bubbles_as_pictures(scene, items[2:]) == []


def test_single_seeds_are_scored_from_the_studied_sets_only(capsys):
    with pytest.raises(SystemExit):
        main(["--seed", "5000", "--rows", "perfect"])
    assert "studied sets" in capsys.readouterr().err


def _groups(info):
    return (info.own_fill, info.received_fill, info.jpeg, info.avatar)


def test_scenes_are_grouped_by_own_and_received_fill_jpeg_and_avatar_size():
    plain = ChatScene((Text("left", "好"),))
    near_white = Palette(received=dataclasses.replace(RECEIVED_STYLE, fill=(250, 250, 250)))
    dressed = ChatScene((Text("left", "好"),), theme="wecom", palette=near_white, jpeg_quality=88,
                        avatars=True, avatar_look=AvatarLook(size=20))
    sessions = SessionListScene((SessionRow("王芳"),), jpeg_quality=77, scale=2.5)
    assert _groups(scene_info(1, plain)) == ("green", "white", "none", "none")
    assert _groups(scene_info(2, dressed)) == ("blue", "near-white", "q85-95", "16-23px")
    assert _groups(scene_info(3, sessions)) == ("-", "-", "q75-84", "-")
    results = [SceneResult(scene_info(i, s), "private", SceneScore("k", "message", "message", {}), {}, None)
               for i, s in enumerate((plain, dressed, sessions))]
    table = format_set("gen-tune", "perfect", results)
    for line in (" per own fill:", "  blue (1)", " per received fill:", "  near-white (1)", " per jpeg:",
                 "  q85-95 (1)", " per avatar size:", "  16-23px (1)", "  250% (1)"):
        assert line in table


def test_the_second_renderers_scenes_are_scored_by_their_totals_only(capsys):
    from scenes.blind_source import blind_seeds
    from scenes.set_scoring import score_seed

    seed = blind_seeds()[0]
    result = score_seed(seed, "perfect", "blind")
    assert result.info.seed == seed and result.score.total().expected > 0
    with pytest.raises(SystemExit):
        main(["--set", "blind", "--seed", str(seed)])
    assert "studied sets" in capsys.readouterr().err


def test_misses_are_counted_by_where_they_went():
    truth = [scored("left", "", "好", (0, 0, 50, 30)),
             scored("left", "", "嗯", (0, 40, 50, 70)),
             scored("left", "", "图片", (0, 80, 100, 180), kind="image"),
             scored("left", "", "行", (0, 200, 50, 230)),
             scored("right", "", "收到", (200, 0, 260, 30))]
    predicted = [scored("left", "", "好嗯", (0, 0, 50, 70)),
                 scored("left", "", "截图上的字", (10, 90, 90, 110)),
                 scored("left", "", "收到", (200, 0, 260, 30)),
                 scored("left", "", "多", (300, 300, 320, 320))]
    nickname_row = scored("left", "", "小马", (300, 295, 330, 315), kind="sender")
    assert item_fates(predicted, truth, [nickname_row])["extra message: over a sender"] == 1
    fates = item_fates(predicted, truth)
    # the merged bubble pairs with one truth (wrong text) and swallows the other
    assert fates == {"message: wrong text": 1, "message: missed, merged into another message": 1, "image: missed, read as message": 1,
                     "message: missed, nothing over it": 1, "message: wrong side": 1,
                     "extra message: over a image": 1, "extra message: over nothing": 1}


def test_the_flat_trees_sender_misses_are_counted_by_where_they_went():
    truth = [scored("left", "小马", "好", (0, 0, 50, 30)),
             scored("left", "小马", "嗯", (0, 40, 50, 70)),
             scored("left", "Amy", "图片", (0, 80, 100, 180), kind="image"),
             scored("left", "", "行", (0, 200, 50, 230)),
             scored("left", "Amy", "对", (0, 300, 50, 330)),
             scored("right", "", "收到", (200, 0, 260, 30))]
    predicted = [scored("left", "小马", "好", (0, 0, 50, 30)),
                 scored("left", "Amy", "嗯", (0, 40, 50, 70)),
                 scored("left", "Amy", "[动画表情]", (0, 80, 40, 120), kind="emoji")]
    assert flat_sender_fates(predicted, truth) == {"message: wrong sender": 1, "image: missed, read as emoji": 1,
                                                   "message: missed, nothing over it, no sender shown": 1,
                                                   "message: missed, nothing over it": 1}


@pytest.mark.parametrize("steps, fate", [
    ([("look", []), ("cluster", [(0, 0, 40, 20)]), ("prune", [(0, 0, 40, 20)]), ("dedupe", [])], "dropped by dedupe"),
    ([("look", []), ("cluster", [(100, 100, 140, 120)])], "never found"),
    ([("look", []), ("cluster", [(0, 0, 40, 20)])], "hidden at the end"),
])
def test_a_vanished_item_is_put_down_to_the_step_after_which_nothing_lay_over_it(steps, fate):
    assert step_that_dropped((5, 5, 30, 15), steps) == fate


@pytest.mark.parametrize("steps, fate", [
    # the picture's item went at "dedupe"; a nickname row the tree hides still lies over it
    ([("look", []), ("cluster", [(0, 0, 40, 20), (0, 10, 40, 20)]), ("dedupe", [(0, 10, 40, 20)])],
     "dropped by dedupe, under a hidden nickname row"),
    ([("look", []), ("cluster", [(0, 10, 40, 20)])], "never found, under a hidden nickname row"),
    ([("look", []), ("cluster", [(0, 0, 40, 20), (0, 10, 40, 20)])], "hidden at the end, under a hidden nickname row"),
])
def test_a_row_the_tree_hides_lies_over_nothing(steps, fate):
    assert step_that_dropped((5, 5, 30, 15), steps, hidden=[(0, 10, 40, 20)]) == fate
