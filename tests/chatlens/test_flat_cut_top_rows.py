"""A view whose top edge cut a received message's nickname row: what shows
of that sender's run is still a received message, without a sender (no
reader can name it): a voice bubble whose icon OCR read into its seconds
("·14\\""), and a picture."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Time, Video, Voice, render
from scenes.scoring import perfect_rows

FIRST, NEXT = "小马（客服） @ 微信", "吴敏 @ 星河科技"


def scrolled_below_first_nickname(entries, scale):
    """The chat seen from just under its first nickname row."""
    whole = render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale))
    nickname = next(t for t in whole.truth if t.kind == "sender")
    scroll = nickname.rect[3] + 2
    return render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale,
                            height=whole.height - scroll, scroll=scroll))


def flat_items(shown, rows):
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    return [(it.kind, it.side, it.extras.get("sender") or "") for it in meta["items"] if it.kind != "sender"]


@pytest.mark.parametrize("icon", ["·", ")", "»"])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_voice_under_a_cut_nickname_row_is_a_voice(icon, scale):
    shown = scrolled_below_first_nickname(
        (Voice("left", 14, sender=FIRST), Text("left", "收到，我跟仓库说一下", sender=NEXT)), scale)
    assert [(t.kind, t.sender) for t in shown.truth if t.kind != "sender"][:1] == [("voice", "")]
    rows = [[q, icon + text if text == '14"' else text, s] for q, text, s in perfect_rows(shown)]
    assert flat_items(shown, rows)[:1] == [("voice", "left", "")]


@pytest.mark.parametrize("cut_into", [0, 60])
@pytest.mark.parametrize("scale", [1.0, 1.25])
def test_picture_under_a_cut_nickname_row_is_a_picture_without_sender(cut_into, scale):
    entries = (Picture("left", w=220, h=160, seed=11, sender=FIRST), Text("left", "收到，我跟仓库说一下", sender=NEXT))
    whole = render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale))
    scroll = next(t for t in whole.truth if t.kind == "sender").rect[3] + 2 + cut_into
    shown = render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale,
                             height=whole.height - scroll, scroll=scroll))
    assert [(t.kind, t.sender) for t in shown.truth if t.kind != "sender"][:1] == [("image", "")]
    assert flat_items(shown, perfect_rows(shown)) == [("image", "left", ""), ("message", "left", NEXT)]


def test_cut_text_bubble_whose_lines_went_unread_is_no_picture():
    entries = (Text("left", "麻烦把上周的销售报表再发我一份，投影仪已经调试好了，今天下午三点的评审会我们换到三楼的大会议室",
                    sender=FIRST), Text("left", "收到，我跟仓库说一下", sender=NEXT))
    shown = scrolled_below_first_nickname(entries, 1.0)
    first_bubble = next(t for t in shown.truth if t.kind == "message")
    rows = [r for r in perfect_rows(shown) if r[0][0][1] > first_bubble.rect[3]]
    assert [kind for kind, _side, _sender in flat_items(shown, rows)] == ["message"]


def test_video_under_a_cut_nickname_row_is_a_video_with_its_length():
    shown = scrolled_below_first_nickname(
        (Video("left", "4:38", w=200, h=150, seed=5, sender=FIRST), Text("left", "收到，我跟仓库说一下", sender=NEXT)), 1.5)
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    received = [(it.kind, it.name.strip(), it.extras.get("sender") or "") for it in meta["items"]
                if it.side == "left" and it.kind != "sender"]
    assert received == [("video", "视频 4:38", ""), ("message", "收到，我跟仓库说一下", NEXT)]


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_nickname_row_the_top_edge_cut_names_no_sender(scale):
    # The view's top cuts the first nickname row by a few pixels: what OCR
    # reads of it is a guess, and the reply under it has no sender.
    entries = (Text("left", "行", sender=FIRST), Text("left", "收到，我跟仓库说一下", sender=NEXT))
    whole = render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale))
    nickname = next(t for t in whole.truth if t.kind == "sender")
    scroll = nickname.rect[1] + 3
    shown = render(ChatScene(key="flat_cut_top", entries=entries, avatars=True, scale=scale,
                             height=whole.height - scroll, scroll=scroll))
    rows = perfect_rows(shown)
    rows.append([[[nickname.rect[0], 0.0], [nickname.rect[2], 0.0], [nickname.rect[2], nickname.rect[3] - scroll],
                  [nickname.rect[0], nickname.rect[3] - scroll]], FIRST, 0.96])  # the engine still read the row
    assert [(t.kind, t.sender) for t in shown.truth if t.kind != "sender"] == [("message", ""), ("message", NEXT)]
    assert flat_items(shown, rows) == [("message", "left", ""), ("message", "left", NEXT)]
