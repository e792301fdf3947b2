"""File sizes read as rows of their own join their file row; picture words read inside thumbnails are dropped."""
import pytest

import kestrix.chatlens as cl
from chat_items import item, names

FILE = item("报价单2024.xlsx ", (30, 580, 137, 601), sender="王芳 @ 微信")


def size(text="25.6K", rect=(30, 604, 66, 620), **extras):
    return item(text, rect, **extras)


def test_size_row_joins_the_file_row_above():
    (merged,) = cl._merge_file_size_only_items([FILE, size()])
    assert merged.name == "报价单2024.xlsx 25.6K "
    assert merged.rect == (30, 580, 137, 620) and merged.extras == FILE.extras


@pytest.mark.parametrize("items", [
    [size()],                                                             # nothing above it
    [FILE, size("25.6K", sender="陈静 @ 微信")],                          # another sender
    [FILE, size("报价单2024.xlsx 25.6K")],                                # a file row with its size
    [item("报价单2024.xlsx 25.6K", (30, 580, 137, 601)), size()],        # the file row has its size already
    [item("你好", (30, 580, 137, 601)), size()],                          # not a file row
])
def test_size_rows_that_stay(items):
    assert cl._merge_file_size_only_items(items) == items


def test_second_size_row_stays_apart():
    out = cl._merge_file_size_only_items([FILE, size(), size("1.2MB", (30, 622, 66, 640))])
    assert names(out) == ["报价单2024.xlsx 25.6K ", "1.2MB"]


def test_size_row_without_sender_joins():
    assert len(cl._merge_file_size_only_items([FILE, size(sender="")])) == 1


@pytest.mark.parametrize("row", [
    size(rect=(30, 900, 66, 916)),                    # far below the file row
    size(rect=(500, 604, 560, 620)),                  # beside it, not under it
    item("25.6K", (30, 604, 66, 620), side="right"),
    size(rect=(30, 560, 66, 576)),                    # above the file row
])
def test_size_row_must_sit_under_its_file_row(row):
    """A size row belongs to the file card it is read from, not to whatever file item precedes it."""
    assert cl._merge_file_size_only_items([FILE, row]) == [FILE, row]


def test_empty_list():
    assert cl._merge_file_size_only_items([]) == []


PIC = item("图片", (20, 100, 220, 250), kind="image")


@pytest.mark.parametrize("word, rect, dropped", [
    ("图片", (180, 230, 230, 260), True),          # 53 % of it inside
    ("[图片]", (150, 220, 300, 260), True),         # 35 % inside
    ("[图片]", (180, 200, 320, 260), False),        # 24 % inside, centre outside
    ("视频 0:15", (150, 220, 210, 240), True),
    ("视频", (30, 300, 80, 320), False),            # outside every picture
    ("视频0:15", (150, 220, 210, 240), False),      # 视频 run into other characters
    ("你好", (150, 220, 210, 240), False),
])
def test_picture_words_on_thumbnails(word, rect, dropped):
    words = item(word, rect)
    assert (words not in cl._prune_pseudo_media_text_duplicates([PIC, words])) is dropped


def test_centre_inside_is_enough():
    across = item("图片", (-300, 170, 540, 180))     # 24 % of it inside, its centre inside
    assert cl._prune_pseudo_media_text_duplicates([PIC, across]) == [PIC]


def test_hosts_are_pictures_and_videos_only():
    items = [item("图片", (20, 100, 220, 250), kind="media"), item("图片", (30, 110, 60, 130))]
    assert cl._prune_pseudo_media_text_duplicates(items) == items
    assert cl._prune_pseudo_media_text_duplicates([PIC, item("图片", (30, 110, 60, 130), kind="image")]) == [
        PIC, item("图片", (30, 110, 60, 130), kind="image")]
