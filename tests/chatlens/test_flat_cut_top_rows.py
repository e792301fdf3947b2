"""A view whose top edge cut a received message's nickname row: what shows
of that sender's run is still a received message, without a sender (no
reader can name it): a voice bubble whose icon OCR read into its seconds
("·14\\""), and a picture."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Time, Voice, render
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
