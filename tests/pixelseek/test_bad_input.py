"""Template files that are no regular files or whose names cannot reach the
file system, and image arrays whose dtype went through pickle."""
import os
import pickle

import cv2
import numpy as np
import pytest

from .support import run_python, scene_image


@pytest.fixture(scope="module")
def haystack():
    return scene_image(60, 40, seed=11)


@pytest.mark.parametrize("name, reason", [
    ("bad\x00name.png", "NUL"),
    ("lone\ud800.png", "cannot be encoded"),
])
def test_template_names_that_cannot_reach_the_file_system_are_refused(tmp_path, name, reason):
    done = run_python(f"""
        import numpy as np
        import kestrix.pixelseek as ps
        try:
            ps.find_pic(np.zeros((20, 20, 3), np.uint8), {str(tmp_path / name)!r})
        except ValueError as e:
            print("refused:", ascii(str(e)))
    """)
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.startswith("refused:") and reason in done.stdout


def test_a_name_decoded_with_surrogate_escapes_is_read(pixelseek, haystack, tmp_path):
    raw = os.fsencode(str(tmp_path)) + b"/t\xff.png"
    with open(raw, "wb") as f:
        f.write(cv2.imencode(".png", haystack[10:20, 30:45])[1].tobytes())
    [hit] = pixelseek.find_pic(haystack, os.fsdecode(raw))
    assert (hit.x, hit.y, hit.w, hit.h) == (30, 10, 15, 10)


def test_only_regular_files_are_read(pixelseek, haystack, tmp_path):
    fifo = tmp_path / "pipe.png"
    os.mkfifo(fifo)
    for path in (fifo, tmp_path):  # a FIFO would block a plain read forever
        with pytest.raises(ValueError, match="regular file"):
            pixelseek.find_pic(haystack, str(path))


def test_a_pickled_uint8_array_is_searched_like_the_original(pixelseek, haystack):
    copy = pickle.loads(pickle.dumps(haystack))
    colour = tuple(int(v) for v in haystack[7, 9][::-1])
    assert pixelseek.find_color(copy, colour) == pixelseek.find_color(haystack, colour)
    assert pixelseek.find_color_points(copy, colour) == pixelseek.find_color_points(haystack, colour)
    [hit] = pixelseek.find_pic(copy, pickle.loads(pickle.dumps(haystack[5:15, 5:20])))
    assert (hit.x, hit.y) == (5, 5)
