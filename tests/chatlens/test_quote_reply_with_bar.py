"""The quote-reply Name of a message with a quote bar, from where its OCR
lines lie above or below the bottom of the quote block."""
import numpy as np
import pytest

from kestrix import chatlens as cl
from quote_scene import BUBBLE, box, fill, item, screen

RECT = (50, 100, 350, 200)          # the item, screen = local (origin 0, 0)
BAR = cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=140, score=0.9)


@pytest.fixture
def plain():
    """A white bubble: nothing but white right of the bar."""
    return fill(screen(), RECT, BUBBLE)


@pytest.fixture
def thumbnail():
    """The bubble with a quoted picture right of the bar."""
    img = fill(screen(), RECT, BUBBLE)
    img[112:140, 70:130] = np.random.default_rng(3).integers(0, 256, (28, 60, 3), dtype=np.uint8)
    return img


def author_line(text="客服小助手:"):
    return box(text, 70, 108, 160, 124)


def quoted_line(text):
    return box(text, 70, 126, 200, 140)


def reply_line(text):
    return box(text, 70, 160, 200, 178)


def write(name, bgr, boxes, bar=BAR):
    return cl._format_quote_reply_with_bar(item(name, RECT), name, bgr=bgr, origin=(0, 0), boxes=boxes, bar=bar)


def test_author_and_quote_above_the_bar_bottom_reply_below(plain):
    lines = [author_line(), quoted_line("明天到货"), reply_line("好的")]
    assert write("客服小助手: 明天到货 好的", plain, lines) == "好的 引用 客服小助手 的消息 : 明天到货 "


LONG_TAIL = "这个价格已经包含运费了吗还是需要另外再付一次运费"   # 24 characters


@pytest.mark.parametrize("picture, want_end", [(False, "的消息 : "), (True, "的消息 : 图片 ")])
def test_author_glued_to_a_long_reply_is_split_at_its_colon(plain, thumbnail, picture, want_end):
    img = thumbnail if picture else plain
    out = write("店长：" + LONG_TAIL, img, [])
    assert out == LONG_TAIL + " 引用 店长 " + want_end


@pytest.mark.parametrize("tail, want", [
    # 20 characters: no OCR lines and no parts, so the Name-only writer decides
    (LONG_TAIL[:20], "店长：" + LONG_TAIL[:20] + " "),
    # a word, a blank, then text: the Name's own parts decide
    ("群主 今天下午三点开会请大家准时参加不要迟到了", "今天下午三点开会请大家准时参加不要迟到了 引用 店长 的消息 : 群主 "),
])
def test_short_or_word_first_tails_are_not_split_at_the_colon(plain, tail, want):
    assert write("店长：" + tail, plain, []) == want


@pytest.mark.parametrize("bottom, used", [(105, False), (106, True)])
def test_lines_ending_in_the_items_top_six_rows_are_ignored(plain, bottom, used):
    lines = [box("客服小助手:", 70, 90, 160, bottom), quoted_line("明天到货"), reply_line("好的")]
    author = "客服小助手" if used else "明天到货"
    assert write("明天到货 好的", plain, lines).startswith("好的 引用 " + author + " 的消息")


@pytest.mark.parametrize("cy, is_quote", [(150.0, True), (150.5, False)])
def test_lines_centred_up_to_ten_rows_below_the_bar_bottom_are_quote_lines(plain, cy, is_quote):
    lines = [author_line(), box("明天到货", 70, cy - 8, 200, cy + 8), reply_line("好的")]
    out = write("客服小助手: 明天到货 好的", plain, lines)
    want = "好的 引用 客服小助手 的消息 : 明天到货 " if is_quote else "明天到货 好的 引用 客服小助手 的消息 : "
    assert out == want


@pytest.mark.parametrize("author", ["AB", "1:2", "Q"])
def test_short_invalid_author_keeps_only_the_reply(plain, author):
    lines = [author_line(author + ":"), quoted_line("明天到货"), reply_line("好的")]
    assert write(author + ": 明天到货 好的", plain, lines) == "好的 "


@pytest.mark.parametrize("author", ["店长", "王芳", "李强", "欧阳娜", "我"])
def test_short_personal_name_over_a_quote_bar_is_the_author(plain, author):
    # two or three ideographs (or the client's "我") are a name, not a fragment
    lines = [author_line(author + ":"), quoted_line("明天到货"), reply_line("好的")]
    assert write(author + ": 明天到货 好的", plain, lines) == f"好的 引用 {author} 的消息 : 明天到货 "


def test_without_an_author_line_the_first_quote_line_is_the_author(plain):
    lines = [quoted_line("明天到货"), reply_line("好的")]
    assert write("明天到货 好的", plain, lines) == "好的 引用 明天到货 的消息 : 明天到货 "


@pytest.mark.parametrize("fragment, quoted", [("IMG_2048", "图片"), ("IMG_2048_0001", "IMG_2048_0001")])
def test_short_text_read_off_a_quoted_picture_is_the_picture(thumbnail, fragment, quoted):
    lines = [author_line(), quoted_line(fragment), reply_line("收到")]
    assert write("客服小助手: " + fragment + " 收到", thumbnail, lines) == f"收到 引用 客服小助手 的消息 : {quoted} "


def test_reply_that_repeats_the_quote_at_its_start_loses_that_copy(plain):
    lines = [author_line(), quoted_line("明天到货"), reply_line("明天到货 好的")]
    assert write("客服小助手: 明天到货 好的", plain, lines) == "好的 引用 客服小助手 的消息 : 明天到货 "


def test_name_without_lines_goes_to_the_name_only_writer(plain):
    assert write("你好", plain, []) == cl._format_quote_reply_name("你好") == "你好 "


def test_name_that_splits_without_reply_lines_gives_its_parts(plain):
    lines = [author_line("项目助理：")]
    assert write("项目助理：明天几点开会 什么时候到", plain, lines) == "什么时候到 引用 项目助理 的消息 : 明天几点开会 "


def test_all_four_keyword_arguments_are_required(plain):
    with pytest.raises(TypeError):
        cl._format_quote_reply_with_bar(item("x", RECT), "x", bgr=plain, origin=(0, 0), boxes=[])


# -- regressions: the reply clean-up and the empty reply ------------------------

def test_picture_placeholder_is_never_cut_out_of_the_reply(thumbnail):
    lines = [author_line(), reply_line("再发一张图片给我")]
    assert write("客服小助手: 再发一张图片给我", thumbnail, lines) == "再发一张图片给我 引用 客服小助手 的消息 : 图片 "


def test_quoted_text_inside_the_reply_is_not_cut_out(plain):
    lines = [author_line(), quoted_line("明天"), reply_line("我们明天见")]
    assert write("客服小助手: 明天 我们明天见", plain, lines) == "我们明天见 引用 客服小助手 的消息 : 明天 "


def test_quoted_text_repeated_at_the_reply_start_is_cut_once(plain):
    lines = [author_line(), quoted_line("好"), reply_line("好 可以 好")]
    assert write("客服小助手: 好 好 可以 好", plain, lines) == "可以 好 引用 客服小助手 的消息 : 好 "


def test_reply_cleaned_to_nothing_falls_back_to_the_name_writer(plain):
    lines = [author_line("AB:"), quoted_line("明天到货"), reply_line("引用")]
    name = "AB: 明天到货 引用"
    out = write(name, plain, lines)
    assert out.strip() != ""
    assert out == cl._format_quote_reply_name(name)
