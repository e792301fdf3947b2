"""Quote replies whose reply is a short word ("好的", "可以", "行") keep both
the reply and the quote, sent and received, from perfect and engine rows;
received quote bubbles one under the other stay apart."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Quote, Text, render, render_library_scene
from scenes.scoring import normalise_text, perfect_rows


@pytest.fixture(scope="module")
def scene():
    return render_library_scene("short_quotes")


def read_items(scene, rows):
    _text, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=cl._get_crop_ocr_engine())
    return [(it.kind, it.side, normalise_text(it.name)) for it in meta["items"]]


def truth_items(scene):
    return [(t.kind, t.side, normalise_text(t.text)) for t in scene.truth]


def test_short_quote_replies_from_perfect_rows(scene):
    assert read_items(scene, perfect_rows(scene)) == truth_items(scene)


def test_short_quote_replies_from_engine_rows(scene, scene_ocr):
    rows, _elapsed = scene_ocr(scene)
    assert read_items(scene, rows) == truth_items(scene)


@pytest.mark.parametrize("reply_x1, groups", [
    # the reply starts at the bubble's text edge, left of the indented quoted text
    (496, [["王芳:", "这批货今天能发吗", "好的"]]),
    # a short reply in line with the quoted text is a message of its own
    (506, [["王芳:", "这批货今天能发吗"], ["好的"]]),
])
def test_a_short_reply_under_a_quote_block_stays_in_its_bubble(reply_x1, groups):
    cluster = [box("王芳:", 506, 85, 535, 98), box("这批货今天能发吗", 506, 103, 610, 116),
               box("好的", reply_x1, 130, reply_x1 + 28, 144)]
    assert [[b.text for b in g] for g in cl._split_cluster_for_messages(cluster)] == groups


@pytest.mark.parametrize("name, kept", [
    ("好的 引用 王芳 的消息 : 这批货今天能发吗 ", "好的 引用 王芳 的消息 : 这批货今天能发吗 "),
    ("可以 引用 我 的消息 : 样品已经寄出了 ", "可以 引用 我 的消息 : 样品已经寄出了 "),
    # a reply glued to a bare marker or a quote without its quoted text is cut down
    ("好的 引用 王芳 的消息 : ", "好的 "),
    ("收到 引用 王芳 的消", "收到 "),
])
def test_a_short_reply_keeps_its_whole_quote(name, kept):
    (it,) = cl._split_contaminated_short_reply_messages([item(name, (20, 80, 150, 150))])
    assert it.name == kept


@pytest.mark.parametrize("name, cleaned", [
    ("王芳: 这批货今天能发吗 好的呀", "王芳: 这批货今天能发吗 好的呀"),
    ("我： 样品已经寄出了 收到了", "我： 样品已经寄出了 收到了"),
    ("@王芳 这批货今天能发吗 李强", "@王芳 这批货今天能发吗"),
])
def test_the_reply_after_a_quote_block_is_no_nickname(name, cleaned):
    assert cl._strip_trailing_embedded_sender_name(name) == cleaned


@pytest.mark.parametrize("first, second", [("价格没问题，明天下单", "我下午过去取"), ("可以", "收到")])
def test_received_quote_bubbles_one_under_the_other_stay_apart(first, second):
    shown = render(ChatScene(key="quotes", width=640, entries=(
        Text("right", "样品已经寄出了"),
        Quote("left", first, quoted_author="我", quoted_text="样品已经寄出了"),
        Quote("left", second, quoted_author="我", quoted_text="明天上午十点到"))))
    assert read_items(shown, perfect_rows(shown)) == truth_items(shown)

