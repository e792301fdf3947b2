"""A rendered group chat read by the real OCR engine: file cards, a multi-file item and every sender.

The items stand in for what the message-list analyser builds before the clean-up: one item per
message from the scene's truth, without senders and without nickname rows, and the two file
messages of one burst folded into a single item, as OCR clustering folds neighbouring cards.
The attribution and file-card passes then run in the clean-up driver's order.
"""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Notice, Text, Time, render, render_library_scene
from scenes.library import CHEN_JING, LI_QIANG, WANG_FANG, ZHAO_LEI

FOLDED = ("出库单.pdf", "装箱明细.docx")


def group_with_files() -> ChatScene:
    return ChatScene(key="group_files", origin=(320, 90), entries=(
        Time("09:12"),
        Text("left", "大家早上好，今天的物流单号我发群里了", sender=WANG_FANG),
        Text("left", "SF1234567890 请注意查收", sender=WANG_FANG),
        File("left", "物流清单.xlsx", "25.6K", sender=WANG_FANG),
        Text("left", "这批货下午三点前可以出库吗", sender=LI_QIANG),
        Text("right", "可以，仓库已经在备货了"),
        File("left", FOLDED[0], "1.2M", sender=ZHAO_LEI),
        File("left", FOLDED[1], "30K", sender=ZHAO_LEI),
        Text("left", "我再补充一下，包装要用加厚纸箱", sender=ZHAO_LEI),
        Notice("陈静 撤回了一条消息"),
        Text("left", "好", sender=CHEN_JING),
        Text("left", "我这边下午也可以帮忙核对数量", sender=CHEN_JING),
        File("right", "报价单2024.xlsx", "25.6K"),
    ))


SCENES = {"group_files": lambda: render(group_with_files()), "group": lambda: render_library_scene("group")}


def iou(a, b) -> float:
    ix = max(0, min(a[2], b[2]) - max(a[0], b[0]))
    iy = max(0, min(a[3], b[3]) - max(a[1], b[1]))
    inter = ix * iy
    union = (a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]) - inter
    return inter / union if union > 0 else 0.0


def boxes_from_rows(rows):
    out = []
    for corners, text, score in rows:
        xs, ys = [p[0] for p in corners], [p[1] for p in corners]
        out.append(cl.OcrBox(text=text, score=float(score), x1=float(min(xs)), y1=float(min(ys)),
                             x2=float(max(xs)), y2=float(max(ys))))
    return out


def truth_item(t, name=None, rect=None):
    return cl.PseudoItem(name=(name or t.text) + " ", class_name="Vodizu::ChatTextItemView", aid=cl._BUBBLE_AID,
                         side=t.side, rect=tuple(rect or t.rect), kind=t.kind)


def items_before_cleanup(truth):
    """Messages, times and notices without senders; the two folded file messages as one item."""
    rows = [t for t in truth if t.kind != "sender"]
    items, i = [], 0
    while i < len(rows):
        t = rows[i]
        if t.extras.get("file_name") == FOLDED[0]:
            u = rows[i + 1]
            items.append(truth_item(t, name=f"{t.text} {u.text}", rect=(t.rect[0], t.rect[1], u.rect[2], u.rect[3])))
            i += 2
        else:
            items.append(truth_item(t))
            i += 1
    return items


class Chat:
    def __init__(self, rendered, rows):
        self.rendered = rendered
        self.truth = rendered.truth
        self.boxes = boxes_from_rows(rows)
        self.bgr = rendered.bgr()
        self.origin = rendered.origin
        self.img_w = rendered.width
        cards = cl._detect_file_card_rects(self.bgr, img_w=self.img_w)
        self.cards = cl._filter_valid_file_cards(cards, self.boxes, bgr=self.bgr, img_w=self.img_w)

    def where(self):
        return dict(boxes=self.boxes, origin=self.origin, img_w=self.img_w)

    def file_passes(self, items):
        kw = dict(self.where(), file_cards=self.cards)
        items = cl._split_multi_file_items(items, **kw)
        items = cl._ensure_file_items_from_cards(items, **kw)
        items = cl._merge_items_by_file_cards(items, **kw)
        return cl._prune_file_icon_spurious_items(items, file_cards=self.cards, origin=self.origin, img_w=self.img_w)

    def sender_passes(self, items):
        items = cl._normalize_external_sender_items(items)
        items = cl._inject_sender_rows_from_ocr_boxes(items, self.boxes, origin=self.origin, img_w=self.img_w,
                                                      image_bgr=self.bgr)
        items = cl._attach_sender_labels(items)
        items = cl._backfill_sender_from_labels(items, **self.where())
        return cl._backfill_sender_from_ocr_boxes(items, self.boxes, origin=self.origin, img_w=self.img_w)

    def cleanup(self):
        items = self.sender_passes(self.file_passes(items_before_cleanup(self.truth)))
        items = cl._refine_item_rects_from_ocr(items, file_cards=self.cards, **self.where())
        return cl._dedupe_message_items(items)


@pytest.fixture(scope="module", params=sorted(SCENES))
def chat(request, scene_ocr):
    rendered = SCENES[request.param]()
    return Chat(rendered, scene_ocr.rows(rendered))


@pytest.fixture(scope="module")
def files_chat(scene_ocr):
    rendered = SCENES["group_files"]()
    return Chat(rendered, scene_ocr.rows(rendered))


def item_at(items, t):
    candidates = [it for it in items if it.kind != "sender"]
    return max(candidates, key=lambda it: iou(it.rect, t.rect))


def test_every_received_message_carries_its_sender(chat):
    out = chat.cleanup()
    for t in chat.truth:
        if t.kind == "sender" or t.side == "center" or t.kind == "time":
            continue
        it = item_at(out, t)
        assert iou(it.rect, t.rect) > 0.5, (t.text, it)
        assert it.extras.get("sender", "") == t.sender, (t.text, it.name, it.extras)


def test_one_sender_row_heads_each_burst(chat):
    rows = [it for it in chat.cleanup() if it.kind == "sender"]
    expected = [t for t in chat.truth if t.kind == "sender"]
    assert [r.extras["sender"] for r in rows] == [t.sender for t in expected]
    assert all(iou(r.rect, t.rect) > 0.5 for r, t in zip(rows, expected))


def test_every_file_card_is_found_on_its_side(files_chat):
    chat = files_chat
    for t in (t for t in chat.truth if "file_name" in t.extras):
        local = chat.rendered.local_rect(t)
        card = max(chat.cards, key=lambda c: iou(c, local))
        assert iou(card, local) > 0.7, (t.text, card, local)
        assert cl._side_for_card(card, chat.img_w) == t.side


def test_the_folded_item_splits_onto_each_files_card(files_chat):
    chat = files_chat
    [folded] = [it for it in items_before_cleanup(chat.truth) if it.name.startswith(FOLDED[0])]
    parts = cl._split_multi_file_item(folded, file_cards=chat.cards, **chat.where())
    truths = [t for t in chat.truth if t.extras.get("file_name") in FOLDED]
    assert [p.name for p in parts] == [t.text + " " for t in truths]
    assert all(iou(p.rect, t.rect) > 0.7 for p, t in zip(parts, truths))


def test_file_messages_end_as_one_item_per_card(files_chat):
    chat = files_chat
    out = chat.file_passes(items_before_cleanup(chat.truth))
    for t in (t for t in chat.truth if "file_name" in t.extras):
        holders = [it for it in out if t.extras["file_name"] in it.name]
        assert len(holders) == 1 and iou(holders[0].rect, t.rect) > 0.7, (t.text, holders)
