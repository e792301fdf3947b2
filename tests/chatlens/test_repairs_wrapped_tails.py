"""A wrapped message whose last line is one to four ideographs keeps that
line: the name clean-up must not take it for a nickname glued on the end."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.scoring import perfect_rows

FULL_LINE = "还有华南区的退货明细也一起发我，另外麻烦把上周的销售"   # fills a bubble at 640 px


def bare(text):
    return "".join(text.split())


@pytest.mark.parametrize("message", [
    FULL_LINE + "表", FULL_LINE + "报表", FULL_LINE + "报表明细",
    "季度华东区的数据，还有华南区的退货明细也一起发我，谢谢",
])
@pytest.mark.parametrize("side", ["left", "right"])
def test_a_short_last_line_of_a_wrapped_message_is_kept(message, side):
    shown = render(ChatScene(key="wrapped", width=640, entries=(Text(side, message),)))
    assert len(shown.text_boxes) == 2
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [(it.kind, it.side, bare(it.name)) for it in meta["items"]] == [("message", side, message)]


@pytest.mark.parametrize("name, cleaned", [
    ("另外麻烦把上周的销售报表再发我一份， 谢谢", "另外麻烦把上周的销售报表再发我一份， 谢谢"),
    ("请在周五之前、 回复", "请在周五之前、 回复"),
    (FULL_LINE + " 报表", FULL_LINE + " 报表"),
    # a nickname after a short line, or after a finished sentence, still goes
    ("这批货下午出库 王芳", "这批货下午出库"),
    ("另外麻烦把上周的销售报表再发我一份。 王芳", "另外麻烦把上周的销售报表再发我一份。"),
    ("货已经到了 请查收明细 王芳", "货已经到了 请查收明细"),
    (FULL_LINE + " Kiwi_88", FULL_LINE),
])
def test_wrapped_tails_against_nicknames(name, cleaned):
    assert cl._strip_trailing_embedded_sender_name(name) == cleaned
