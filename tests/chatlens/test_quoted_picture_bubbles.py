"""A quote reply that quotes a picture shows a thumbnail in its quote panel:
the bubble is one message, never a picture item of its own."""
import pytest

from scaled_chat import analysed_scaled
from scenes import ChatScene, Quote, Text


def _scene() -> ChatScene:
    return ChatScene(entries=(
        Text("left", "那我明天早上去前台取"),
        Quote("left", "好的", quoted_author="郑浩", quoted_text="图片", quoted_picture=True, picture_seed=7),
        Text("right", "收到"),
    ), width=600)


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_received_quote_panel_thumbnail_is_no_picture_item(scale):
    _shown, items = analysed_scaled(_scene(), scale)
    assert [it.kind for it in items if it.kind in ("image", "video", "media")] == []
    assert any("好的" in it.name for it in items)
