"""Time rows and notices in the client's forms: a recall's link word, the
red packet's icon, the new-messages divider, notices wrapped to centred
lines, and the short gap around them."""
from __future__ import annotations

import numpy as np
import pytest

from scenes import ChatScene, Notice, Text, Time, render
from scenes import style

WIDTH = 560


def _shown(*entries, scale=1.0):
    return render(ChatScene(entries=entries, width=WIDTH, scale=scale))


def _pixels(scene, rect):
    x1, y1, x2, y2 = (v - o for v, o in zip(rect, scene.origin * 2))
    return np.asarray(scene.image.convert("RGB"))[y1:y2, x1:x2].reshape(-1, 3)


def _tinted(pixels, warm):
    """How many pixels lean to red (warm) or to blue by more than a grey's spread."""
    rgb = pixels.astype(int)
    lean = rgb[:, 0] - rgb[:, 2] if warm else rgb[:, 2] - rgb[:, 0]
    return int((lean > 30).sum())


@pytest.mark.parametrize("notice, text", [
    (Notice("你撤回了一条消息", link="重新编辑"), "你撤回了一条消息 重新编辑"),
    (Notice("王芳领取了你的红包", mark="red_packet"), "王芳领取了你的红包"),
    (Notice("以下为新消息", mark="divider"), "以下为新消息"),
])
def test_a_notice_reads_as_its_text_and_link_on_one_line(notice, text):
    scene = _shown(notice)
    (row,) = scene.truth
    assert (row.kind, row.side, row.text) == ("system", "center", text)
    assert [b.text for b in scene.text_boxes] == [text]


def test_the_link_word_and_the_red_packet_are_drawn_in_their_colours():
    plain = _shown(Notice("你撤回了一条消息"), scale=2.0)
    assert _tinted(_pixels(plain, plain.truth[0].rect), warm=False) == 0
    link = _shown(Notice("你撤回了一条消息", link="重新编辑"), scale=2.0)
    assert _tinted(_pixels(link, link.truth[0].rect), warm=False) > 20
    packet = _shown(Notice("王芳领取了你的红包", mark="red_packet"), scale=2.0)
    x1, y1, x2, y2 = packet.truth[0].rect
    assert _tinted(_pixels(packet, (x1 - 40, y1 - 8, x1, y2 + 8)), warm=True) > 100   # the icon
    assert _tinted(_pixels(packet, packet.truth[0].rect), warm=True) > 20            # "红包"


def test_a_long_notice_wraps_to_centred_lines_and_stays_one_item():
    text = "“王芳”邀请“李建国”、“陈小雨”、“欧阳娜娜”、“黄晓明”和“司马光明”加入了群聊，群聊参与人还有：张伟、刘洋"
    scene = _shown(Notice(text))
    (row,) = scene.truth
    assert row.text == text and len(scene.text_boxes) == 2
    for box in scene.text_boxes:
        assert abs((box.rect[0] + box.rect[2]) / 2 - WIDTH / 2) <= 2


@pytest.mark.parametrize("entry", [Time("下午3:05", pad=0), Notice("以下为新消息", mark="divider", pad=0)])
def test_a_short_pad_brings_the_next_bubble_closer(entry):
    def gap(e):
        scene = _shown(e, Text("left", "好的"))
        centred, bubble = scene.truth
        return bubble.rect[1] - centred.rect[3]
    loose = Time("下午3:05") if isinstance(entry, Time) else Notice("以下为新消息", mark="divider")
    assert gap(entry) == gap(loose) - style.CENTER_ROW_GAP


@pytest.mark.parametrize("bad", [dict(mark="banner"), dict(pad=-1)])
def test_a_notice_checks_its_dressing(bad):
    with pytest.raises(ValueError):
        Notice("你撤回了一条消息", **bad)
