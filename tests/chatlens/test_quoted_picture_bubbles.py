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



def test_a_short_reply_under_a_quoted_thumbnail_keeps_its_bubble_from_the_engine(scene_ocr):
    # A generated group chat at 100 %: the engine's rows of a short own reply
    # under a quoted thumbnail, whose pixels break the bubble's flat fill
    # around the lines; the reply line still sits on the green fill that
    # frames the bubble, as no photo's text does.
    from kestrix import chatlens as cl
    from scenes.generator import generate_scene
    from scenes.render import render

    shown = render(generate_scene(1034, profile="classic"))
    rows, _elapsed = scene_ocr(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=cl._get_crop_ocr_engine())
    reply = next(t for t in shown.truth if t.kind == "message" and t.text.startswith("OK的"))
    x1, y1, x2, y2 = reply.rect
    inside = [it for it in meta["items"]
              if min(it.rect[2], x2) > max(it.rect[0], x1) and min(it.rect[3], y2) > max(it.rect[1], y1)]
    assert [it.kind for it in inside] == ["message"]
    assert inside[0].name.startswith("OK的")
