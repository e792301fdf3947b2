"""File items from file cards: one file message per card, added where missing, merged from fragments."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item

W = 600
ORIGIN = (100, 200)
LEFT_CARD = (10, 100, 250, 160)            # local; centre row 130, side "left"
BUBBLE_AID = cl._BUBBLE_AID


def screen(x1, y1, x2, y2):
    return (x1 + ORIGIN[0], y1 + ORIGIN[1], x2 + ORIGIN[0], y2 + ORIGIN[1])


CARD_TEXT = [box("a.pdf", 20, 110, 120, 128), box("1.2 MB", 20, 134, 90, 150)]


def ensure(items, boxes=CARD_TEXT, cards=(LEFT_CARD,)):
    return cl._ensure_file_items_from_cards(items, boxes=boxes, origin=ORIGIN, img_w=W, file_cards=list(cards))


def merge(items, boxes=CARD_TEXT, cards=(LEFT_CARD,)):
    return cl._merge_items_by_file_cards(items, boxes=boxes, origin=ORIGIN, img_w=W, file_cards=list(cards))


@pytest.mark.parametrize("pass_", [ensure, merge])
def test_no_cards_returns_the_list_itself(pass_):
    items = [item("a.pdf")]
    assert pass_(items, cards=()) is items


class TestEnsure:
    def test_an_uncovered_card_gets_a_file_item(self):
        out = ensure([])
        assert len(out) == 1
        made = out[0]
        assert (made.name, made.aid, made.side, made.kind, made.class_name) == (
            "a.pdf 1.2 MB ", BUBBLE_AID, "left", "message", "Vodizu::ChatTextItemView")
        assert made.rect == screen(*LEFT_CARD) and made.extras == {}

    def test_a_card_with_no_text_gets_nothing(self):
        assert ensure([], boxes=[]) == []

    @pytest.mark.parametrize("dy, covered", [(50, True), (51, False)])
    def test_a_file_item_within_50_px_covers_the_card(self, dy, covered):
        beside = item("a.pdf", rect=screen(300, 130 + dy - 10, 400, 130 + dy + 10))
        assert len(ensure([beside])) == (1 if covered else 2)

    def test_a_text_item_over_a_quarter_of_the_card_covers_it(self):
        big = item("随便说点什么", rect=screen(10, 100, 130, 160))     # half the card
        small = item("随便说点什么", rect=screen(10, 100, 60, 160))    # under a quarter
        assert len(ensure([big])) == 1 and len(ensure([small])) == 2

    def test_sides(self):
        other = item("a.pdf", side="right", rect=screen(10, 120, 250, 140))
        sideless = item("a.pdf", side="", rect=screen(10, 120, 250, 140))
        assert len(ensure([other])) == 2 and len(ensure([sideless])) == 1

    def test_the_result_is_sorted_whenever_there_are_cards(self):
        low, high = item("下面", rect=screen(10, 400, 200, 420)), item("上面", rect=screen(10, 0, 200, 20))
        out = ensure([low, high], boxes=[])
        assert out == [high, low] and out[0] is high


class TestMerge:
    FRAGMENTS = [item("a.pdf", rect=screen(20, 110, 120, 128)), item("1.2 MB", rect=screen(20, 134, 90, 150)),
                 item("W", rect=screen(220, 120, 240, 140))]

    def test_fragments_become_one_item_of_the_cards_text(self):
        out = merge([item("前一条", rect=screen(10, 0, 200, 30))] + self.FRAGMENTS)
        assert [it.name for it in out] == ["前一条", "a.pdf 1.2 MB "] and out[1].rect == screen(*LEFT_CARD)

    def test_without_file_like_card_text_the_fragments_make_the_name(self):
        out = merge(self.FRAGMENTS, boxes=[box("??", 20, 110, 60, 128)])
        assert [it.name for it in out] == ["a.pdf 1.2 MB "]

    def test_icon_fragments_alone_stay_in_the_list(self):
        items = [item("12", rect=screen(220, 120, 240, 140)), item("X", rect=screen(230, 120, 245, 140))]
        assert merge(items, boxes=[]) is items

    def test_members_in_the_zone_right_of_the_card(self):
        right_of_card = item("7", rect=screen(270, 120, 290, 140))     # in the icon column's zone
        out = merge([self.FRAGMENTS[0], right_of_card])
        assert len(out) == 1

    def test_a_fragment_goes_to_one_card_only(self):
        second = (10, 165, 250, 225)                              # its zone overlaps the first card's
        shared = item("1.2 MB", rect=screen(20, 154, 90, 170))    # centre row 162: in both zones
        boxes = CARD_TEXT + [box("b.pdf", 20, 180, 120, 198)]
        assert [it.name for it in merge([shared], cards=(LEFT_CARD, second), boxes=boxes)] == ["a.pdf 1.2 MB "]
        assert [it.name for it in merge([shared], cards=(second,), boxes=boxes)] == ["b.pdf "]


@pytest.mark.parametrize("name, fragment", [
    ("a.pdf", True), ("1.2 MB", True), ("12", True), ("1234", False), ("w", True), ("Q", False), ("", False),
    (None, False), ("你好", False),
])
def test_file_card_fragment_names(name, fragment):
    assert cl._is_file_card_fragment_name(name) is fragment


@pytest.mark.parametrize("centre, expanded, inside", [
    ((130, 130), False, True), ((258, 130), False, True), ((259, 130), False, False), ((300, 130), True, True),
])
def test_item_centre_in_card(centre, expanded, inside):
    it = item(rect=screen(centre[0] - 4, centre[1] - 4, centre[0] + 4, centre[1] + 4))
    assert cl._item_center_in_card(it, LEFT_CARD, ORIGIN, expanded=expanded) is inside
