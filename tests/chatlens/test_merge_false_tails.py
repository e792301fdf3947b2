"""Picture items that are really text: false "图片" tails folded back into the
text above them, and one-line text bubbles taken for pictures demoted to
text.  The tail's text comes from its OCR lines or, failing those, from crop
OCR of the screenshot with the real engine."""
import pytest

from kestrix import chatlens as cl
from quote_scene import BUBBLE, box, fill, item, screen
from scenes import ChatScene, Text, render

TEXT_ABOVE = "今天下午三点我们在公司楼下见"    # 14 characters, no final punctuation
TEXT_CLASS = "Vodizu::ChatTextItemView"


def text_item(name=TEXT_ABOVE, rect=(40, 100, 300, 140), side="left", **extras):
    return item(name, rect, side=side, **extras)


def tail(rect=(40, 142, 300, 182), name="图片", side="left", **extras):
    return item(name, rect, kind="image", side=side, **extras)


TAIL_LINE = box("好的我知道了", 60, 150, 160, 172)   # inside the tail's core


class FailingEngine:
    """An OCR engine whose every call fails."""

    def __call__(self, image, **kwargs):
        raise RuntimeError("engine broke")


class BlindEngine:
    """An OCR engine that reads nothing."""

    def __call__(self, image, **kwargs):
        return None, 0.01


# -- the tail test ----------------------------------------------------------------

@pytest.mark.parametrize("prev, cur, want", [
    (text_item(), tail(), True),
    (text_item(), tail(name="[图片]"), True),
    (text_item(), tail(name=" 图片 "), True),
    (text_item(), tail(name="图片和文字"), True),
    (text_item(), tail(name="[图片]和文字"), False),
    (text_item(name=TEXT_ABOVE[:12]), tail(), True),       # 12 characters
    (text_item(name=TEXT_ABOVE[:11]), tail(), False),
    (text_item(name=TEXT_ABOVE + "。 "), tail(), False),   # final punctuation, blanks after it
    (text_item(name=TEXT_ABOVE + ";"), tail(), False),
    (text_item(), tail(rect=(40, 152, 300, 192)), True),   # gap 12
    (text_item(), tail(rect=(40, 153, 300, 193)), False),  # gap 13
    (text_item(), tail(rect=(40, 136, 300, 176)), True),   # gap -4
    (text_item(), tail(rect=(40, 135, 300, 175)), False),  # gap -5
    (text_item(), tail(side="right"), False),
    (text_item(side="center"), tail(side="center"), False),
    (text_item(), tail(rect=(40, 142, 300, 200)), False),  # 58 high
    (text_item(), tail(rect=(40, 142, 140, 182)), False),  # 100 x 40: not wide enough
    (text_item(rect=(400, 100, 600, 140)), tail(), False),  # no horizontal overlap
])
def test_false_tail_test(prev, cur, want):
    assert cl._looks_like_false_image_text_tail(prev, cur) is want


# -- the tail merge ---------------------------------------------------------------

def test_tail_read_from_its_lines_joins_the_text_above():
    above = text_item(aid="", sender="张三")
    out = cl._merge_false_image_text_tails([tail(sender="李四"), above], boxes=[TAIL_LINE])
    assert out == [cl.PseudoItem(name=TEXT_ABOVE + " 好的我知道了 ", class_name=TEXT_CLASS, aid=cl._BUBBLE_AID, side="left",
                                 rect=(40, 100, 300, 182), selected=False, kind="message", extras={"sender": "张三"})]


def test_two_tails_one_under_the_other_are_both_absorbed():
    second = tail(rect=(40, 186, 300, 226))
    lines = [TAIL_LINE, box("明天", 60, 194, 120, 216)]
    (out,) = cl._merge_false_image_text_tails([text_item(), tail(), second], boxes=lines)
    assert out.name == TEXT_ABOVE + " 好的我知道了明天 "      # a short tail is glued on
    assert out.rect == (40, 100, 300, 226)


def test_tail_reading_as_a_picture_word_keeps_the_text_and_joins_the_rect():
    (out,) = cl._merge_false_image_text_tails([text_item(), tail()], boxes=[box("[图片]", 60, 150, 120, 172)])
    assert (out.name, out.rect) == (TEXT_ABOVE + " ", (40, 100, 300, 182))


def test_lists_without_tails_come_back_sorted_and_short_lists_alone():
    a, b = text_item(rect=(40, 200, 300, 240)), text_item(rect=(40, 100, 300, 140))
    assert cl._merge_false_image_text_tails([a, b]) == [b, a]
    assert cl._merge_false_image_text_tails([a]) == [a]


def test_tail_is_only_compared_with_the_item_sorted_right_above_it():
    other_column = item("好的", (400, 141, 600, 150), side="right")
    items = [text_item(), other_column, tail()]
    assert cl._merge_false_image_text_tails(items, boxes=[TAIL_LINE]) == items


# regressions: no reading, no change

@pytest.mark.parametrize("kwargs", [
    {},                                                        # neither OCR lines nor a screenshot
    {"image_bgr": "screenshot", "ocr_engine": FailingEngine()},
])
def test_tail_that_cannot_be_read_stays_a_picture(kwargs):
    if kwargs.get("image_bgr") == "screenshot":
        kwargs["image_bgr"] = fill(screen(), (40, 100, 300, 182), BUBBLE)
    items = [text_item(), tail()]
    assert cl._merge_false_image_text_tails(items, **kwargs) == items


def test_tail_stays_a_picture_when_no_crop_engine_can_be_had(monkeypatch):
    monkeypatch.setattr(cl, "_crop_ocr_engine", False)   # creating the shared engine failed
    items = [text_item(), tail()]
    img = fill(screen(), (40, 100, 300, 182), BUBBLE)
    assert cl._merge_false_image_text_tails(items, image_bgr=img) == items
    assert cl._demote_text_line_fake_images([line_picture()], image_bgr=img) == [line_picture()]


def test_tail_that_reads_as_nothing_is_absorbed():
    img = fill(screen(), (40, 100, 300, 182), BUBBLE)
    (out,) = cl._merge_false_image_text_tails([text_item(), tail()], image_bgr=img, ocr_engine=BlindEngine())
    assert (out.name, out.rect) == (TEXT_ABOVE + " ", (40, 100, 300, 182))


# -- crop OCR with the real engine -------------------------------------------------

WRAPPED = "我们明天下午三点在公司楼下的咖啡店见面然后一起去看房子可以吗"


@pytest.fixture(scope="module")
def wrapped_bubble():
    """A received text bubble that wraps onto a short second line, and its OCR lines."""
    return render(ChatScene(entries=(Text("left", WRAPPED),), origin=(100, 50), key="wrapped-tail"))


def second_line_items(scene, lines):
    """The first OCR line as a text item, the second as a false picture tail."""
    first, second = lines[0], lines[1]
    ox, oy = scene.origin
    above = item(first.text, (int(first.x1) - 10 + ox, int(first.y1) - 8 + oy, int(first.x2) + 10 + ox,
                              int(first.y2) + 2 + oy))
    cut = tail(rect=(int(second.x1) - 10 + ox, above.rect[3] + 1, int(second.x1) + 100 + ox, above.rect[3] + 23))
    return above, cut, second.text


def test_tail_without_lines_is_read_by_crop_ocr(wrapped_bubble, scene_ocr, ocr_engine):
    lines = cl.parse_rapidocr_result(scene_ocr.rows(wrapped_bubble))
    above, cut, second_text = second_line_items(wrapped_bubble, lines)
    out = cl._merge_false_image_text_tails([above, cut], origin=wrapped_bubble.origin,
                                           image_bgr=wrapped_bubble.bgr(), ocr_engine=ocr_engine)
    assert len(out) == 1
    assert out[0].name.endswith(" ") and out[0].name.startswith(above.name)
    assert out[0].name.replace(" ", "") == above.name + second_text   # crop OCR read the second line
    assert out[0].rect[3] == cut.rect[3]


def test_text_line_picture_is_demoted_by_crop_ocr(wrapped_bubble, scene_ocr, ocr_engine):
    lines = cl.parse_rapidocr_result(scene_ocr.rows(wrapped_bubble))
    _, cut, second_text = second_line_items(wrapped_bubble, lines)
    (out,) = cl._demote_text_line_fake_images([cut], origin=wrapped_bubble.origin, image_bgr=wrapped_bubble.bgr(),
                                              ocr_engine=ocr_engine)
    assert out.name.endswith(" ") and out.name.replace(" ", "") == second_text
    assert (out.kind, out.class_name) == ("message", TEXT_CLASS)
    assert out.extras == {"detector": "demote_text_line_image"}


# -- text-line picture demotion -----------------------------------------------------

def line_picture(rect=(40, 300, 200, 340), side="left", name="图片", **extras):
    return item(name, rect, kind="image", side=side, **extras)


def test_text_line_picture_with_a_reply_becomes_a_message():
    pic = line_picture(aid="")
    (out,) = cl._demote_text_line_fake_images([pic], boxes=[box("好的", 60, 310, 100, 330)])
    assert out == cl.PseudoItem(name="好的 ", class_name=TEXT_CLASS, aid=cl._BUBBLE_AID, side="left",
                                rect=pic.rect, selected=False, kind="message",
                                extras={"detector": "demote_text_line_image"})


@pytest.mark.parametrize("detector, want", [("crop", "crop"), ("", "demote_text_line_image")])
def test_existing_detector_is_kept(detector, want):
    (out,) = cl._demote_text_line_fake_images([line_picture(detector=detector)], boxes=[box("好的", 60, 310, 100, 330)])
    assert out.extras["detector"] == want


@pytest.mark.parametrize("pic", [
    line_picture(side="center"), line_picture(side=""), line_picture(rect=(40, 300, 140, 340)),
    item("好的", (40, 300, 200, 340), kind="video")])
def test_other_pictures_pass_through(pic):
    assert cl._demote_text_line_fake_images([pic], boxes=[box("好的", 60, 310, 100, 330)]) == [pic]


def test_lines_near_the_edge_of_the_picture_still_give_its_text():
    # outside the core (its top 4 rows), inside the rect grown by 6
    (out,) = cl._demote_text_line_fake_images([line_picture()], boxes=[box("好的", 60, 296, 100, 306)])
    assert out.name == "好的 "


@pytest.mark.parametrize("reading", ["图片", "[图片]"])
def test_picture_reading_as_a_picture_word_is_removed(reading):
    assert cl._demote_text_line_fake_images([line_picture()], boxes=[box(reading, 60, 310, 100, 330)]) == []


def test_picture_reading_as_nothing_is_removed():
    img = fill(screen(), (40, 300, 200, 340), BUBBLE)
    assert cl._demote_text_line_fake_images([line_picture()], image_bgr=img, ocr_engine=BlindEngine()) == []


# regression: a picture that could not be read at all is kept

@pytest.mark.parametrize("engine", [None, FailingEngine()])
def test_picture_that_cannot_be_read_is_kept(engine):
    pic = line_picture()
    img = fill(screen(), (40, 300, 200, 340), BUBBLE) if engine else None
    assert cl._demote_text_line_fake_images([pic], image_bgr=img, ocr_engine=engine) == [pic]


def test_candidate_under_a_long_text_joins_it_whatever_its_name():
    above = text_item(rect=(40, 250, 300, 290), sender="张三")
    pic = line_picture(rect=(40, 292, 300, 332), name="视频")
    (out,) = cl._demote_text_line_fake_images([above, pic], boxes=[box("好的我知道了", 60, 300, 160, 322)])
    assert out.name == TEXT_ABOVE + " 好的我知道了 "
    assert (out.rect, out.extras) == ((40, 250, 300, 332), {"sender": "张三"})


def test_candidate_inside_the_texts_bottom_edge_keeps_the_texts_bottom():
    above = text_item(rect=(40, 250, 300, 290))
    pic = line_picture(rect=(40, 286, 300, 289), name="")
    (out,) = cl._demote_text_line_fake_images([above, pic], boxes=[box("好的呀", 60, 284, 120, 290)])
    assert out.name == TEXT_ABOVE + "好的呀 "
    assert out.rect == (40, 250, 300, 290)


def test_two_fake_pictures_become_one_message_when_the_first_is_long():
    first = line_picture(rect=(40, 300, 300, 340))
    second = line_picture(rect=(40, 342, 300, 382))
    lines = [box(TEXT_ABOVE, 50, 310, 290, 330), box("好的我知道了", 60, 352, 160, 372)]
    (out,) = cl._demote_text_line_fake_images([first, second], boxes=lines)
    assert out.name == TEXT_ABOVE + " 好的我知道了 "
    short = [box("好的", 50, 310, 290, 330), box("好的我知道了", 60, 352, 160, 372)]
    assert [o.name for o in cl._demote_text_line_fake_images([first, second], boxes=short)] == ["好的 ", "好的我知道了 "]


def test_second_run_changes_nothing():
    items = [text_item(), tail(), line_picture()]
    lines = [TAIL_LINE, box("好的", 60, 310, 100, 330)]
    once = cl._demote_text_line_fake_images(items, boxes=lines)
    assert cl._demote_text_line_fake_images(once, boxes=lines) == once


def test_empty_list_is_returned():
    assert cl._demote_text_line_fake_images([]) == []
