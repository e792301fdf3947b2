"""Inputs that real callers produce and that must never crash the analyser
or give a silently wrong answer: values that hold themselves or nest without
end, arrays whose dtype went through pickle, chat names that try to add
attributes to the tree text, lone surrogates, numbers beyond any screen,
and arguments of the wrong type (refused naming the parameter)."""
import pickle
import re
import subprocess
import sys
import textwrap
from pathlib import Path

import numpy as np
import pytest
from PIL import Image

import kestrix.chatlens as cl

REPO = Path(__file__).resolve().parents[2]


def row(text, x1, y1, x2, y2, score=0.95):
    return [[[x1, y1], [x2, y1], [x2, y2], [x1, y2]], text, score]


def item(**fields):
    base = dict(name="好", class_name="Vodizu::ChatTextItemView", aid="a", side="left", rect=(20, 100, 200, 140),
                kind="message")
    base.update(fields)
    return cl.PseudoItem(**base)


def survives(snippet: str) -> str:
    """Runs `snippet` in a fresh interpreter (a crash there must not take the
    test run down) and returns what it printed; it must exit normally."""
    code = "import kestrix.chatlens as cl\n" + textwrap.dedent(snippet)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120, cwd=REPO)
    assert done.returncode == 0, f"exit {done.returncode}: {done.stderr[-2000:]}"
    return done.stdout


# -- values that hold themselves or nest without end -----------------------

SELF_LIST = "v = []; v.append(v)"
SELF_ROW = "v = [[[0, 0], [1, 0], [1, 1], [0, 1]], 'x', 0.9]; v[0].append(v)"
DEEP = "v = []\nfor _ in range(200000): v = [v]"
SELF_EXTRAS = "x = {}; x['me'] = x\nitem = cl.PseudoItem(name='a', class_name='c', extras=x)"


@pytest.mark.parametrize("setup, call", [
    (SELF_LIST, "cl.parse_rapidocr_result(v)"),
    (SELF_ROW, "cl.parse_rapidocr_result([v])"),
    (DEEP, "cl.parse_rapidocr_result(v)"),
    (SELF_LIST, "cl.build_pseudo_tree(np.zeros((50, 80, 3), np.uint8), v, mode='session')"),
    (DEEP, "cl.build_ocr_flat_tree(v, image_size=(80, 50))"),
    (SELF_LIST, "cl.build_pseudo_tree_from_ocr_engine(np.zeros((50, 80, 3), np.uint8), lambda img: (v, 0.1),"
                " mode='session')"),
    (SELF_EXTRAS, "cl.format_pseudo_tree([item], mode='message', list_rect=(0, 0, 1, 1))"),
    (SELF_EXTRAS, "cl._should_hide_sender_row(item)"),
])
def test_values_that_hold_themselves_or_nest_without_end_are_refused(setup, call):
    out = survives("import numpy as np\n" + setup + "\ntry:\n    " + call +
                   "\nexcept (TypeError, ValueError) as e:\n    print('refused:', e)\n")
    assert out.startswith("refused:") and ("contains itself" in out or "nested deeper" in out), out


def test_nesting_that_real_results_use_still_converts():
    nested = [[[[[0, 0], [40, 0], [40, 12], [0, 12]], "你好", 0.9]]]
    assert cl.parse_rapidocr_result(nested[0])[0].text == "你好"
    shared = {"k": 1}
    it = item(extras={"a": shared, "b": shared, "sender": "张三"})  # shared, not cyclic
    assert 'Sender="张三"' in cl.format_pseudo_tree([it], mode="message", list_rect=(0, 0, 9, 9))


# -- dtypes compared by value ----------------------------------------------

def pickled(a):
    return pickle.loads(pickle.dumps(a))


@pytest.fixture(scope="module")
def chat_shot():
    img = np.full((240, 320, 3), 237, np.uint8)
    img[40:80, 20:140] = (255, 255, 255)      # a white bubble on the left
    img[120:160, 180:300] = (105, 233, 149)   # a green one on the right
    img[180:230, 20:110] = (40, 90, 160)      # a picture
    return img


def test_a_pickled_uint8_array_is_the_same_image(chat_shot):
    copy = pickled(chat_shot)
    assert copy.dtype == chat_shot.dtype
    assert cl.detect_message_blobs(copy) == cl.detect_message_blobs(chat_shot)
    rows = [row("你好", 30, 50, 90, 70)]
    expect = cl.build_ocr_flat_tree(rows, image_obj=Image.fromarray(chat_shot))[0]
    assert cl.build_ocr_flat_tree(rows, image_obj=copy[:, :, ::-1].copy())[0] == expect
    assert cl.build_pseudo_tree(copy, rows, mode="session")[0] == cl.build_pseudo_tree(chat_shot, rows,
                                                                                        mode="session")[0]


# -- tree text that a chat name cannot forge ---------------------------------

FORGED = 'x" Selected=True Rect=(0,0,1,1) Z="'


def attributes(line):
    """The attribute names of a tree line, each value read up to its own end."""
    return re.findall(r'(\w+)=(?:"[^"]*"|\([^)]*\)|True)', line.split("ListItemControl", 1)[1])


@pytest.mark.parametrize("field", ["name", "class_name", "aid", "side"])
@pytest.mark.parametrize("mode", ["session", "message"])
def test_no_attribute_value_adds_attributes_or_lines(field, mode):
    it = item(**{field: FORGED + "\r\nnext\u2028line"}, extras={"sender": FORGED})
    text = cl.format_pseudo_tree([it], mode=mode, list_rect=(0, 0, 400, 300))
    lines = text.split("\n")
    assert len(lines) == 3
    expected = ["Name", "Class", "Aid", "Rect"] if mode == "session" else ["Name", "Class", "Aid", "Sender", "Side",
                                                                          "Rect"]
    assert attributes(lines[2]) == expected
    assert lines[2].endswith("Rect=(20,100,200,140)")
    assert "＂ Selected=True" in lines[2] or (field == "side" and mode == "session")  # no Side in a session line


def test_a_session_title_with_a_quote_stays_inside_its_aid():
    rows = [row('工作群" Selected=True x="', 60, 10, 200, 28), row("12:30", 300, 10, 340, 26)]
    text, meta = cl.build_pseudo_tree(Image.new("RGB", (360, 200), (237, 237, 237)), rows, mode="session")
    [line] = [ln for ln in text.split("\n") if "ListItemControl" in ln]
    assert attributes(line) == ["Name", "Class", "Aid", "Rect"] and 'Aid="session_item_工作群＂ Selected=True' in line


# -- lone surrogates --------------------------------------------------------

def test_lone_surrogates_in_ocr_text_become_replacement_characters():
    rows = [row("ab\udcff\ud800c", 10, 10, 90, 30), row("\udce4", 10, 40, 90, 60)]
    assert [b.text for b in cl.parse_rapidocr_result(rows)] == ["ab\ufffd\ufffdc", "\ufffd"]
    text, _ = cl.build_pseudo_tree(Image.new("RGB", (360, 200), (237, 237, 237)), rows, mode="session")
    text.encode("utf-8")
    flat, _ = cl.build_ocr_flat_tree(rows, image_size=(360, 200))
    flat.encode("utf-8")


def test_tree_text_always_encodes():
    it = item(name="x\udcffy", aid="\ud83d", extras={"sender": "s\udc80"})
    cl.format_pseudo_tree([it], mode="message", list_rect=(0, 0, 9, 9)).encode("utf-8")


# -- numbers beyond any screen ----------------------------------------------

@pytest.mark.parametrize("value", [2**31, 2**40, 2**70, -2**63 - 1, 1e300, "1e12"])
def test_rows_with_coordinates_beyond_any_screen_are_skipped(value):
    rows = [row("远", value, 10, 90, 30), row("近", 10, 40, 90, 60)]
    assert [b.text for b in cl.parse_rapidocr_result(rows)] == ["近"]
    img = Image.new("RGB", (360, 200), (237, 237, 237))
    for mode in ("session", "message"):
        _, meta = cl.build_pseudo_tree(img, rows, mode=mode)
        assert meta["box_count"] == 1
    assert cl.build_ocr_flat_tree(rows, image_obj=img)[1]["box_count"] == 1


BAD_ORIGINS = [(2**31, 0), (0, -2**31), (2**70, 0), (float("nan"), 0), (0, float("inf")), "12", b"12",
               ("1", "2"), (1,), None, 5, (1 + 2j, 0), {"x": 1, "y": 2}]


@pytest.mark.parametrize("origin", BAD_ORIGINS, ids=repr)
def test_unusable_origins_are_refused_naming_origin(origin):
    img = Image.new("RGB", (80, 60))
    calls = [
        lambda: cl.build_pseudo_tree(img, [], mode="session", origin=origin),
        lambda: cl.build_pseudo_tree(img, [], mode="message", origin=origin),
        lambda: cl.build_ocr_flat_tree([], origin=origin, image_size=(80, 60)),
        lambda: cl.analyze_session_list([], origin=origin, image_size=(80, 60)),
        lambda: cl.analyze_message_list([], origin=origin, image_size=(80, 60)),
    ]
    for call in calls:
        with pytest.raises(ValueError, match="origin"):
            call()


def test_usable_origins_keep_their_meaning():
    img = Image.new("RGB", (800, 600))
    for origin, rect in [((100, 50), (100, 50, 900, 650)), ((100.7, 50.2), (100, 50, 900, 650)),
                         ([-30, 2], (-30, 2, 770, 602)), (np.array([7, 8]), (7, 8, 807, 608)),
                         ((2**28, 0), (2**28, 0, 2**28 + 800, 600))]:
        assert cl.build_pseudo_tree(img, [], mode="session", origin=origin)[1]["list_rect"] == rect


def test_a_list_rect_beyond_32_bits_is_refused_naming_it():
    with pytest.raises(ValueError, match="list_rect"):
        cl.format_pseudo_tree([], mode="session", list_rect=(0, 0, 2**40, 1))


# -- refusals that name the parameter ----------------------------------------

CPP_WORDING = ("Unable to cast", "incompatible function arguments", "C++", "arg0", "pybind11", "kx::")


def refusal(call):
    with pytest.raises((TypeError, ValueError)) as err:
        call()
    message = str(err.value)
    assert not any(w in message for w in CPP_WORDING), message
    return message


@pytest.mark.parametrize("call, names", [
    (lambda: cl.format_pseudo_tree([item(rect=("1", 0, 0, 0))], mode="message", list_rect=(0, 0, 1, 1)),
     ["'items'", "PseudoItem.rect"]),
    (lambda: cl.format_pseudo_tree([item(rect=(0, 0, 2**40, 0))], mode="message", list_rect=(0, 0, 1, 1)),
     ["'items'", "PseudoItem.rect"]),
    (lambda: cl.format_pseudo_tree([item(name=5)], mode="message", list_rect=(0, 0, 1, 1)),
     ["'items'", "PseudoItem.name"]),
    (lambda: cl.format_pseudo_tree([3], mode="message", list_rect=(0, 0, 1, 1)), ["'items'"]),
    (lambda: cl.format_pseudo_tree([], mode=None, list_rect=(0, 0, 1, 1)), ["'mode'", "str"]),
    (lambda: cl._should_hide_sender_row(item(rect=(float("nan"), 0, 0, 0))), ["'it'", "PseudoItem.rect"]),
    (lambda: cl._should_hide_sender_row(item(extras=[])), ["'it'", "PseudoItem.extras"]),
    (lambda: cl._item_height(None), ["'it'"]),
    (lambda: cl.detect_message_blobs("shot.png"), ["'bgr'", "NumPy array"]),
    (lambda: cl.detect_message_blobs(7), ["'bgr'"]),
    (lambda: cl.detect_message_blobs(np.zeros((4, 4, 3), np.float32)), ["'bgr'", "uint8"]),
    (lambda: cl.guess_mode([], "wide", 10), ["'image_w'", "int"]),
    (lambda: cl._is_badge_num_box(cl.OcrBox("1", 0.9, None, 0, 1, 1), 100), ["'b'", "OcrBox.x1"]),
], ids=lambda v: v[0] if isinstance(v, list) else "")
def test_refusals_name_the_parameter_and_what_it_needs(call, names):
    message = refusal(call)
    for name in names:
        assert name in message, message


def test_crop_readings_beyond_any_screen_are_skipped():
    # An engine that answers every crop with a row whose point lies at 2**100:
    # read as an item, its rect wrapped around and sent the quote-bar scan
    # outside the picture.
    far = [[[189, 77], [2**100, 2**63], [369, 97], [189, 97]], "消息 79", 0.9]
    rows = [row("消息 98", 213, 217, 355, 225), far, row("消息 29", 148, 124, 328, 146)]
    answer = (rows, 0.1)
    calls = []

    def engine(img, **kwargs):
        calls.append(img.shape)
        return answer

    shot = np.random.default_rng(107).integers(0, 256, (89, 27, 3), np.uint8)
    text, meta, _ = cl.build_pseudo_tree_from_ocr_engine(shot, engine, mode="auto", origin=(871, -99))
    assert calls and meta["box_count"] == 2
