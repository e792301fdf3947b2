"""Voice messages: the canonical name, the joins of a voice bubble's lines, and loose durations merged."""
import pytest

import kestrix.chatlens as cl
from chat_items import item, names
from scenes.model import ChatScene, Voice
from scenes.render import render


@pytest.mark.parametrize("text, name", [
    ('6"', '语音 6" √转换完成 '), ("12″", '语音 12" √转换完成 '), ("6-", '语音 6" √转换完成 '),
    ('6" 你好 √转换完成', '语音 6" 你好  √转换完成 '), ('6" ✓转换完成 你好', '语音 6" 你好 √转换完成 '),
    ('语音 6" 你好', '语音 6" 你好 '), ("a12-b", '语音 12" b √转换完成 '), ('123"', '语音 23" √转换完成 '),
    ("3 你好啊", '语音 3" 你好啊 √转换完成 '), ("你好 √转换完成", "语音 你好  √转换完成 "), ("abc", "abc "),
    ("", " "), (None, " "), ("7", '语音 7" √转换完成 '), ('6" 好的 引用', '语音 6" 好的 √转换完成 '),
    # the tick read as a "V" of its own is the completion mark; a word's last letter is none
    ('12" 明天见 V转换完成', '语音 12" 明天见  √转换完成 '), ('6" v 转换完成 你好', '语音 6" 你好 √转换完成 '),
    ('6" 视频从AV转换完成', '语音 6" 视频从AV转换完成 '),
])
def test_voice_names(text, name):
    assert cl._format_voice_message_name(text) == name


@pytest.mark.parametrize("b_rect, close", [
    ((0, 94, 100, 120), True), ((0, 93, 100, 120), False), ((0, 128, 100, 150), True), ((0, 129, 100, 150), False),
    ((82, 110, 200, 130), True), ((83, 110, 200, 130), False), ((300, 110, 400, 130), False),
])
def test_vertically_close(b_rect, close):
    assert cl._items_vertically_close(item("a", (0, 0, 100, 100)), item("b", b_rect)) is close


def test_zero_width_items_and_a_wider_gap():
    assert cl._items_vertically_close(item("a", (5, 0, 5, 10)), item("b", (5, 12, 5, 20))) is False
    assert cl._items_vertically_close(item("a", (0, 0, 100, 100)), item("b", (0, 140, 100, 160)), max_gap=40.0)


def msg(name, rect, **extras):
    return item(name, rect, **extras)


def test_lone_durations():
    out = cl._reclassify_voice_message_items([msg('6"', (20, 100, 80, 130)), msg("12″", (20, 300, 80, 330)),
                                              msg("6-", (20, 500, 80, 530))])
    assert [(it.name, it.kind) for it in out] == [('语音 6" √转换完成 ', "voice"), ('语音 12" √转换完成 ', "voice"),
                                                  ("6-", "message")]
    assert out[0].class_name == "Vodizu::ChatVoiceItemView" and out[0].aid == cl._BUBBLE_AID


def test_duration_joins_the_transcript_below():
    out = cl._reclassify_voice_message_items([msg('8"', (20, 100, 80, 130), sender="王芳@微信"),
                                              msg("好的 √转换完成", (20, 140, 200, 170))])
    assert [(it.name, it.rect, it.extras) for it in out] == [
        ('语音 8" 好的  √转换完成 ', (20, 100, 200, 170), {"sender": "王芳 @ 微信"})]


def test_long_text_below_a_duration_joins_but_stays_a_message():
    out = cl._reclassify_voice_message_items([msg('8"', (20, 100, 80, 130)), msg("好的谢谢你啊", (20, 140, 200, 170))])
    assert [(it.name, it.kind, it.rect) for it in out] == [('8" 好的谢谢你啊 ', "message", (20, 100, 200, 170))]


def test_short_text_below_a_duration_is_not_joined():
    out = cl._reclassify_voice_message_items([msg('8"', (20, 100, 80, 130)), msg("好的谢谢你", (20, 140, 200, 170))])
    assert names(out) == ['语音 8" √转换完成 ', "好的谢谢你"]


@pytest.mark.parametrize("first, joined", [("转换完成", True), ("√转换完成", False)])
def test_completion_line_takes_the_line_below(first, joined):
    out = cl._reclassify_voice_message_items([msg(first, (20, 100, 200, 120)), msg("明天见", (20, 125, 200, 145))])
    assert len(out) == (1 if joined else 2)
    assert out[0].kind == "voice"


def test_voice_text_of_other_kinds_stays():
    items = [item("你好 √转换完成", kind="image"), item("转换完成", kind="system")]
    assert cl._reclassify_voice_message_items(items) == items
    assert cl._reclassify_voice_message_items([]) == []


@pytest.mark.parametrize("name, bare", [
    ("6-", True), ("12″ ", True), ("7", True), ("123", False), ("6 秒", False), ("", False), (None, False),
    ('语音 6" √转换完成', False),
])
def test_bare_durations(name, bare):
    assert cl._is_voice_duration_only_name(name) is bare


def test_duration_fragment_merges_into_the_voice_item_below():
    out = cl._merge_voice_duration_fragments([msg("6-", (20, 100, 60, 120)),
                                              item("语音 你好 √转换完成", (20, 130, 200, 160), kind="voice",
                                                   aid="v1", sender="王芳 @ 微信")])
    assert [(it.name, it.kind, it.rect, it.aid, it.extras) for it in out] == [
        ('语音 6" 你好  √转换完成 ', "voice", (20, 100, 200, 160), "v1", {"sender": "王芳 @ 微信"})]


@pytest.mark.parametrize("lower, result", [
    ("八个字的一句话呢", ('6" 八个字的一句话呢 ', "message")),
    ("七个字的一句话", None),
    ("我买了6个八个字的", ('语音 6" 我买了6个八个字的 √转换完成 ', "voice")),  # the digit occurs in it
])
def test_duration_above_a_plain_message(lower, result):
    out = cl._merge_voice_duration_fragments([msg('6"', (20, 100, 60, 120)), msg(lower, (20, 130, 200, 160))])
    if result is None:
        assert len(out) == 2
    else:
        assert [(it.name, it.kind) for it in out] == [result] and out[0].extras == {"sender": ""}


@pytest.mark.parametrize("lower", [msg("语音 你好 √转换完成", (20, 161, 200, 190)),
                                   item("图片", (20, 130, 200, 160), kind="image")])
def test_duration_fragments_that_stay(lower):
    assert len(cl._merge_voice_duration_fragments([msg('6"', (20, 100, 60, 120)), lower])) == 2


def voice(name, rect, **extras):
    return item(name, rect, kind="voice", class_name="Vodizu::ChatVoiceItemView", **extras)


@pytest.mark.parametrize("gap, senders, merged", [
    (52, ("", ""), True), (53, ("", ""), False), (-28, ("", ""), True), (-29, ("", ""), False),
    (10, ("A", "B"), False), (10, ("A", ""), True),
])
def test_consecutive_voice_items(gap, senders, merged):
    first = voice('6"', (20, 100, 80, 130), **({"sender": senders[0]} if senders[0] else {}))
    second = voice("语音 你好", (20, 130 + gap, 200, 160 + gap), **({"sender": senders[1]} if senders[1] else {}))
    out = cl._merge_consecutive_voice_items([first, second])
    assert (names(out) == ['语音 6" 你好 √转换完成 ']) is merged


def test_consecutive_merge_needs_the_duration_first_and_merges_once():
    assert len(cl._merge_consecutive_voice_items([voice("语音 你好", (20, 100, 200, 130)),
                                                  voice('6"', (20, 135, 80, 160))])) == 2
    three = [voice('6"', (20, 100, 80, 130)), voice("语音 你好", (20, 135, 200, 160)),
             voice("语音 再见", (20, 165, 200, 190))]
    assert names(cl._merge_consecutive_voice_items(three)) == ['语音 6" 你好 √转换完成 ', "语音 再见"]


def test_voice_bubble_of_a_rendered_chat(scene_ocr):
    scene = render(ChatScene(key="voice", entries=(Voice("left", 6), Voice("left", 23))))
    rows, _ = scene_ocr(scene)
    items = [item(b.text, (int(b.x1), int(b.y1), int(b.x2), int(b.y2))) for b in cl.parse_rapidocr_result(rows)]
    # OCR reads the wave icon as a bracket in front of the duration; the name clean-up takes it off first.
    out = cl._reclassify_voice_message_items(cl._clean_message_item_names(items))
    assert [(it.name, it.kind) for it in out] == [('语音 6" √转换完成 ', "voice"), ('语音 23" √转换完成 ', "voice")]


# --- voice messages turned into text, on screen ----------------------------------
@pytest.fixture(scope="module")
def transcripts():
    from scenes.library import library_scene
    from scenes.scoring import perfect_rows
    scene = render(library_scene("voice_transcripts"))
    _, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), mode="message", origin=scene.origin)
    return scene, [it for it in meta["items"] if it.kind == "voice"]


@pytest.mark.parametrize("index", [0, 1, 2])
def test_a_transcript_joins_its_voice_bubble(transcripts, index):
    # One voice item per voice message: the duration, the transcript and the
    # completion mark, named as every voice item is.
    scene, voices = transcripts
    truth = scene.of_kind("voice")[index]
    mine = [v for v in voices if cl._rect_iou_t(v.rect, truth.rect) > 0]
    assert len(mine) == 1, [v.name for v in mine]
    expected = cl._format_voice_message_name(truth.text.removeprefix("语音 "))
    assert " ".join(mine[0].name.split()) == " ".join(expected.split())
    assert mine[0].side == truth.side and (mine[0].extras.get("sender") or "") == truth.sender


@pytest.mark.parametrize("text, name, kind", [
    ('12"(', '语音 12" √转换完成 ', "voice"),     # a sent bubble: the sound wave left of the duration
    ('23" (', '语音 23" √转换完成 ', "voice"),
    (')6"', '语音 6" √转换完成 ', "voice"),        # a received one: the wave before it
    ('12"(好', '12"(好', "message"),
    ('(12)', "(12)", "message"),
])
def test_sound_wave_read_as_brackets_beside_a_duration(text, name, kind):
    out = cl._reclassify_voice_message_items([msg(text, (20, 100, 120, 130))])
    assert [(it.name, it.kind) for it in out] == [(name, kind)]


def test_a_waved_duration_joins_the_transcript_below():
    out = cl._reclassify_voice_message_items([msg('12" ((', (500, 100, 560, 130)),
                                              msg("明天见 V转换完成", (340, 140, 600, 180))])
    assert [(it.name, it.kind, it.rect) for it in out] == [
        ('语音 12" 明天见  √转换完成 ', "voice", (340, 100, 600, 180))]   # the misread tick becomes the mark


def test_a_completion_mark_read_with_a_v_is_no_transcript_text():
    # The engine reads the sent transcript's tick as "V" ("V转换完成").
    from scenes.library import library_scene
    from scenes.scoring import perfect_rows
    scene = render(library_scene("voice_transcripts"))
    rows = [[quad, "V转换完成" if text == "√转换完成" else text, score] for quad, text, score in perfect_rows(scene)]
    _, meta = cl.build_pseudo_tree(scene.image, rows, mode="message", origin=scene.origin)
    voices = [" ".join(it.name.split()) for it in meta["items"] if it.kind == "voice"]
    assert voices == [" ".join(cl._format_voice_message_name(t.text.removeprefix("语音 ")).split())
                      for t in scene.of_kind("voice")]


@pytest.mark.parametrize("upper, lower, gap, joined", [
    # The transcript bubble keeps a wider gap below its voice bubble at 150 % and 175 %.
    (msg('8"', (20, 100, 80, 130)), "好的 √转换完成", 52, '语音 8" 好的  √转换完成 '),
    (msg('8"', (20, 100, 80, 130)), "好的 √转换完成", 53, None),
    (msg('8"', (20, 100, 80, 130)), "好的谢谢你啊", 40, None),       # without the mark: the narrow gap
    # A voice item holding only its duration takes the marked transcript below it.
    (item('语音 8" √转换完成 ', (20, 100, 80, 130), kind="voice"), "好的 √转换完成", 40, '语音 8" 好的  √转换完成 '),
    (item('语音 8" √转换完成 ', (20, 100, 80, 130), kind="voice"), "好的谢谢你啊", 10, None),
    (item('语音 8" 你好 √转换完成 ', (20, 100, 80, 130), kind="voice"), "好的 √转换完成", 10, None),
])
def test_a_transcript_bubble_joins_the_duration_above(upper, lower, gap, joined):
    out = cl._reclassify_voice_message_items([upper, msg(lower, (20, 130 + gap, 200, 160 + gap))])
    if joined is None:
        assert len(out) == 2
    else:
        assert [(it.name, it.kind, it.rect) for it in out] == [(joined, "voice", (20, 100, 200, 160 + gap))]


@pytest.mark.parametrize("scale", [1.0, 1.5, 1.75])
def test_voice_transcripts_at_large_scales_stay_one_voice_message(scale):
    from scaled_chat import analysed_scaled
    from scenes import Text
    scene = ChatScene(key="voices", width=640, entries=(
        Text("left", "下周一开始执行新的报销流程"), Voice("left", 32, transcript="出库单请发我邮箱"),
        Voice("left", 59), Text("left", "没事"), Voice("right", 12, transcript="明天见")))
    _shown, items = analysed_scaled(scene, scale)
    assert [(it.name, it.side) for it in items if it.kind == "voice"] == [
        ('语音 32" 出库单请发我邮箱 √转换完成 ', "left"), ('语音 59" √转换完成 ', "left"),
        ('语音 12" 明天见 √转换完成 ', "right")]


@pytest.mark.parametrize("seed", [1053, 1092])
def test_a_recovered_transcript_joins_its_voice_item(seed):
    # Drawn group chats at 150 % and 175 % whose voice and transcript lines are
    # found again from the rows late in the analysis, each line on its own.
    from scenes.generator import generate_scene
    from scenes.scoring import perfect_rows
    shown = render(generate_scene(seed, profile="classic"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    transcribed = [t.text for t in shown.truth if t.kind == "voice" and len(t.text.split()) > 2]
    voices = [" ".join(it.name.split()) for it in meta["items"] if it.kind == "voice"]
    assert transcribed and all(" ".join(cl._format_voice_message_name(t.removeprefix("语音 ")).split()) in voices
                               for t in transcribed)
    assert not any(it.kind == "message" and "转换完成" in it.name for it in meta["items"])


@pytest.mark.parametrize("upper_rect", [
    (15, 392, 220, 428),   # as wide as a drawn voice bubble
    (53, 392, 141, 428),   # as wide as the shortest one, 1"
    (48, 399, 74, 428),    # the duration line alone
])
def test_without_a_screenshot_a_duration_begins_the_long_text_below(upper_rect):
    # No pixels tell a whole voice bubble from a duration line, whatever its
    # rect: a 6" row and the 8-character text under it are one message.
    upper = msg('6"', upper_rect)
    lower = msg("八个字的一句话呢", (24, 455, 262, 482))
    assert [(it.name, it.kind) for it in cl._merge_voice_duration_fragments([upper, lower])] == [
        ('6" 八个字的一句话呢 ', "message")]
    assert [(it.name, it.kind) for it in cl._reclassify_voice_message_items([upper, lower])] == [
        ('6" 八个字的一句话呢 ', "message")]


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_whole_voice_bubble_takes_no_text_bubble_below(scale):
    # With the screenshot the sound wave shows a whole voice bubble: the text
    # bubble under it is a message of its own.
    from scenes import ChatScene, Text, Time, Voice, render
    from scenes.scoring import perfect_rows
    shown = render(ChatScene(key="voice_over_text", entries=(Time("10:05"), Voice("left", 40),
                                                             Text("left", "已经转账了，请查收")),
                             avatars=True, scale=scale))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    got = [(it.kind, " ".join(it.name.split())) for it in meta["items"] if it.kind in ("message", "voice")]
    assert got == [("voice", '语音 40" √转换完成'), ("message", "已经转账了，请查收")]


@pytest.mark.parametrize("seed", [1011, 1115])
def test_voice_bubbles_above_text_messages_stay_voice(seed):
    # Drawn chats at 100 % whose voice bubbles sit right above text messages.
    from scenes.generator import generate_scene
    from scenes.scoring import perfect_rows
    shown = render(generate_scene(seed, profile="classic"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    voices = [" ".join(it.name.split()) for it in meta["items"] if it.kind == "voice"]
    for t in shown.truth:
        if t.kind == "voice" and len(t.text.split()) == 3:   # 语音 40" √转换完成: no transcript
            assert " ".join(t.text.split()) in voices
    assert not any(it.kind == "message" and it.name.strip()[:3].rstrip().endswith('"') for it in meta["items"])
