"""Rendered chat scenes read by the real OCR engine: boxes, clusters, noise and sender rows against the truth."""
import dataclasses

import pytest

import kestrix.chatlens as cl
from scenes import library_scene, render, render_library_scene

ORIGIN = (68, 81)
MERGE_GAP = 32.0   # the message-list analyser's usual line gap


def bare(text):
    return "".join(text.split())


def centre_inside(rect, host, slack=2):
    cx, cy = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
    return host[0] - slack <= cx <= host[2] + slack and host[1] - slack <= cy <= host[3] + slack


@pytest.fixture(scope="module")
def scene():
    return render(dataclasses.replace(library_scene("group"), origin=ORIGIN))


@pytest.fixture(scope="module")
def boxes(scene, scene_ocr):
    rows, _elapsed = scene_ocr(scene)
    return cl.parse_rapidocr_result(rows)


def cluster_items(scene, clusters, origin=ORIGIN, classify=True):
    """Items as the message-list analyser makes them from OCR clusters."""
    items = []
    for c in clusters:
        text = cl._join_cluster_text(c)
        rect = cl._to_abs_rect(*cl._cluster_bbox(c), origin)
        kind = "message"
        if classify:
            kind = "time" if cl._is_time_text(text) else "system" if cl._is_system_text(text) else "message"
        side = cl._layout_side_from_rect(rect, origin, scene.width, kind=kind)
        items.append(cl.PseudoItem(name=text + " ", class_name="Vodizu::ChatTextItemView", aid=cl._BUBBLE_AID,
                                   side=side, rect=rect, kind=kind))
    return items


def test_boxes_read_every_visible_text(scene, boxes):
    assert [bare(b.text) for b in boxes] == [bare(t.text) for t in scene.truth]
    for b, truth in zip(boxes, scene.truth):
        assert centre_inside(cl._to_abs_rect(b.x1, b.y1, b.x2, b.y2, ORIGIN), truth.rect)


def test_clusters_are_the_scenes_items(scene, boxes):
    clusters = cl._cluster_by_y(boxes, MERGE_GAP)
    assert [bare(cl._join_cluster_text(c)) for c in clusters] == [bare(t.text) for t in scene.truth]
    for c, truth in zip(clusters, scene.truth):
        assert centre_inside(cl._to_abs_rect(*cl._cluster_bbox(c), ORIGIN), truth.rect)


def test_nickname_rows_are_told_from_messages(scene, boxes):
    for c, truth in zip(cl._cluster_by_y(boxes, MERGE_GAP), scene.truth):
        joined = cl._join_cluster_text(c)
        x1, y1, x2, y2 = cl._cluster_bbox(c)
        assert cl._is_left_sender_row_cluster(joined, c, boxes, x1=x1, y1=y1, x2=x2, y2=y2) is (truth.kind == "sender")


def test_sender_boundaries_from_ocr_lines(scene, boxes):
    rows = scene.of_kind("sender")
    got = cl._collect_left_sender_boundaries([], boxes, origin=ORIGIN, img_w=scene.width, image_bgr=scene.bgr())
    assert [name for name, _, _ in got] == [t.sender for t in rows]
    for (_, top, bottom), t in zip(got, rows):
        assert abs(top - t.rect[1]) <= 4 and abs(bottom - t.rect[3]) <= 4


def test_nickname_rows_become_senders_of_the_messages_below(scene, boxes):
    items = cluster_items(scene, cl._cluster_by_y(boxes, MERGE_GAP))
    out = cl._apply_left_sender_segmentation(items, boxes=boxes, origin=ORIGIN, img_w=scene.width,
                                             image_bgr=scene.bgr())
    assert len(out) == len(scene.truth)
    for it, truth in zip(out, scene.truth):
        assert centre_inside(it.rect, truth.rect)
        assert (it.kind, it.side) == (truth.kind, truth.side)
        if it.kind == "sender":   # a promoted row keeps its nickname as read
            assert it.extras["role"] == "sender_label" and bare(it.extras["sender"]) == bare(truth.sender)
        else:
            assert it.extras.get("sender", "") == truth.sender
    # No message of the scene is a fragment of a nickname row.
    assert cl._prune_sender_inline_fragments(out, image_bgr=scene.bgr(), origin=ORIGIN) == out


@pytest.mark.parametrize("name", ["one_to_one", "group", "wecom", "short_replies", "media"])
def test_time_rows_and_only_they_read_as_times(name, scene_ocr):
    scene = render_library_scene(name)
    rows, _elapsed = scene_ocr(scene)
    for b in cl.parse_rapidocr_result(rows):
        truth = next(t for t in scene.truth if centre_inside(cl._to_abs_rect(b.x1, b.y1, b.x2, b.y2, scene.origin),
                                                             t.rect))
        if truth.kind != "video":   # a video's duration badge reads as a clock time too
            assert cl._is_time_text(b.text) is (truth.kind == "time"), b.text


def test_media_scene_noise_and_file_name(scene_ocr):
    scene = render_library_scene("media")
    rows, _elapsed = scene_ocr(scene)
    boxes = cl.parse_rapidocr_result(rows)
    media = [cl.PseudoItem(name=t.text, class_name="Vodizu::ChatBubbleReferItemView", side=t.side, rect=t.rect,
                           kind=t.kind) for t in scene.of_kind("image", "video")]
    texts = cluster_items(scene, cl._cluster_by_y(boxes, MERGE_GAP), origin=scene.origin, classify=False)
    kept = cl._prune_noise_message_items(media + texts, img_w=scene.width)
    names = [it.name.strip() for it in kept if it.kind not in ("image", "video")]
    assert "0:15" not in names                     # the duration badge on the video
    file_card = scene.of_kind("message")[1]
    (card,) = [it for it in cl._normalize_file_message_names(kept) if centre_inside(it.rect, file_card.rect)]
    assert bare(card.name).lower() == bare(file_card.text).lower() and card.name.endswith(" ")
    assert cl._prune_mid_media_mislabels(kept, origin=scene.origin, img_w=scene.width) == kept
