"""The message-list analyser end to end: sizes, timings, and rendered chats
read by the real OCR engine."""
import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import library_scene, render
from scenes.scoring import normalise_text, score_tree
from tree_helpers import needs_full_chain


@needs_full_chain
def test_nothing_in_gives_nothing_out():
    assert cl.analyze_message_list([]) == []
    assert cl.analyze_message_list(None, image_size=(640, 480), origin=(10, 20)) == []


@needs_full_chain
def test_timings_are_written_only_when_asked():
    perf = {"earlier": 1.0}
    cl.analyze_message_list([box("在吗", 20, 40, 80, 60)], image_size=(640, 480), perf_out=perf)
    assert list(perf) == ["earlier", "short_bubble_crop_ms", "postprocess_ms"]
    assert all(isinstance(v, float) and v >= 0 for v in perf.values())


def test_timings_go_into_a_dict():
    with pytest.raises(TypeError, match="perf_out"):
        cl.analyze_message_list([], image_size=(640, 480), perf_out=[])


@needs_full_chain
def test_time_rows_and_notices_from_lines_alone():
    boxes = [box("昨天 18:30", 290, 20, 350, 36), box("陈静 撤回了一条消息", 250, 60, 390, 76),
             box("好的，我整理一下马上发你", 430, 110, 620, 130)]
    items = cl.analyze_message_list(boxes, image_size=(640, 200), origin=(100, 50))
    kinds = {it.name.strip(): (it.kind, it.side) for it in items}
    assert kinds["昨天 18:30"] == ("time", "")
    assert kinds["陈静 撤回了一条消息"][0] == "system"
    assert kinds["好的，我整理一下马上发你"] == ("message", "right")
    assert all(it.rect[0] >= 100 and it.rect[1] >= 50 for it in items)


def analyse(name, scene_ocr, ocr_engine):
    scene = render(library_scene(name))
    rows, _ = scene_ocr(scene)
    text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=ocr_engine)
    return scene, text, meta


@needs_full_chain
def test_private_chat_reads_every_message_with_its_side(scene_ocr, ocr_engine):
    scene, text, meta = analyse("one_to_one", scene_ocr, ocr_engine)
    assert meta["mode"] == "message"
    got = {(normalise_text(it.name), it.side) for it in meta["items"]}
    for t in scene.truth:
        assert (normalise_text(t.text), t.side) in got, t
    assert score_tree(scene, meta).total().recall == 1.0


@needs_full_chain
def test_group_chat_messages_carry_their_senders(scene_ocr, ocr_engine):
    scene, text, meta = analyse("group", scene_ocr, ocr_engine)
    senders = {normalise_text(it.name): it.extras.get("sender", "") for it in meta["items"] if it.kind == "message"}
    read = [t for t in scene.of_kind("message") if t.side == "left" and normalise_text(t.text) in senders]
    assert len(read) >= 3
    for t in read:
        assert normalise_text(senders[normalise_text(t.text)]) == normalise_text(t.sender), t
    assert "Sender=\"李强 @ 星河科技有限公司\"" in text


def test_session_list_scene_is_recognised(scene_ocr):
    scene = render(library_scene("session_list"))
    rows, _ = scene_ocr(scene)
    text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    assert meta["mode"] == "session"
    assert any(it.kind == "sticky" and "置顶" in it.name for it in meta["items"])
    assert text.splitlines()[1].strip().startswith('ListControl Name="会话(视觉)"')


def test_image_must_be_three_channel_bgr():
    import numpy as np

    with pytest.raises(ValueError, match="image_bgr"):
        cl.analyze_message_list([box("在吗", 20, 40, 80, 60)], image_bgr=np.zeros((100, 200), np.uint8))
