"""Pruning by the column model: text on media, and items in no column."""
import pytest

import kestrix.chatlens as cl
from chat_items import item

ORIGIN = (0, 0)
PIC = item("图片", (100, 100, 500, 400), kind="image")


def mid(items, origin=ORIGIN, img_w=1000):
    return cl._prune_mid_media_mislabels(items, origin=origin, img_w=img_w)


def off(items, origin=ORIGIN, img_w=1000):
    return cl._prune_offcolumn_message_items(items, origin=origin, img_w=img_w)


@pytest.mark.parametrize("it, kept", [
    (item("图上的字", (200, 200, 300, 230)), False),
    (item("图上的字", (40, 200, 300, 230)), True),
    (item("图上的字", (600, 200, 700, 230)), True),
    (item("10:30", (200, 200, 300, 230)), True),
    (item("张三撤回了一条消息", (200, 200, 300, 230)), True),
    (item("图上的字", (200, 200, 300, 230), kind="time"), True),
    (item("图上的字", (200, 200, 300, 230), kind="system"), True),
])
def test_mid_media(it, kept):
    assert mid([PIC, it]) == ([PIC, it] if kept else [PIC])


def test_mid_media_overlap_threshold():
    # area 400*300 = 120000; a 300 px wide strip straddling the bottom edge.
    def straddling(height_inside):
        return item("字", (100, 400 - height_inside, 400, 400 - height_inside + 200), side="")
    hit = straddling(84)     # inter 300*84 = 25200; union 120000 + 60000 - 25200 = 154800 -> 0.1628
    assert mid([PIC, hit]) == [PIC]
    low = item("字", (100, 390, 400, 600))   # inter 3000, iou < 0.12, centre outside
    assert mid([PIC, low]) == [PIC, low]


def test_media_item_needs_an_edge_column():
    assert mid([item("m", (300, 100, 600, 400), kind="media")]) == []
    kept = item("m", (30, 100, 600, 400), kind="media")
    assert mid([kept]) == [kept]


def test_mid_media_switched_off():
    it = item("图上的字", (200, 200, 300, 230))
    assert mid([it]) == [it]
    assert mid([PIC, it], img_w=0) == [PIC, it]
    assert mid([]) == []


@pytest.mark.parametrize("it, kept", [
    (item("你好", (300, 500, 600, 530)), False),
    (item("你好", (600, 500, 880, 530)), True),
    (item("张三 @ 微信", (60, 10, 200, 30), kind="sender"), False),
    (item("张三 @ 微信", (50, 10, 200, 30), kind="sender"), True),
    (item("张三 @ 微信", (800, 10, 990, 30), kind="sender"), False),
    (item("张三加入了群聊", (0, 10, 50, 30), kind="system"), True),
    (item("hello", (300, 10, 700, 30), kind="system"), False),
    (item("语音", (300, 500, 600, 530), kind="voice"), False),
    (item("视频", (300, 500, 600, 530), kind="video"), True),
    (item("10:30", (450, 500, 550, 530)), True),
    (item("10:30", (450, 500, 550, 530), kind="time"), True),
    (item("张三邀请李四加入了群聊啊", (300, 10, 700, 30), kind="system"), True),
])
def test_offcolumn(it, kept):
    assert off([it]) == ([it] if kept else [])


def test_offcolumn_centre_bar_uses_local_coordinates():
    bar = item("管理员邀请了新成员到本群里", (1300, 10, 1700, 30), kind="system")
    assert off([bar], origin=(1000.9, 0)) == [bar]
    assert off([bar], origin=(0, 0)) == []


def test_offcolumn_switched_off_and_empty():
    it = item("你好", (300, 500, 600, 530))
    assert off([it], img_w=0) == [it]
    assert off([]) == []


def test_centre_inside_rect_is_closed():
    assert cl._item_center_inside_rect((90, 90, 110, 110), (100, 100, 200, 200))
    assert not cl._item_center_inside_rect((90, 90, 109, 110), (100, 100, 200, 200))


@pytest.mark.parametrize("rect, kept", [
    ((30, 100, 200, 126), True),    # text of a bubble at x 20, inside its 10 px padding
    ((42, 100, 200, 126), True),
    ((44, 100, 200, 126), False),   # no bubble that starts in the column holds it
])
def test_offcolumn_keeps_text_inside_a_left_bubble(rect, kept):
    # a 560 px view: the left column reaches x 28; the bubble body starts at 20
    it = item("好的，明天上午发给你", rect)
    assert off([it], img_w=560) == ([it] if kept else [])
