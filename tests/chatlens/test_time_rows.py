"""Centred time rows in every form the client draws, read from the screenshot: a
clock after a part of the day or a date with its year is a time row where it
stands centred on the background, and a notice right under a time row stays a
notice of its own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Notice, Text, render
from scenes.model import Time
from scenes.scoring import perfect_rows
from scenes.style import Palette

WIDER_FORMS = ["上午 9:05", "下午 3:40", "昨天 下午 2:18", "2024年3月10日 08:00", "星期六 晚上 11:21"]


def analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return meta["items"]


def kinds_by_text(items):
    return {"".join(it.name.split()): it.kind for it in items}


@pytest.mark.parametrize("size, grey, scale", [(12, 150, 1.0), (10, 185, 1.0), (13, 140, 1.5), (11, 170, 2.0)])
def test_wider_time_forms_are_time_rows(size, grey, scale):
    entries = []
    for i, form in enumerate(WIDER_FORMS):
        entries += [Time(form, size=size), Text("left" if i % 2 else "right", "好的，我知道了")]
    scene = ChatScene(entries=tuple(entries), width=round(560 * scale), scale=scale,
                      palette=Palette(time_text=(grey, grey, grey)))
    kinds = kinds_by_text(analysed(scene))
    assert [kinds.get("".join(f.split())) for f in WIDER_FORMS] == ["time"] * len(WIDER_FORMS)


def test_a_bubble_that_reads_as_a_wider_form_stays_a_message():
    scene = ChatScene(entries=(Time("10:15"), Text("left", "下午 3:40"), Text("right", "上午 9:05")), width=560)
    kinds = kinds_by_text(analysed(scene))
    assert (kinds.get("下午3:40"), kinds.get("上午9:05")) == ("message", "message")


@pytest.mark.parametrize("time", ["10:15", "下午 3:40", "2024年3月10日 08:00"])
def test_a_notice_right_under_a_time_row_is_an_item_of_its_own(time):
    scene = ChatScene(entries=(Text("left", "在吗"), Time(time), Notice("你撤回了一条消息"),
                               Text("right", "刚才发错了")), width=560)
    kinds = kinds_by_text(analysed(scene))
    assert (kinds.get("".join(time.split())), kinds.get("你撤回了一条消息")) == ("time", "system")
