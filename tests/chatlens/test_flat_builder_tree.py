"""`build_ocr_flat_tree`: preparation, the line walk's segments as the
emitted items show them, the picture-only fallback, the empty-slot items,
the meta record and its refine counters."""
import dataclasses

import numpy as np
import pytest

from bubble_helpers import ScriptedEngine, canvas, row
from kestrix import chatlens as cl
from scenes import library_scene, render

META_KEYS = ["mode", "item_count", "box_count", "list_rect", "items", "bubble_detector", "flat_ocr",
             "segment_count", "sender_mode", "refine", "perf"]
REFINE_KEYS = ["refine_candidates", "refine_bands", "refine_ocr_calls", "refine_replaced", "refine_ms",
               "refine_enabled", "empty_slot_recover", "system_gap_recover", "extra_ocr_calls"]
NICK = "张三(销售)"   # a nickname with a remark: a real sender without any line under it


def r(text, x1, y1, x2, y2, score=0.99):
    return row(text, x1=x1, y1=y1, x2=x2, y2=y2, score=score)


def build(rows, **kw):
    return cl.build_ocr_flat_tree(rows, **kw)


def kinds(meta):
    return [(it.kind, it.name) for it in meta["items"]]


def test_empty_result_gives_header_and_list_line_only():
    text, meta = build([], origin=(100.7, 50.2))
    lines = text.split("\n")
    assert len(lines) == 2 and "items=0" in lines[0] and lines[1].endswith("Rect=(100,50,100,50)")
    assert list(meta) == META_KEYS
    assert (meta["item_count"], meta["box_count"], meta["segment_count"], meta["items"]) == (0, 0, 0, [])
    assert list(meta["refine"]) == REFINE_KEYS and meta["sender_mode"] == "left_col"
    assert meta["bubble_detector"] == {"enabled": False, "backend": "", "count": 0, "flat_ocr": True}
    assert meta["perf"] == meta["refine"] and meta["perf"] is not meta["refine"]


def test_sender_without_lines_gets_a_picture_of_its_slot():
    text, meta = build([r(NICK, 20, 100, 110, 118)], image_size=(600, 800))
    assert kinds(meta) == [("sender", NICK + " "), ("image", "图片")]
    sender, pic = meta["items"]
    assert sender.extras == {"sender": NICK, "role": "sender_label", "ocr_score": 0.99, "segment": True}
    assert pic.rect == (28, 122, 228, 194)  # the slot ends 80 px below the nickname
    assert list(pic.extras) == ["sender", "msg_type", "segment", "inferred"]
    assert meta["item_count"] == 1 and "items=1" in text.split("\n")[0]
    assert meta["list_rect"] == (0, 0, 600, 800) and meta["segment_count"] == 1


@pytest.mark.parametrize("gap, width", [(30, 30), (0, 24), (-5, 24), (50, 40)])
def test_short_slot_becomes_an_emoji_as_wide_as_the_slot_is_high(gap, width):
    rows = [r("甲", 20, 100, 40, 118), r("乙", 20, 118 + gap, 40, 136 + gap)]
    _, meta = build(rows, is_sender_line=lambda t: t in ("甲", "乙"))
    emoji = meta["items"][1]
    assert (emoji.kind, emoji.name, emoji.class_name) == ("emoji", "[动画表情]", "Vodizu::ChatTextItemView")
    assert emoji.rect[2] - emoji.rect[0] == width
    assert emoji.rect[:2] == (28, 122)
    assert list(emoji.extras.items()) == [("sender", "甲"), ("msg_type", "emoji"), ("segment", True), ("inferred", True)]


def test_tall_empty_slot_is_a_picture_at_least_48_px_high():
    rows = [r("甲", 20, 100, 40, 118), r("乙", 20, 218, 40, 236)]
    _, meta = build(rows, image_size=(1000, 900), is_sender_line=lambda t: t in ("甲", "乙"))
    pic = meta["items"][1]
    assert pic.kind == "image" and pic.rect == (28, 122, 28 + 220, 194)


def test_voice_icon_alone_gives_a_voice_item_at_least_80_px_wide():
    rows = [r(NICK, 20, 100, 110, 118), r("）））", 30, 125, 60, 145, 0.7)]
    _, meta = build(rows, image_size=(600, 800))
    assert kinds(meta) == [("sender", NICK + " "), ("voice", "语音 ")]
    voice = meta["items"][1]
    assert voice.rect == (30, 125, 110, 145) and voice.class_name == "Vodizu::ChatVoiceItemView"
    assert list(voice.extras.items()) == [("ocr_score", 0.7), ("segment", True), ("msg_type", "voice"), ("sender", NICK)]


def test_icon_noise_alone_makes_no_segment_and_no_fallback():
    text, meta = build([r("（（", 20, 100, 40, 118), r("···", 20, 140, 40, 158)])
    assert meta["items"] == [] and meta["segment_count"] == 0 and meta["box_count"] == 2


def poster_rows():
    return [r("春季新品发布会", 20, 40, 160, 70),
            r("全场商品一律五折优惠进行中", 200, 120, 520, 150),
            r("活动时间三月一日至三月十日", 200, 180, 520, 210)]


def test_poster_heading_is_no_sender_and_the_screenshot_is_one_picture():
    text, meta = build(poster_rows(), origin=(10, 20), image_size=(600, 400))
    assert list(meta) == [k if k != "sender_mode" else "crop_no_sender" for k in META_KEYS]
    assert meta["segment_count"] == 1 and meta["crop_no_sender"] is True
    [pic] = meta["items"]
    assert (pic.name, pic.kind, pic.rect) == ("图片", "image", (10, 20, 610, 420))
    assert pic.extras == {"msg_type": "image", "segment": True, "inferred": True, "crop_no_sender": True,
                          "ocr_caption": "春季新品发布会 全场商品一律五折优惠进行中 活动时间三月一日至三月十日"}
    assert text.split("\n")[2].strip().startswith('ListItemControl Name="图片 "')


def test_blank_texts_give_no_caption():
    _, meta = build([r("春季新品发布会", 20, 40, 160, 70), r("活动时间三月一日至三月十日", 200, 180, 520, 210)])
    assert "ocr_caption" in meta["items"][0].extras
    _, meta = build([r("（（（", 200, 180, 230, 200)])
    assert meta["items"] == []


def test_caller_predicate_makes_the_heading_a_real_sender():
    _, meta = build(poster_rows(), image_size=(600, 400), is_sender_line=lambda t: t == "春季新品发布会")
    assert "crop_no_sender" not in meta


def test_times_and_notices_only_do_not_fall_back():
    rows = [r("12：30", 280, 40, 320, 58), r("张三邀请李四加入了群聊", 200, 80, 400, 98)]
    _, meta = build(rows, image_size=(600, 400))
    assert kinds(meta) == [("time", "12:30 "), ("system", "张三邀请李四加入了群聊 ")]


def test_duration_row_gives_a_video_even_with_a_text_row_after_it():
    rows = [r(NICK, 20, 100, 110, 118), r("0:06", 150, 200, 190, 216), r("视频里的内容你看一下然后告诉我你的想法好吗", 30, 240, 330, 260)]
    _, meta = build(rows, image_size=(600, 800))
    assert [k for k, _ in kinds(meta)] == ["sender", "video", "message"]
    assert meta["items"][1].name == "视频 0:06" and meta["items"][1].extras["duration"] == "0:06"


def test_duration_row_gives_a_video_also_beside_a_voice_message():
    rows = [r(NICK, 20, 100, 110, 118), r('5"', 30, 125, 60, 145), r("0:06", 150, 200, 190, 216)]
    _, meta = build(rows, image_size=(600, 800))
    assert kinds(meta) == [("sender", NICK + " "), ("voice", '语音5" '), ("video", "视频 0:06")]
    voice, video = meta["items"][1:]
    assert voice.rect == (30, 125, 60, 145) and voice.extras["duration"] == "5"
    assert video.rect == (28, 122, 198, 216)
    assert list(video.extras.items()) == [("sender", NICK), ("msg_type", "video"), ("duration", "0:06"),
                                          ("segment", True), ("inferred", True)]


def test_duration_row_alone_in_the_slot_is_a_video():
    rows = [r(NICK, 20, 100, 110, 118), r("0:06", 150, 200, 190, 216)]
    _, meta = build(rows, image_size=(600, 800))
    assert kinds(meta) == [("sender", NICK + " "), ("video", "视频 0:06")]
    x1, _, x2, _ = meta["items"][1].rect
    assert x1 + 80 <= x2 <= x1 + 270


def test_slot_before_a_centred_time_gets_no_item():
    rows = [r(NICK, 20, 100, 110, 118), r("14:05", 280, 200, 320, 216)]
    _, meta = build(rows, image_size=(600, 800))
    assert kinds(meta) == [("sender", NICK + " "), ("time", "14:05 ")]
    t = meta["items"][1]
    assert (t.side, t.aid, t.class_name) == ("center", "", "Vodizu::ChatItemView")
    assert list(t.extras) == ["ocr_score", "segment"]


SENDER_AT_BOTTOM = r("甲", 20, 370, 40, 388)


def items_above_sender(rows):
    """The items of lines above a sender line added at the bottom (a real
    sender, so that the screenshot is not taken for one picture)."""
    _, meta = build(rows + [SENDER_AT_BOTTOM], image_size=(600, 400), is_sender_line=lambda t: t == "甲")
    kinds_ = [it.kind for it in meta["items"]]
    return meta["items"][:kinds_.index("sender")]


@pytest.mark.parametrize("rows, want", [
    # a centred minutes:seconds line is a time row with its raw text
    ([r("0:15", 280, 40, 320, 58)], [("time", "0:15 ", "center")]),
    # own lines: a right line opens the segment, a left line joins it
    ([r("今天下午就寄出去", 480, 300, 600, 320), r("好的呀我知道了", 30, 350, 150, 370)],
     [("message", "今天下午就寄出去 ", "right"), ("message", "好的呀我知道了 ", "left")]),
    # a recall notice that is not centred is ordinary text
    ([r("你撤回了一条消息", 30, 40, 150, 58)], [("message", "你撤回了一条消息 ", "left")]),
    # a voice duration before any sender is rewritten and read as a voice row
    ([r('5"', 500, 40, 530, 58)], [("voice", '语音5" ', "right")]),
    # a line of digits only is no voice duration
    ([r("12", 30, 40, 50, 58)], [("message", "12 ", "left")]),
    # an own reply above a quote block is written as the client's quote sentence
    ([r("价格没问题明天下单", 400, 40, 600, 58), r("王芳：", 400, 62, 460, 80), r("这是最新的报价单", 400, 84, 600, 102)],
     [("message", "价格没问题明天下单 引用 王芳 的消息 : 这是最新的报价单 ", "right")]),
    # two own lines of one run become one message
    ([r("第一行文字内容", 400, 40, 600, 58), r("第二行文字内容", 400, 62, 600, 80)],
     [("message", "第一行文字内容第二行文字内容 ", "right")]),
])
def test_lines_without_a_sender(rows, want):
    items = items_above_sender(rows)
    assert [(it.kind, it.name, it.side) for it in items] == want
    assert all("sender" not in it.extras for it in items)


def test_left_line_then_own_line_make_two_segments():
    rows = [r("好的我马上发给你", 30, 40, 160, 58), r("麻烦把报价单发我一份", 400, 80, 600, 98)]
    _, meta = build(rows + [SENDER_AT_BOTTOM], image_size=(600, 400), is_sender_line=lambda t: t == "甲")
    assert meta["segment_count"] == 3
    assert [(it.name, it.side) for it in meta["items"][:2]] == [("好的我马上发给你 ", "left"), ("麻烦把报价单发我一份 ", "right")]


def test_file_card_lines_of_own_side_become_one_file_message():
    rows = [r("报价单2024.xlsx", 420, 40, 560, 58), r("25.6K", 420, 62, 470, 78), r("X", 570, 45, 590, 70)]
    assert [(it.kind, it.name) for it in items_above_sender(rows)] == [("file", "文件 报价单2024.xlsx 25.6K ")]


def test_poster_without_senders_but_a_sender_elsewhere_is_not_one_picture():
    _, meta = build([r("你撤回了一条消息", 30, 40, 150, 58), SENDER_AT_BOTTOM], is_sender_line=lambda t: t == "甲")
    assert "crop_no_sender" not in meta


def test_screen_absolute_lines_are_made_local():
    _, meta = build([r(NICK, 520, 400, 610, 418)], origin=(500, 300), image_size=(400, 700))
    assert meta["items"][0].rect == (520, 400, 610, 418)
    assert meta["list_rect"] == (500, 300, 900, 1000)
    assert meta["items"][1].rect[0] == 528


@pytest.mark.parametrize("size", [(0, 720), None])
def test_without_a_full_image_size_the_list_is_the_lines_extent(size):
    _, meta = build([r(NICK, 20, 100, 110, 118), r("）））", 30, 125, 60, 145)], origin=(5, 5), image_size=size)
    assert meta["list_rect"] == (25, 105, 115, 150)


def test_sender_modes():
    rows = [r(NICK, 20, 100, 110, 118)]
    assert build(rows, sender_mode="list_or_suffix")[1]["sender_mode"] == "left_col"
    assert build(rows, is_sender_line=lambda t: True)[1]["sender_mode"] == "left_col"
    assert build(rows, is_sender_line=lambda t: True, sender_mode="list_or_suffix")[1]["sender_mode"] == "list_or_suffix"


@pytest.mark.parametrize("x1, mode, is_sender", [
    (330, "list_or_suffix", True),    # exactly at 0.55 of 600
    (331, "list_or_suffix", False),   # right of it: the width rule refuses it
    (331, "left_col", True),          # the width rule only with list_or_suffix
])
def test_width_rule_of_listed_senders(x1, mode, is_sender):
    rows = [r("甲", x1, 100, x1 + 20, 118)]
    _, meta = build(rows, image_size=(600, 400), is_sender_line=lambda t: t == "甲", sender_mode=mode)
    assert (meta["items"][0].kind == "sender") == is_sender


def test_errors_of_the_callers_predicate_reach_the_caller():
    def boom(text):
        raise KeyError(text)
    with pytest.raises(KeyError):
        build([r(NICK, 20, 100, 110, 118)], is_sender_line=boom)


def test_bad_origin_is_a_value_error():
    with pytest.raises(ValueError, match="origin"):
        build([], origin=(1, 2, 3))


def test_refine_request_without_image_only_reports_it():
    _, meta = build([r(NICK, 20, 100, 110, 118)], refine_short=True, ocr_engine=ScriptedEngine([]))
    assert meta["refine"]["refine_enabled"] is True
    assert all(meta["refine"][k] == 0 for k in REFINE_KEYS if k not in ("refine_enabled", "refine_ms"))


def senders_with_slots(n, step=60):
    return [r(f"同事{i}(销售)", 20, 100 + step * i, 120, 118 + step * i) for i in range(n)]


def test_empty_slots_read_by_crop_ocr_within_three_runs_per_build():
    img = np.asarray(canvas(800, 600, (255, 255, 255)))[:, :, ::-1].copy()  # RGB
    eng = ScriptedEngine([row("好的")])
    _, meta = build(senders_with_slots(5), image_size=(600, 800), image_obj=img, ocr_engine=eng)
    replies = [it for it in meta["items"] if it.kind == "message"]
    assert [it.name for it in replies] == ["好的 "] * 3 and eng.calls == 3
    assert replies[0].extras["detector"] == "flat_empty_slot_ocr"
    assert replies[0].rect == (26, 120, 98, 154)
    refine = meta["refine"]
    assert (refine["extra_ocr_calls"], refine["empty_slot_recover"], refine["system_gap_recover"]) == (3, 4, 0)
    assert refine["refine_enabled"] is False and refine["refine_ms"] > 0.0
    assert [it.kind for it in meta["items"] if it.kind != "sender"] == ["message"] * 3 + ["emoji", "image"]


def test_recovery_needs_the_screenshot():
    eng = ScriptedEngine([row("好的")])
    _, meta = build(senders_with_slots(2), image_size=(600, 800), ocr_engine=eng)
    assert eng.calls == 0 and meta["refine"]["empty_slot_recover"] == 0


def test_group_scene_read_by_the_real_engine(scene_ocr):
    scene = render(dataclasses.replace(library_scene("group"), origin=(68, 81)))
    rows, _ = scene_ocr(scene)
    text, meta = build(rows, origin=scene.origin, image_size=(scene.width, scene.height), image_obj=scene.image)
    senders = {"".join(it.extras.get("sender", "").split()) for it in meta["items"] if it.kind == "message"}
    assert {"王芳@微信", "李强@星河科技有限公司", "陈静@微信", "赵磊@华远贸易有限公司"} <= senders


def test_group_scene_with_band_re_ocr_keeps_its_senders(scene_ocr, ocr_engine):
    scene = render(dataclasses.replace(library_scene("group"), origin=(68, 81)))
    rows, _ = scene_ocr(scene)
    plain = build(rows, origin=scene.origin, image_size=(scene.width, scene.height), image_obj=scene.image)[1]
    _, meta = build(rows, origin=scene.origin, image_size=(scene.width, scene.height), image_obj=scene.image,
                    ocr_engine=ocr_engine, refine_short=True)
    refine = meta["refine"]
    assert refine["refine_enabled"] is True and refine["refine_ms"] > 0.0
    assert refine["refine_ocr_calls"] <= 12 and refine["refine_replaced"] <= refine["refine_candidates"]
    assert meta["perf"] == refine
    senders = lambda m: [it.name for it in m["items"] if it.kind == "sender"]
    assert senders(meta) == senders(plain) and len(senders(meta)) == 4
