"""Multi-file items split into one file item per "name size" pair, each on its own rect."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item

W = 600
TWO = "a.pdf 1.2 MB b.docx 30 KB"


def split(it, boxes=None, cards=None, origin=(0, 0)):
    return cl._split_multi_file_item(it, boxes=boxes, origin=origin, img_w=W, file_cards=cards)


def two_files(name=TWO, side="left", rect=(10, 100, 300, 200), **extras):
    return item(name, side=side, rect=rect, **extras)


class TestEntries:
    def test_each_file_takes_the_rect_of_its_own_hits(self):
        it = two_files(role="x")
        it.aid, it.selected = "aid-1", True
        boxes = [box("a.pdf", 20, 110, 120, 130), box("b.docx", 20, 160, 130, 180)]
        out = split(it, boxes)
        assert [p.name for p in out] == ["a.pdf 1.2 MB ", "b.docx 30 KB "]
        assert [p.rect for p in out] == [(16, 106, 124, 134), (16, 156, 134, 184)]
        for p in out:
            assert (p.kind, p.class_name, p.aid, p.side, p.selected) == (
                it.kind, it.class_name, "aid-1", "left", True)
        out[0].extras["new"] = 1
        assert out[1].extras == {"role": "x"} and it.extras == {"role": "x"}

    def test_a_card_at_the_height_of_the_hits_wins(self):
        boxes = [box("a.pdf", 20, 110, 120, 130), box("b.docx", 20, 160, 130, 180)]
        cards = [(10, 100, 250, 140), (10, 150, 250, 190)]
        assert [p.rect for p in split(two_files(), boxes, cards)] == cards

    @pytest.mark.parametrize("name", ["a.pdf 1.2 MB", "你好", "a.md 1 KB b.pdf 2 KB"])
    def test_fewer_than_two_kept_entries_leave_the_item(self, name):
        it = two_files(name)
        out = split(it, [box("a.pdf", 20, 110, 120, 130), box("b.pdf", 20, 160, 130, 180)])
        assert len(out) == 1 and out[0] is it

    def test_a_letter_between_name_and_size_belongs_to_neither(self):
        boxes = [box("a.pdf", 20, 110, 120, 130), box("b.docx", 20, 160, 130, 180)]
        out = split(two_files("a.pdf W 1.2 MB b.docx 30 KB"), boxes)
        assert [p.name for p in out] == ["a.pdf 1.2 MB ", "b.docx 30 KB "]


class TestCardFallback:
    def test_entries_without_hits_take_the_nearest_unused_side_cards(self):
        cards = [(10, 170, 250, 210), (10, 90, 250, 130)]       # centres 190 and 110; the item's is 150
        out = split(two_files(), cards=cards)
        assert [p.rect for p in out] == [(10, 90, 250, 130), (10, 170, 250, 210)]

    def test_a_card_more_than_120_px_away_is_never_taken(self):
        it = two_files()
        assert split(it, cards=[(10, 300, 250, 340), (10, 90, 250, 130)]) == [it]

    def test_an_item_without_a_side_uses_the_left_cards(self):
        cards = [(10, 90, 250, 130), (10, 170, 250, 210), (400, 130, 590, 170)]
        out = split(two_files(side=""), cards=cards)
        assert [p.rect for p in out] == [(10, 90, 250, 130), (10, 170, 250, 210)]


class TestNoFileLost:
    def test_an_entry_placed_nowhere_leaves_the_whole_item(self):
        it = two_files("a.pdf 1 KB b.pdf 2 KB c.pdf 3 KB")
        boxes = [box("a.pdf", 20, 110, 120, 130), box("b.pdf", 20, 160, 130, 180)]    # c.pdf read nowhere
        assert split(it, boxes) == [it]

    def test_a_card_found_by_the_hits_is_not_handed_out_again(self):
        # a.pdf's hits lie on the nearer card; b.docx, read nowhere, takes the other card
        cards = [(10, 120, 250, 160), (10, 175, 250, 215)]
        out = split(two_files(), [box("a.pdf", 20, 130, 120, 150)], cards)
        assert [p.rect for p in out] == [(10, 120, 250, 160), (10, 175, 250, 215)]

    def test_two_entries_on_one_card_leave_the_item(self):
        it = two_files()
        boxes = [box("a.pdf", 20, 122, 120, 138), box("b.docx", 20, 140, 130, 156)]
        assert split(it, boxes, [(10, 120, 250, 160)]) == [it]

    def test_a_far_away_reading_does_not_place_an_entry(self):
        it = two_files()
        boxes = [box("a.pdf", 20, 110, 120, 130), box("b.docx", 20, 400, 130, 420)]   # 260 px below
        assert split(it, boxes) == [it]


def test_the_list_pass_splits_only_message_like_items():
    boxes = [box("a.pdf", 20, 110, 120, 130), box("b.docx", 20, 160, 130, 180)]
    keep = [two_files(kind=k) for k in ("time", "system", "image", "video", "unknown")]
    keep.append(two_files("王芳@微信", rect=(10, 100, 120, 120)))      # a sender-only row
    msg = two_files()
    out = cl._split_multi_file_items(keep + [msg], boxes=boxes, origin=(0, 0), img_w=W)
    assert all(a is b for a, b in zip(out, keep)) and len(out) == len(keep) + 2
    assert cl._split_multi_file_items([], boxes=boxes) == []
