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
