"""Avatars beside messages are no message content: the letter the OCR engine
reads on a coloured avatar square is glued to no message or nickname."""
from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scaled_chat import analysed_scaled
from scenes import ChatScene, Text, Time, Voice, render
from scenes.model import AvatarLook
from scenes.scoring import perfect_rows, score_tree

ANNA, BOB = "Anna @ 微信", "Bob @ 微信"


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(width=640, avatars=True, entries=(
        Time("10:20"),
        Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据", sender=BOB),
        Text("right", "收到了"),
        Text("left", "好的，明天上午发给你", sender=ANNA),
        Text("right", "好"),
    )))


def _message_items(scene):
    _, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), mode="message", origin=scene.origin)
    return [it for it in meta["items"] if it.kind in ("message", "image", "video")]


def test_avatar_letters_are_glued_to_no_message_or_sender(scene):
    items = _message_items(scene)
    for it in items:
        sender = str(it.extras.get("sender", "")) if isinstance(it.extras, dict) else ""
        assert not it.name.startswith(("A ", "B ", "我 ")), it.name
        assert not sender.startswith(("A ", "B ")), sender


@pytest.mark.parametrize("detector", [cl._detect_image_like_rects, cl.detect_message_blobs])
def test_avatar_tiles_join_no_picture_or_bubble_block(scene, detector):
    # The tile, the nickname row and the wrapped bubble beside it once made
    # one block reaching into the avatar column.
    bubble_left = min(scene.local_rect(t)[0] for t in scene.of_kind("message") if t.side == "left")
    rects = detector(scene.bgr())
    assert rects
    assert all(r[0] >= bubble_left - 6 for r in rects), rects  # a bubble's own edge, not the tile


# A narrow view at a large scale: the avatars push every bubble further in
# than the fixed share of the width that marks the message columns.
NARROW = ChatScene(width=400, avatars=True, entries=(
    Time("10:20"),
    Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，合同第5条的付款方式需要再确认一下"),
    Text("right", "这批货的包装要换成加厚纸箱，盘点结果周三之前汇总给我，预计两到三天可以上线，谢谢"),
    Voice("left", 12),
    Text("right", "好的"),
))


def _compact(text):
    return "".join(str(text).split())


@pytest.mark.parametrize(("width", "scale"), [(400, 1.25), (400, 1.75)])
def test_bubbles_beside_avatars_keep_their_column_and_side(width, scale):
    # Long bubbles beside the avatars once came out cut to their last line,
    # on the wrong side, or not at all.
    _shown, items = analysed_scaled(replace(NARROW, width=width), scale)
    got = [(it.kind, it.side, _compact(it.name)) for it in items if it.kind in ("message", "voice")]
    assert [(kind, side) for kind, side, _ in got] == [
        ("message", "left"), ("message", "right"), ("voice", "left"), ("message", "right")], got
    for (_, _, name), entry in zip(got, [e for e in NARROW.entries if isinstance(e, Text)][:2]):
        assert name == _compact(entry.text)


# Letter avatars in a bubble's own hue: a green one at 175 %, as large as a
# picture block and green like an own bubble, once came out as a picture at
# the view's edges; a pale blue one (darker than the own pale blue bubble)
# passed for a short bubble, and its letter for a reply and a prefix.
def coloured_avatars(colour, scale) -> ChatScene:
    return ChatScene(key="coloured_avatars", scale=scale, width=720, avatars=True,
                     avatar_look=AvatarLook(colours=(colour,)), entries=(
        Time("10:02"), Text("right", "PPT 第3页的数据需要更新"),
        Text("left", "2", sender="Amy Chen @ 某某新材料科技有限公司"), Text("left", "是", sender="张伟 @ 微信"),
        Text("left", "我在路上，十分钟后到", sender="Anna @ 微信"), Text("right", "好"),
    ))


@pytest.mark.parametrize("colour, scale", [((78, 151, 71), 1.75), ((145, 199, 211), 1.25), ((145, 199, 211), 1.75)])
def test_avatar_tiles_in_a_bubble_hue_are_no_blocks_bubbles_or_pictures(colour, scale):
    shown = render(coloured_avatars(colour, scale))
    bubbles = [t.local_rect(shown.origin) for t in shown.truth if t.kind == "message"]
    bubbles_left = min(r[0] for r in bubbles)
    bubbles_right = max(r[2] for r in bubbles)
    tail = 12  # a bubble's tail reaches past its body toward the avatar
    assert all(bubbles_left - tail <= r[0] and r[2] <= bubbles_right + tail for r in cl.detect_message_blobs(shown.bgr()))
    assert all(bubbles_left - tail <= r[0] for r in cl._detect_short_text_bubble_rects(shown.bgr()))
    _, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    score = score_tree(shown, meta).total()
    assert (score.correct, score.predicted) == (score.expected, score.expected), \
        [(it.kind, it.name, it.rect) for it in meta["items"]]


# The engine can read a column of the user's letter avatars as one line
# down it ("我我我"), its box over several tiles and centred on none's
# middle alone; that line once came out glued to the replies beside it.
def own_replies_chat(scale) -> ChatScene:
    return ChatScene(key="own_letter_column", scale=scale, width=720, avatars=True,
                     avatar_look=AvatarLook(size=40, margin=17, gap=11), entries=(
        Time("晚上9:05"), Voice("left", 9), Text("right", "!!!"), Text("right", "对"),
        Text("right", "x"), Text("right", "Q"), Text("left", "[OK]"),
    ))


@pytest.mark.parametrize("scale", [1.0, 1.25])
@pytest.mark.parametrize("first, last", [(1, 3), (0, 3), (1, 2)])
def test_a_line_read_down_a_column_of_avatars_is_no_text(scale, first, last):
    shown = render(own_replies_chat(scale))
    own = sorted((t for t in shown.truth if t.kind == "message" and t.side == "right"), key=lambda t: t.rect[1])
    tile_x1 = shown.image.size[0] - round((17 + 40) * scale)
    tile_x2 = shown.image.size[0] - round(17 * scale)
    x1, x2 = tile_x1 + round(3 * scale), tile_x2 - round(3 * scale)
    y1, y2 = own[first].local_rect(shown.origin)[1] + 2, own[last].local_rect(shown.origin)[3] - 2
    column = [[[x1, y1], [x2, y1], [x2, y2], [x1, y2]], "我" * (last - first + 1), 1.0]
    _, meta = cl.build_pseudo_tree(shown.image, [*perfect_rows(shown), column], origin=shown.origin)
    got = [it.name.strip() for it in meta["items"] if it.kind == "message" and it.side == "right"]
    assert got == ["!!!", "对", "x", "Q"]


def test_a_letter_on_a_tile_the_finder_passed_over_joins_no_nickname_row():
    # A crowded group at 100 % with small letter avatars, pale nickname rows
    # and JPEG: the tile beside one nickname row is not found, and its letter
    # ("王" beside "王5哥 @ ...") once opened the row.  It stands in the other
    # tiles' column, left of the message column.
    from scenes.generator import generate_scene
    shown = render(generate_scene(1010, "nicknames"))
    _, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    rows = {t.text for t in shown.truth if t.kind == "sender"}
    got = [it.name.strip() for it in meta["items"] if it.kind == "sender"]
    assert got and set(got) <= rows, got
    senders = {str(it.extras.get("sender", "")) for it in meta["items"] if it.side == "left" and it.kind != "sender"}
    assert senders <= rows | {""}, senders


# Letter tiles in the fill of the bubbles beside them: a green own tile
# beside green bubbles, a white tile with a dark letter beside white ones.
# The chat-colour mask of the tile finder passes over them; their letters
# once came out as messages of one glyph, glued to replies ("我 对") and to
# nickname rows ("林 林晓"), and the white tiles set the received column's edge.
def fill_tile_chat(scale) -> ChatScene:
    return ChatScene(key="fill_tiles", scale=scale, width=720, avatars=True,
                     avatar_look=AvatarLook(fill_tiles=True), entries=(
        Time("10:02"), Text("left", "这个地址对吗", sender="林晓（仓库）"), Text("right", "对"),
        Text("left", "好的，明天上午发给你", sender="Anna @ 微信"), Voice("right", 12),
        Text("left", "是", sender="张伟 @ 微信"), Text("right", "收到了，我下午过去取"),
    ))


@pytest.mark.parametrize("rows", ["perfect", "engine"])
@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_letter_tiles_in_a_bubble_fill_are_no_text(scale, rows, scene_ocr):
    shown = render(fill_tile_chat(scale))
    read = perfect_rows(shown) if rows == "perfect" else scene_ocr.rows(shown)
    _, meta = cl.build_pseudo_tree(shown.image, read, origin=shown.origin)
    score = score_tree(shown, meta).total()
    assert (score.correct, score.predicted) == (score.expected, score.expected), \
        [(it.kind, it.name, it.extras.get("sender") if isinstance(it.extras, dict) else None) for it in meta["items"]]
