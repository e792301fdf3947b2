"""One-character short replies that OCR misreads ("区" for "对")."""
import pytest

from bubble_helpers import item
from kestrix import chatlens as cl


@pytest.mark.parametrize("text, expected", [
    (None, ""), ("", ""), (" 区 ", "对"), ("区区", "区区"), ("嗯", "嗯"), ("好 ", "好"), ("  你好  ", "你好"),
])
def test_normalize_reading(text, expected):
    assert cl._normalize_short_reply_ocr(text) == expected


def test_misread_message_names_are_repaired_on_a_copy():
    src = item("区 ", rect=(1, 2, 3, 4), extras={"sender": "王芳 @ 微信"}, aid="a", selected=True)
    bare = item("区", side="right")
    (fixed, fixed_bare) = cl._fix_short_reply_message_names([src, bare])
    assert fixed.name == "对 " and fixed_bare.name == "对 "
    assert fixed is not src and src.name == "区 "
    assert (fixed.rect, fixed.side, fixed.aid, fixed.selected, fixed.extras, fixed.class_name) == (
        (1, 2, 3, 4), "left", "a", True, {"sender": "王芳 @ 微信"}, src.class_name)


def test_items_without_a_repair_come_back_as_the_same_objects():
    items = [item("对"), item("区", kind="system"), item("好的"), item("好 "), item("区区")]
    out = cl._fix_short_reply_message_names(items)
    assert out == items and all(a is b for a, b in zip(out, items))
    assert out is not items
    assert cl._fix_short_reply_message_names([]) == []


# The page read the reply "对" as "区": the tree shows the reply once, as
# drawn, and no recovery of lines the items lack adds the misreading back.
@pytest.mark.parametrize("scale, face, avatars", [(1.0, "WenQuanYi Zen Hei", False), (1.25, "Noto Sans CJK SC", True)])
def test_a_misread_reply_comes_out_once_as_drawn(scale, face, avatars):
    from scenes import ChatScene, Text, Time, render
    from scenes.scoring import perfect_rows

    shown = render(ChatScene(key="misread_reply", scale=scale, font=face, avatars=avatars, width=round(640 * scale),
                             entries=(Time("14:20"), Text("right", "这个方案可以吗"), Text("left", "对"),
                                      Text("right", "那我发给客户了"))))
    rows = [[corners, "区" if text == "对" else text, score] for corners, text, score in perfect_rows(shown)]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    assert [it.name.strip() for it in meta["items"] if it.kind == "message" and it.side == "left"] == ["对"]
