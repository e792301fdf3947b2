"""A message whose first line ends in a colon ("关于…再说明一下：第一，…")
has a quote's shape in its text alone; drawn as one bubble, with no bar and
no quote panel apart from it, it stays one plain message at any scale."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, render
from scenes.scoring import perfect_rows

LONG = ("关于新版合同的几个条款我再说明一下：第一，付款周期改为三十天；第二，质保期延长到两年；"
        "第三，如果交货延迟超过一周，按每天千分之五计算违约金。请大家看一下有没有问题，没有的话周五前签回")


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_bubble_opening_with_a_colon_line_is_no_quote_reply(scale):
    shown = render(ChatScene(width=900, scale=scale, key="colon-first-line",
                             entries=(Text("left", "好的"), Text("left", LONG), Text("right", "嗯"))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    names = [it.name.replace(" ", "") for it in meta["items"] if it.kind == "message"]
    assert not any("引用" in n for n in names)
    assert any(n.startswith("关于新版合同的几个条款我再说明一下：第一，") and n.endswith("周五前签回") for n in names)
