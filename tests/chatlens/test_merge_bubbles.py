"""The same-bubble decision for two neighbouring message items, and the pass
that merges the lines of one received bubble down a whole list."""
import pytest

from kestrix import chatlens as cl
from quote_scene import BAR, BUBBLE, fill, item, screen

W = 640


def at(text, top, h=20, x1=40, x2=300, **kw):
    return item(text, (x1, top, x2, top + h), **kw)


def decide(prev, cur, img=None, origin=(0, 0), img_w=W):
    return cl._should_merge_bubble_message_lines(prev, cur, img_w=img_w, image_bgr=img, origin=origin)


@pytest.mark.parametrize("prev, cur", [
    (at("今天下午开会", 100, side="right"), at("记得带电脑", 125, side="right")),
    (at("今天下午开会", 100), at("记得带电脑", 125, side="right")),
    (at("今天下午开会", 100, kind="image"), at("记得带电脑", 125)),
    (at("今天下午开会", 100), at("记得带电脑", 125, split_from_merged=True)),
])
def test_only_left_message_pairs_are_merged(prev, cur):
    assert decide(prev, cur) is False


def test_two_readings_of_one_line_merge_even_as_short_replies():
    assert decide(at("好的", 100), at("好的", 110)) is True


def test_wrapped_address_line_merges_up_to_38_px_below():
    upper = at("广东省深圳市南山区科技园路一号", 100)
    assert decide(upper, at("A座", 156)) is True       # gap 36
    assert decide(upper, at("A座", 159)) is False      # gap 39


@pytest.mark.parametrize("gap, want", [(26, True), (27, False), (-6, True), (-7, False)])
def test_plain_gap_limits(gap, want):
    # a quote-block line and the line below it, without a screenshot
    assert decide(at("店长：", 100), at("明天到货", 120 + gap)) is want


@pytest.mark.parametrize("gap, want", [(20, True), (21, False)])
def test_lines_without_quote_lines_merge_up_to_20_px(gap, want):
    assert decide(at("今天下午三点开会", 100), at("记得带上电脑", 120 + gap)) is want


@pytest.mark.parametrize("bottom, want", [(300, True), (301, False)])
def test_pairs_over_200_px_high_are_apart(bottom, want):
    upper = item("今天下午三点开会", (40, 100, 300, 280))
    assert decide(upper, item("记得带上电脑", (40, 290, 300, bottom))) is want


def test_short_reply_under_a_longer_line_is_its_own_message():
    assert decide(at("今天下午三点开会吗", 100), at("好的", 125)) is False      # 9 characters: rule 19
    assert decide(at("今天下午三点要开会吗", 100), at("好的", 125)) is False    # 10
    assert decide(at("今天下午三点要不要开会", 100), at("好的", 125)) is False  # 11: rule 8


@pytest.mark.parametrize("s1, s2, want", [("张三", "李四", False), ("张三", "张三 @ 微信", True), ("", "", True)])
def test_different_senders_never_merge(s1, s2, want):
    assert decide(at("今天下午三点开会", 100, sender=s1), at("记得带上电脑", 125, sender=s2)) is want


def test_external_sender_on_one_side_only_keeps_them_apart():
    assert decide(at("今天下午三点开会", 100), at("记得带上电脑", 125, sender="张三 @ 微信")) is False


@pytest.mark.parametrize("upper, lower", [
    ("今天下午三点开会", "3条新消息"), ("今天下午三点开会", "报价单.pdf"), ("今天下午三点开会", "张三 @ 微信"),
    ("@甲 @乙", "今天下午三点开会")])
def test_texts_that_stand_alone_are_not_merged(upper, lower):
    assert decide(at(upper, 100), at(lower, 125)) is False


def quoted_upper_image():
    img = fill(screen(), (40, 100, 300, 160), BUBBLE)
    return fill(img, (50, 104, 53, 156), BAR)


LONG_LOWER = "我已经收到了谢谢你们的帮助真的非常感谢"   # 19 characters


def test_reply_under_a_quote_bar_merges_across_a_wider_gap():
    upper = item("店长 明天到货", (40, 100, 300, 160))
    lower = item(LONG_LOWER, (40, 190, 300, 210))      # 30 px below
    assert decide(upper, lower) is False                # without a screenshot: plain limit 26
    assert decide(upper, lower, img=quoted_upper_image()) is True


def test_short_text_under_a_quote_bar_is_its_own_message_unless_the_quote_reaches_it():
    img = fill(screen(), (40, 100, 300, 200), BUBBLE)
    fill(img, (50, 104, 53, 140), BAR)
    upper = item("店长 明天到货", (40, 100, 300, 200))
    assert decide(upper, item("好的", (40, 210, 300, 230)), img=img) is False
    assert decide(upper, item("收到了谢谢", (40, 210, 300, 230)), img=img) is False
    # the same short text close under the bar: the quote block shows above it
    assert decide(item("店长 明天到货", (40, 100, 300, 145)), item("收到了谢谢", (40, 150, 300, 170)), img=img) is True


def test_quote_line_pairs_in_one_column_merge():
    assert decide(at("店长：", 100), at("明天到货", 130)) is True


@pytest.mark.parametrize("left, want", [(60, True), (99, False)])
def test_left_column_pairs_merge_wherever_the_screenshot_lies(left, want):
    origin = (500, 40)
    upper = item("今天下午开会", (500 + left, 140, 500 + left + 140, 160))
    lower = item("记得带电脑", (500 + left + 150, 175, 500 + left + 260, 195))   # 15 px below, no overlap
    assert decide(upper, lower, origin=origin, img_w=1000) is want


@pytest.mark.parametrize("s2, want", [("张三", True), ("李四", False)])
def test_clause_tail_of_the_same_sender_merges(s2, want):
    upper = item("我们明天见面的时候，", (200, 100, 400, 120), sender="张三")
    lower = item("带上", (410, 139, 460, 159), sender=s2)     # 19 px below, no overlap
    assert decide(upper, lower) is want


# -- the pass -------------------------------------------------------------------

def merge(items, **kw):
    return cl._merge_adjacent_bubble_message_items(items, img_w=W, **kw)


def test_pass_needs_img_w_and_leaves_short_lists_alone():
    with pytest.raises(TypeError):
        cl._merge_adjacent_bubble_message_items([])
    one = [at("你好", 100)]
    assert merge(one) == one


def test_three_lines_of_one_bubble_become_one_item():
    lines = [at("今天下午三点", 100), at("在三楼会议室", 125), at("讨论下季度计划", 150)]
    (out,) = merge(list(reversed(lines)))
    assert out.name == "今天下午三点 在三楼会议室 讨论下季度计划 "
    assert out.rect == (40, 100, 300, 170)


def test_items_come_back_top_down_and_left_to_right():
    a, b, c = at("甲", 300, side="right"), at("乙", 100, x1=400, x2=500, side="right"), at("丙", 100, side="right")
    assert merge([a, b, c]) == [c, b, a]


def test_picture_between_two_lines_keeps_them_apart():
    items = [at("今天下午三点", 100, sender="张三"), at("图片", 122, kind="image"), at("在三楼会议室", 144, sender="张三")]
    assert merge(items) == items


def test_own_messages_are_never_merged():
    items = [at("今天下午三点", 100, side="right"), at("在三楼会议室", 125, side="right")]
    assert merge(items) == items


# --- two bubbles of one sender ---------------------------------------------------
@pytest.fixture(scope="module")
def burst():
    """One sender's two bubbles, the lower one reading as a wrapped continuation
    of the upper, and a long text wrapped inside one bubble."""
    from scenes import ChatScene, Text, render
    return render(ChatScene(width=W, entries=(
        Text("left", "大家早上好，今天的物流单号我发群里了", sender="王芳 @ 微信"),
        Text("left", "SF1234567890 请注意查收", sender="王芳 @ 微信"),
        Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，谢谢",
             sender="李强 @ 微信"),
    )))


def _line_items(scene, grow=3):
    """The text lines as message items, grown by 3 px as the list's line clusters are."""
    from scenes.scoring import perfect_rows
    out = []
    for quad, text, _ in perfect_rows(scene):
        if "@" not in text:
            (x1, y1), (x2, y2) = quad[0], quad[2]
            out.append(item(text, (int(x1), int(y1) - grow, int(x2), int(y2) + grow),
                            sender="王芳 @ 微信" if len(out) < 2 else "李强 @ 微信"))
    return out


def test_chat_background_between_two_lines_parts_their_bubbles(burst):
    upper, lower, wrap1, wrap2 = _line_items(burst)
    assert decide(upper, lower) is True                       # the texts alone read as one wrapped line
    assert decide(upper, lower, img=burst.bgr(), origin=burst.origin) is False
    assert decide(wrap1, wrap2, img=burst.bgr(), origin=burst.origin) is True


def test_a_burst_of_one_sender_keeps_its_bubbles_apart(burst):
    from scenes.scoring import normalise_text, perfect_rows
    _, meta = cl.build_pseudo_tree(burst.image, perfect_rows(burst), mode="message", origin=burst.origin)
    texts = [normalise_text(it.name) for it in meta["items"] if it.kind == "message"]
    truth = [normalise_text(t.text) for t in burst.of_kind("message")]
    assert texts == truth
