"""A seeded fuzz of the analyser's public entry points: malformed OCR rows,
odd images and extreme numbers.  Run as a script (the test runs it in a
fresh interpreter, so that a crash cannot take the test run down): it prints
"case <n>" before each call and exits 1 on an error outside
TypeError/ValueError, naming the case."""
from __future__ import annotations

import random
import sys
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import kestrix.chatlens as cl  # noqa: E402

NUMBERS = [0, 1, -1, 7, 0.5, -0.0, 1e308, -1e308, float("nan"), float("inf"), float("-inf"), 2**31, -2**31 - 1,
           2**63, 2**64, 2**100, -2**100, True, np.int64(5), np.float32(3.5), np.uint8(200), "12", "1e400", "abc",
           None, [], {}, 1 + 2j]
TEXTS = ["", None, "好", "你好 世界", 5, 2.5, True, "\udcff", "a\nb\r\u2028c", '"x" Selected=True', "@", "12:30",
         "[图片]", "文件.pdf 2.5MB", "x" * 3000, [], b"bytes"]
MODES = ["auto", "session", "message", "msg", "会话", None, "", " SESSION ", 5, b"message", ["message"]]


def number(rng: random.Random):
    return rng.choice(NUMBERS) if rng.random() < 0.3 else rng.uniform(-50, 400)


def point(rng):
    shape = rng.random()
    if shape < 0.8:
        return [number(rng), number(rng)]
    return rng.choice([[number(rng)], [], number(rng), (number(rng), number(rng), number(rng)), "ab",
                       np.array([number(rng) if rng.random() < 0.5 else 1.0, 2.0]) if rng.random() < 0.5 else None])


def ocr_row(rng):
    shape = rng.random()
    if shape < 0.75:
        x, y = rng.uniform(0, 300), rng.uniform(0, 300)
        w, h = rng.uniform(1, 200), rng.uniform(1, 40)
        pts = [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]
        if rng.random() < 0.3:
            pts[rng.randrange(4)] = point(rng)
        row = [pts, rng.choice(TEXTS) if rng.random() < 0.4 else "消息 %d" % rng.randrange(100),
               rng.choice([0.9, 0.1, None, "0.5", float("nan"), 2**70])]
        return tuple(row) if rng.random() < 0.1 else row
    return rng.choice([None, 5, "row", [], [None], [[], "x"], {"text": "x"}, [[point(rng)], "x"],
                       [[point(rng) for _ in range(rng.randrange(0, 6))], "x", 0.9, "extra"],
                       np.zeros((4, 2)), [np.array([[0, 0], [9, 0], [9, 9], [0, 9]]), "np", 0.8]])


def ocr_result(rng):
    shape = rng.random()
    if shape < 0.8:
        rows = [ocr_row(rng) for _ in range(rng.randrange(0, 14))]
        return tuple(rows) if rng.random() < 0.1 else rows
    return rng.choice([None, [], "text", 5, {"rows": []}, (x for x in []), np.zeros((2, 3)), [[[[]]]], b"x"])


def image(rng):
    w, h = rng.randrange(1, 90), rng.randrange(1, 90)
    shape = rng.random()
    if shape < 0.35:
        return Image.new(rng.choice(["RGB", "RGBA", "L", "P", "LA", "1", "I;16", "F", "CMYK"]), (w, h),
                         rng.choice([0, 128, 255]))
    if shape < 0.7:
        arr = np.full((h, w, 3), rng.randrange(256), np.uint8)
        arr[rng.randrange(h):, rng.randrange(w):] = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
        return arr
    if shape < 0.85:
        return np.random.default_rng(rng.randrange(1000)).integers(0, 256, (h, w, 3), np.uint8)
    return rng.choice([
        None, 5, "shot.png", [[1, 2], [3, 4]], np.zeros(()), np.zeros(7, np.uint8), np.zeros((0, 0, 3), np.uint8),
        np.zeros((h, w), np.uint8), np.zeros((h, w, 2), np.uint8), np.zeros((h, w, 4), np.uint8),
        np.zeros((h, w, 5), np.uint8), np.zeros((h, w, 3), np.float32), np.zeros((h, w, 3), bool),
        np.zeros((h, w, 3), np.int64), np.zeros((h, w, 3, 1), np.uint8), np.zeros((3, 3), object),
        np.zeros((h * 2, w * 2, 3), np.uint8)[::2, ::-2], Image.new("RGB", (0, 0)),
    ])


def pair(rng):
    if rng.random() < 0.7:
        return (rng.randrange(-100, 2000), rng.randrange(-100, 2000))
    return rng.choice([(number(rng), number(rng)), "12", None, (1,), [1, 2, 3], 5, np.array([3, 4])])


def items(rng):
    out = []
    for _ in range(rng.randrange(0, 5)):
        fields = dict(name=rng.choice(TEXTS[:5] + ["好", "张三"]), class_name="Vodizu::ChatTextItemView",
                      aid="a", side=rng.choice(["left", "right", "", None]),
                      rect=tuple(rng.randrange(0, 500) for _ in range(4)), kind=rng.choice(["message", "sender"]),
                      extras={"sender": rng.choice(["张三", "", 5])})
        if rng.random() < 0.2:
            fields[rng.choice(["rect", "name", "extras", "selected"])] = rng.choice(
                [(1.5, 0, 0, 0), (0, 0, 2**40, 0), None, 5, [], {"k": None}, "x"])
        out.append(cl.PseudoItem(**fields))
    if rng.random() < 0.1:
        out.append(rng.choice([None, 5, "item"]))
    return out


def engine(rng):
    answer = rng.choice([(ocr_result(rng), 0.1), (ocr_result(rng), "t"), None, (), (1, 2, 3), "ab", ocr_result(rng)])
    return lambda img, **kwargs: answer


CALLS = [
    lambda rng: cl.parse_rapidocr_result(ocr_result(rng)),
    lambda rng: cl.build_pseudo_tree(image(rng), ocr_result(rng), mode=rng.choice(MODES), origin=pair(rng)),
    lambda rng: cl.build_pseudo_tree_from_ocr_engine(image(rng), engine(rng), mode=rng.choice(MODES),
                                                     origin=pair(rng)),
    lambda rng: cl.build_ocr_flat_tree(ocr_result(rng), origin=pair(rng), image_size=pair(rng), image_obj=image(rng)),
    lambda rng: cl.guess_mode(cl.parse_rapidocr_result(ocr_result(rng)), number(rng), number(rng), image(rng)),
    lambda rng: cl.analyze_session_list(cl.parse_rapidocr_result(ocr_result(rng)), image_bgr=image(rng),
                                        origin=pair(rng), image_size=pair(rng)),
    lambda rng: cl.analyze_message_list(cl.parse_rapidocr_result(ocr_result(rng)), image_bgr=image(rng),
                                        origin=pair(rng), image_size=pair(rng)),
    lambda rng: cl.detect_message_blobs(image(rng)),
    lambda rng: cl.format_pseudo_tree(items(rng), mode=rng.choice(MODES), list_rect=pair(rng) + pair(rng)),
]

# Refusals of bad input; NotImplementedError only from a pass that is
# explicitly not built yet.
ALLOWED = (TypeError, ValueError)


def main(seed: int, cases: int) -> int:
    # The analyser's own crop OCR engine (the real one) would spend seconds
    # reading each noise crop; the fuzz is about the analyser, so crop OCR
    # is off, as after a failed engine start.
    cl._crop_ocr_engine = False
    rng = random.Random(seed)
    for n in range(cases):
        call = CALLS[n % len(CALLS)]
        print(f"case {n}", flush=True)
        try:
            call(rng)
        except ALLOWED:
            pass
        except NotImplementedError as e:
            if "not built yet" not in str(e):
                raise
        except Exception:
            print(f"FAILED case {n} (seed {seed}):\n{traceback.format_exc()}", flush=True)
            return 1
    print("all cases done", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), int(sys.argv[2])))
