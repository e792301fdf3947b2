"""A sender glued to the front of a message moves into its sender; left clusters told as nickname rows."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


@pytest.mark.parametrize("name, expected", [
    (None, ("", "")), ("", ("", "")), ("你好", ("你好", "")), ("张三微信 你好", ("你好", "张三微信")),
    ("张三微信 你好 世界", ("张三微信 你好 世界", "")), ("张三微信 @李四", ("张三微信 @李四", "")),
    ("张三 你好", ("张三 你好", "")), ("张三（售后）：已发货 好", ("张三（售后）：已发货 好", "")),
])
def test_plain_nickname_prefix(name, expected):
    assert cl._split_name_sender(name) == expected


@pytest.mark.parametrize("it", [
    item("张三 @ 微信 你好", side="right"), item("张三 @ 微信 你好", side=""),
    *[item("张三 @ 微信 你好", kind=k) for k in ("sender", "time", "system", "image", "video")],
    item("张三 @ 微信"), item("你好"), item(""),
    item("张三@港信 你好"),   # the repaired sender is not written in the name
])
def test_items_that_stay(it):
    assert cl._try_split_embedded_sender(it) == it


@pytest.mark.parametrize("name, body, sender", [
    ("张三 @ 微信 你好", "你好 ", "张三 @ 微信"), ("张三@微信 你好", "你好 ", "张三 @ 微信"),
    ("张三微信 你好", "你好 ", "张三微信"),
])
def test_items_that_split(name, body, sender):
    it = item(name, (10, 100, 300, 140), note=1)
    out = cl._try_split_embedded_sender(it)
    assert (out.name, out.extras, out.rect) == (body, {"note": 1, "sender": sender}, it.rect)
    assert it.extras == {"note": 1}


@pytest.mark.parametrize("joined, expected", [
    ("", False), ("张三 @ 微信", True), ("123@微信", True), ("张三@港信", True), ("张三 @ 某某科技有限公司", True),
    ("张三", False), ("好", False), ("@张三", False), (None, False),
])
def test_left_sender_row_clusters(joined, expected):
    sub = [box("x", 0, 0, 10, 10)]
    assert cl._is_left_sender_row_cluster(joined, sub, sub, x1=0, y1=0, x2=10, y2=10) is expected
    assert cl._is_left_sender_row_cluster(joined, [], [], x1=5, y1=5, x2=500, y2=90) is expected
