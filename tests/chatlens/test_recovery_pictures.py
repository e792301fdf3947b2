"""Picture tests, missing picture injection, promotion, resolution labels and stacked pictures."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, File, Picture, Text, render

RNG = np.random.default_rng(3)


def canvas(h=400, w=600):
    return np.full((h, w, 3), 236, np.uint8)


def with_noise(img, rect, spread=60):
    x1, y1, x2, y2 = rect
    img[y1:y2, x1:x2] = RNG.integers(128 - spread, 128 + spread, size=(y2 - y1, x2 - x1, 3), dtype=np.uint8)
    return img


# --- chat-picture test ---------------------------------------------------------
@pytest.mark.parametrize("rect, picture", [
    ((10, 10, 54, 62), True), ((10, 10, 53, 62), False), ((10, 10, 54, 61), False),
])
def test_picture_size_limits(rect, picture):
    img = with_noise(canvas(), (0, 0, 300, 300))
    assert cl._rect_looks_like_chat_image(rect, None, bgr=img) is picture


def test_no_image_and_flat_blocks_are_no_pictures():
    assert cl._rect_looks_like_chat_image((0, 0, 100, 100), [], bgr=None) is False
    assert cl._rect_looks_like_chat_image((0, 0, 100, 100), [], bgr=canvas()) is False


def test_dense_text_is_no_picture():
    img = with_noise(canvas(), (0, 0, 100, 100))
    text = [box("这是一段很长的说明文字", 0, 0, 100, 20)]
    assert cl._rect_looks_like_chat_image((0, 0, 100, 100), text, bgr=img) is False
    assert cl._rect_looks_like_chat_image((0, 0, 100, 100), [box("¥9", 0, 0, 10, 10)], bgr=img) is True


def test_media_coverage():
    pic = item("图片", (100, 100, 200, 200), kind="image")
    assert cl._rect_covered_by_media_items((190, 10, 210, 30), [pic], (0, 80)) is True   # centre on the edge
    assert cl._rect_covered_by_media_items((190, 10, 212, 30), [pic], (0, 80)) is False
    text = item("字", (100, 100, 200, 200))
    assert cl._rect_covered_by_media_items((120, 120, 180, 180), [text], (0, 0)) is False


def test_inject_heuristic():
    img = with_noise(canvas(), (0, 0, 600, 400), spread=30)
    assert cl._rect_passes_image_inject_heuristic((0, 0, 300, 40), [], bgr=img, img_w=600) is False
    assert cl._rect_passes_image_inject_heuristic((10, 10, 50, 58), [], bgr=img, img_w=600) is True
    assert cl._rect_passes_image_inject_heuristic((400, 10, 440, 58), [], bgr=img, img_w=600) is False
    assert cl._rect_passes_image_inject_heuristic((400, 10, 440, 58), [], bgr=img, img_w=0) is True
    with pytest.raises(ValueError, match="image"):
        cl._rect_passes_image_inject_heuristic((10, 10, 50, 58), [], bgr=None, img_w=600)


@pytest.mark.parametrize("rect, kind, overlaps", [
    ((170, 10, 180, 20), "message", True),     # on the card's icon, IoU below 0.08
    ((207, 10, 217, 20), "message", True),     # centre 12 px right of the card
    ((208, 10, 218, 20), "message", False),
    ((170, 10, 180, 20), "image", False),
])
def test_file_card_overlap(rect, kind, overlaps):
    card = item("合同.pdf 1.2MB", (100, 10, 200, 60), kind=kind)
    assert cl._item_overlaps_file_message([card], rect, (0, 0)) is overlaps


def test_a_name_without_a_file_is_no_card():
    assert cl._item_overlaps_file_message([item("你好", (100, 10, 200, 60))], (150, 20, 160, 30), (0, 0)) is False


# --- passes --------------------------------------------------------------------
def test_passes_without_an_image_return_the_list_itself():
    items = [item("b", (0, 50, 10, 60)), item("a", (0, 0, 10, 10))]
    kw = dict(image_bgr=None, boxes=None, origin=(0, 0), img_w=600)
    assert cl._inject_missing_image_items(items, **kw) is items
    assert cl._promote_misclassified_image_messages(items, **kw) is items
    assert cl._recover_stacked_image_items_from_visual(items, **kw) is items
    assert cl._recover_stacked_image_items_from_visual(items, **{**kw, "image_bgr": canvas(), "img_w": 0}) is items


@pytest.fixture(scope="module")
def picture_scene():
    scene = ChatScene((Text("left", "给你看看"), Picture("left", w=200, h=160, seed=4), Text("right", "收到")),
                      width=640, origin=(30, 40))
    return scene, render(scene)


def test_a_missing_picture_is_injected(picture_scene):
    scene, rendered = picture_scene
    texts = [item(t.text + " ", t.rect, side=t.side) for t in rendered.of_kind("message")]
    out = cl._inject_missing_image_items(texts, image_bgr=rendered.bgr(), boxes=[], origin=scene.origin,
                                         img_w=rendered.width)
    added = [it for it in out if it.kind == "image"]
    truth = rendered.of_kind("image")[0]
    assert len(added) == 1 and added[0].extras == {"detector": "image_inject"}
    assert (added[0].name, added[0].side, added[0].aid) == ("图片", "left", cl._BUBBLE_AID)
    assert cl._rect_iou_t(added[0].rect, truth.rect) >= 0.7
    assert [it.rect[1] for it in out] == sorted(it.rect[1] for it in out)


def test_a_picture_already_listed_is_not_injected_twice(picture_scene):
    scene, rendered = picture_scene
    items = [item(t.text, t.rect, side=t.side, kind=t.kind) for t in rendered.truth]
    out = cl._inject_missing_image_items(items, image_bgr=rendered.bgr(), boxes=[], origin=scene.origin,
                                         img_w=rendered.width)
    assert [it.kind for it in out].count("image") == 1


def test_a_message_over_a_picture_is_promoted(picture_scene):
    scene, rendered = picture_scene
    truth = rendered.of_kind("image")[0]
    msg = item("¥99", truth.rect, aid="", sender="甲 @ 微信")
    long = item("一" * 19, truth.rect)
    right = item("¥99", truth.rect, side="right")
    out = cl._promote_misclassified_image_messages([msg, long, right], image_bgr=rendered.bgr(), boxes=[],
                                                   origin=scene.origin, img_w=rendered.width)
    assert out[1] is long and out[2] is right
    p = out[0]
    assert (p.name, p.kind, p.aid, p.rect) == ("图片", "image", cl._BUBBLE_AID, truth.rect)
    assert p.extras == {"sender": "甲 @ 微信", "detector": "promote_from_message"}


@pytest.fixture(scope="module")
def file_card_scene():
    scene = ChatScene((File("left", "报价单2024.xlsx", "25.6K"), File("left", "包装规格说明.pdf", "1.2M")),
                      width=640, origin=(30, 40))
    rendered = render(scene)
    cards = [item(t.text + " ", t.rect) for t in rendered.of_kind("message")]
    return rendered, cards, dict(image_bgr=rendered.bgr(), boxes=[], origin=scene.origin, img_w=rendered.width)


def test_a_file_card_is_no_picture_to_promote(file_card_scene):
    # The card's coloured icon makes its block look like a photo; the message
    # naming the file stays a message.
    _rendered, cards, kw = file_card_scene
    assert cl._promote_misclassified_image_messages(cards, **kw) == cards


@pytest.mark.parametrize("recover", [cl._inject_missing_image_items, cl._recover_stacked_image_items_from_visual])
def test_a_file_card_icon_is_no_missing_picture(file_card_scene, recover):
    _rendered, cards, kw = file_card_scene
    assert [it.kind for it in recover(cards, **kw)] == ["message", "message"]


@pytest.mark.parametrize("name, dropped", [
    ("1728×2304", True), ("1080 x 1920", True), ("720X1280", True), ("１０８０x１９２０", True),
    ("12×34", False), ("123456×7890", False), ("1728×2304px", False), ("1728*2304", False), ("", False),
])
def test_prune_dimension_noise(name, dropped):
    it = item(name, kind="image")
    assert (cl._prune_dimension_noise_items([it]) == []) is dropped


def test_stacked_pictures_are_recovered_from_pixels(scene_ocr):
    scene = ChatScene((Picture("left", w=200, h=170, seed=21, sender="小明 @ 微信"),
                       Picture("left", w=200, h=170, seed=22, sender="小红 @ 微信")), width=640)
    rendered = render(scene)
    boxes = cl.parse_rapidocr_result(scene_ocr.rows(rendered))
    first = item("图片", rendered.of_kind("image")[0].rect, kind="image")
    out = cl._recover_stacked_image_items_from_visual([first], image_bgr=rendered.bgr(), boxes=boxes,
                                                      origin=scene.origin, img_w=rendered.width)
    added = [it for it in out if it is not first]
    assert len(added) == 1 and added[0].extras == {"detector": "stack_visual_recover"}
    second = rendered.of_kind("image")[1].rect
    assert cl._rect_iou_t(added[0].rect, second) >= 0.7
