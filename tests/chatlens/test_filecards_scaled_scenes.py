"""File cards beside avatars and at large display scales: the card's icon is
never a picture of its own, and the card stays one file message."""
from __future__ import annotations

import pytest

from scaled_chat import analysed_scaled
from scenes import ChatScene, File, Text

CARDS = ChatScene(key="cards", width=700, entries=(
    File("left", "合同扫描件.pdf", "1.2M"), Text("left", "请查收"), File("right", "设计稿终版.zip", "12.5M"),
    File("left", "会议纪要.docx", "36K"), Text("left", "好的收到")))


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5])
@pytest.mark.parametrize("avatars", [False, True])
def test_a_file_icon_is_no_picture(scale, avatars):
    _shown, items = analysed_scaled(ChatScene(**{**CARDS.__dict__, "avatars": avatars}), scale)
    assert [it.rect for it in items if it.kind in ("image", "video")] == []
    assert len([it for it in items if it.kind == "message" and "." in it.name]) == 3


@pytest.mark.parametrize("scale", [1.5, 1.75])
def test_file_cards_at_large_scales_stay(scale):
    shown, items = analysed_scaled(CARDS, scale)
    names = [it.name for it in items if it.kind == "message"]
    for card in (t for t in shown.truth if "file_name" in t.extras):
        assert [n for n in names if card.extras["file_name"] in n], card.extras["file_name"]
