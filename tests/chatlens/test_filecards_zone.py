"""File-card zones with their icon column, and items that are only a card's icon read as digits."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import item


@pytest.mark.parametrize("card, zone", [
    ((100, 200, 300, 260), (100, 193, 360, 267)),
    ((0, 0, 100, 40), (0, -6, 156, 46)),
    ((5, 5, 5, 5), (5, -1, 61, 11)),
])
def test_zone_grows_right_and_vertically(card, zone):
    assert cl._expanded_file_card_rect(card) == zone


@pytest.mark.parametrize("px, py, pad, inside", [
    (10, 10, 0, True), (20, 20, 0, True), (21, 10, 0, False), (21, 10, 1, True), (15.5, 9.5, 0, False),
])
def test_point_in_rect_edges_included(px, py, pad, inside):
    assert cl._point_in_local_rect(px, py, (10, 10, 20, 20), pad=pad) is inside


def test_point_in_rect_needs_four_values_and_pad_by_keyword():
    with pytest.raises(TypeError):
        cl._point_in_local_rect(1, 1, (0, 0, 2))
    with pytest.raises(TypeError):
        cl._point_in_local_rect(1, 1, (0, 0, 2, 2), 1)


@pytest.mark.parametrize("dx, expanded, inside", [(56, True, True), (57, True, False), (56, False, False)])
def test_rect_in_zone_by_its_centre(dx, expanded, inside):
    card = (0, 100, 180, 140)                     # width 180: the zone reaches 56 px past the card
    rect = (180 + dx - 5, 115, 180 + dx + 5, 125)
    assert cl._rect_in_file_card_zone(rect, [card], expanded=expanded) is inside
    assert not cl._rect_in_file_card_zone(rect, [])


CARD = (100, 100, 300, 150)      # 50 px high: the zone grows only 6 px above and below


def icon(name="1", side="right", centre=(200, 125), size=20, kind="message", origin=(0, 0)):
    cx, cy = centre[0] + origin[0], centre[1] + origin[1]
    return item(name, side=side, rect=(cx - size // 2, cy - size // 2, cx + size // 2, cy + size // 2), kind=kind)


def spurious(it, origin=(0, 0)):
    return cl._is_spurious_file_icon_item(it, file_cards=[CARD], origin=origin, img_w=600)


@pytest.mark.parametrize("it, expected", [
    (icon(" 1 "), True),
    (icon("1", kind="image"), False),
    (icon("1234"), False),
    (icon("1", size=74), False),
    (icon("1", side="left", centre=(150, 125)), True),
    (icon("1", side="right", centre=(280, 92), size=40), True),    # 8 px above the card, in the icon column
    (icon("1", side="left", centre=(280, 92), size=40), False),
])
def test_icon_items(it, expected):
    assert spurious(it) is expected


def test_item_rects_are_made_local_by_the_origin():
    assert spurious(icon(centre=(200, 125), origin=(100, 200)), origin=(100, 200))
    assert not spurious(icon(centre=(200, 125), origin=(100, 200)))


def test_prune_returns_the_list_itself_without_cards_and_a_new_list_with_them():
    keep, drop = item("你好"), icon()
    items = [keep, drop]
    assert cl._prune_file_icon_spurious_items(items, file_cards=[], origin=(0, 0), img_w=600) is items
    out = cl._prune_file_icon_spurious_items(items, file_cards=[CARD], origin=(0, 0), img_w=600)
    assert out == [keep] and out[0] is keep
    same = [keep]
    assert cl._prune_file_icon_spurious_items(same, file_cards=[CARD], origin=(0, 0), img_w=600) is not same
