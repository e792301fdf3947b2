"""Nickname rows as an OCR engine may read them in part or wrongly, told by
their pixels and read again by crop OCR: a cut tail ("138****" for a masked
phone number), a dropped head, an "@" dropped between the nickname and its
enterprise company (read as a box of its own), a misread first glyph
("lasonXu").  Both trees name the sender whole.  A nickname row that stays
unread leaves its messages without a sender, never with the one above."""
import unicodedata

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows
from test_flat_nickname_heads import glyph_runs
from test_flat_split_company_rows import first_company_column

STEADY = "赵磊 @ 微信"


def plain(text):
    return "".join(unicodedata.normalize("NFKC", text or "").split())


def quad(x1, y1, x2, y2):
    return [[float(x1), float(y1)], [float(x2), float(y1)], [float(x2), float(y2)], [float(x1), float(y2)]]


def scene(member, scale):
    return ChatScene(key="nickname_rows_read_again", scale=scale, avatars=True, entries=(
        Time("09:12"), Text("left", "样品今天能寄出吗", sender=STEADY),
        Text("left", "明天上午的会议改到十点了", sender=member), Text("left", "收到", sender=STEADY)))


def cut_tail(shown, quad_, text, keep_glyphs, keep_chars):
    """The row's box ends after its first glyphs, its text after the first characters."""
    (x1, y1), (x2, y2) = quad_[0], quad_[2]
    end = glyph_runs(shown.rgb(), x1, y1, x2, y2)[keep_glyphs - 1][1] + 1
    return [[quad(x1, y1, end, y2), text[:keep_chars], 1.0]]


def cut_head(shown, quad_, text, lost_glyphs, lost_chars):
    """The row's box starts after its first glyphs, its text after the first characters."""
    (x1, y1), (x2, y2) = quad_[0], quad_[2]
    start = glyph_runs(shown.rgb(), x1, y1, x2, y2)[lost_glyphs - 1][1] + 1
    return [[quad(start, y1, x2, y2), text[lost_chars:], 1.0]]


def company_apart_without_at(shown, quad_, text, nickname, company):
    """The nickname and the company as two boxes, the "@" between them read by neither."""
    (x1, y1), (x2, y2) = quad_[0], quad_[2]
    at = first_company_column(shown.rgb(), x1, y1, x2, y2)
    runs = [r for r in glyph_runs(shown.rgb(), at, y1, x2, y2)]
    company_start = runs[1][0]  # past the "@"
    return [[quad(x1, y1, at - 2, y2), nickname, 0.95], [quad(company_start, y1, x2, y2), company, 1.0]]


def misread(shown, quad_, text, reading, score):
    return [[quad_, reading, score]]


CASES = [
    ("138****5484", lambda s, q, t: cut_tail(s, q, t, 4, 4)),
    ("王芳（销售）", lambda s, q, t: cut_head(s, q, t, 1, 1)),
    ("张伟（客服） @ 华远贸易有限公司",
     lambda s, q, t: company_apart_without_at(s, q, t, "张伟 (客服)", "华远贸易有限公司")),
    ("JasonXu", lambda s, q, t: misread(s, q, t, "lasonXu", 0.9)),
]


def rows_with(shown, member, reading):
    rows = []
    for quad_, text, score in perfect_rows(shown):
        rows += reading(shown, quad_, text) if text == member else [[quad_, text, score]]
    return rows


def senders(shown, rows):
    _text, pseudo = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    _text, flat = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                        image_obj=shown.image)
    return {tree: [plain(it.extras.get("sender")) for it in meta["items"]
                   if it.side == "left" and it.kind not in ("sender", "time", "system")]
            for tree, meta in (("pseudo", pseudo), ("flat", flat))}


@pytest.mark.parametrize("member, reading", CASES, ids=[m for m, _r in CASES])
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_nickname_row_read_in_part_or_misread_names_its_sender_whole(member, reading, scale):
    shown = render(scene(member, scale))
    for tree, got in senders(shown, rows_with(shown, member, reading)).items():
        assert got == [plain(STEADY), plain(member), plain(STEADY)], tree


def test_a_sure_reading_of_a_nickname_row_stays():
    """The page's reading, sure of itself, keeps its glyphs whatever a crop reads."""
    member = "司马光明@某某新材料科技有限公司"
    shown = render(scene(member, 1.5))
    for tree, got in senders(shown, perfect_rows(shown)).items():
        assert got == [plain(STEADY), plain(member), plain(STEADY)], tree


def test_messages_under_nickname_rows_left_unread_have_no_sender_from_above():
    """More rows lost whole than the crop reads afford: a message under a row
    that stays unread has no sender rather than the sender above it."""
    members = ["黄晓明", "Ivy（华远）", "王芳 @ 微信", "152****5820", "钱多多 @ 蓝海物流", "Tom Li", "陈静"]
    entries = [Time("10:15")]
    for i, member in enumerate(members):
        entries.append(Text("left", ["好", "收到", "样品今天能寄出吗", "OK"][i % 4], sender=member))
    shown = render(ChatScene(key="unread_nickname_rows", scale=1.0, avatars=True, entries=tuple(entries),
                             width=640))
    rows = [row for row in perfect_rows(shown) if row[1] not in members[1:]]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    got = [plain(it.extras.get("sender")) for it in meta["items"] if it.kind == "message" and it.side == "left"]
    assert len(got) == len(members)
    assert got[0] == plain(members[0])
    assert all(sender in ("", plain(member)) for sender, member in zip(got, members))
    assert "" in got[1:]


def merged_with_first_line(shown, member):
    """The rows with the member's nickname row and the first line of the
    bubble under it given back as one box, as an engine may read a long
    Latin nickname close above its bubble."""
    rows = perfect_rows(shown)
    at = next(i for i, row in enumerate(rows) if row[1] == member)
    (x1, y1), (x2, _y2) = rows[at][0][0], rows[at][0][2]
    line = next(row for row in rows[at + 1:] if row[0][0][1] > y1)
    (lx1, _ly1), (lx2, ly2) = line[0][0], line[0][2]
    merged = [quad(min(x1, lx1), y1, max(x2, lx2), ly2), member.replace(" ", "") + line[1], 0.9]
    return [row for row in rows if row is not rows[at] and row is not line] + [merged]


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_nickname_row_merged_with_the_line_under_it_names_its_sender(scale):
    member = "Daniel.Chen@启明电子股份有限公司"
    shown = render(scene(member, scale))
    rows = merged_with_first_line(shown, member)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    got = [(plain(it.name), plain(it.extras.get("sender"))) for it in meta["items"]
           if it.side == "left" and it.kind == "message"]
    assert got == [(plain("样品今天能寄出吗"), plain(STEADY)), (plain("明天上午的会议改到十点了"), plain(member)),
                   (plain("收到"), plain(STEADY))]


BRACKETED = "【华东区】黄晓明@蓝海物流"


@pytest.mark.parametrize("scale, font", [(1.5, "Noto Sans CJK SC"), (2.0, "Noto Sans CJK SC"),
                                         (2.0, "WenQuanYi Micro Hei")])
def test_a_nickname_row_led_by_a_bracket_names_its_sender(scene_ocr, scale, font):
    """A full-width "【" draws its ink right of its cell's middle: the engine's
    box of the row starts that far right of the message column's edge, and
    the row is still told a nickname row by its pixels."""
    shown = render(ChatScene(key="bracketed_nickname_row", scale=scale, font=font, avatars=True,
                             width=round(640 * scale), entries=(
        Time("09:12"), Text("left", "样品今天能寄出吗", sender=STEADY),
        Text("left", "发票已经开好了，稍后快递给你", sender=BRACKETED), Text("left", "收到", sender=STEADY))))
    rows, _elapsed = scene_ocr(shown)
    for tree, got in senders(shown, rows).items():
        assert got == [plain(STEADY), plain(BRACKETED), plain(STEADY)], tree
