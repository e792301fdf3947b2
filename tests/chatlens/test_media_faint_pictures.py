"""A light picture whose ground stands only a level or two off the chat's
background (a light app's screen, a chart, a white page): it is found whole,
once, even right under its sender's nickname row with the row's box reaching
into its top, and carries that sender, in both trees; the quote, voice,
file and text bubbles beside it stay as they are."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, File, Picture, Quote, Text, Voice, render
from scenes.model import Spacing
from scenes.scoring import overlap, perfect_rows

SENDER = "Jenny Yang @ 星河传媒"

# (seed of the faint picture's content, scale, width, height at 100 %, background,
#  nickname gap and picture overlap in px at 100 %, JPEG quality)
FAINT_PICTURES = [
    (11, 1.0, 180, 140, (237, 237, 238), 4, 0, None),
    (25, 1.25, 215, 87, (238, 239, 238), 0, 1, None),
    (40, 1.5, 120, 200, (245, 245, 245), 0, 3, None),
    (7, 2.0, 160, 120, (232, 232, 232), 2, 0, None),
    (63, 1.0, 230, 110, (240, 240, 241), 0, 2, 92),
]


def _chat(seed, scale, w, h, background, gap, into, jpeg):
    plain = ChatScene(width=round(600 * scale), scale=scale, spacing=Spacing(nickname_gap=gap, picture_overlap=into),
                      jpeg_quality=jpeg, entries=(
                          Text("left", "那我明天早上去前台取", sender="李雷"),
                          Picture("left", w, h, seed=seed, content="faint", sender=SENDER),
                          Quote("left", "行吧", quoted_author="李强", quoted_text="图片", sender="李雷",
                                quoted_picture=True, picture_seed=5),
                          Voice("right", 12), File("left", "报价单.xlsx", "18.2K", sender="李雷"),
                          Text("right", "可以，仓库已经在备货了")))
    return replace(plain, palette=replace(plain.palette, background=background))


@pytest.mark.parametrize("seed, scale, w, h, background, gap, into, jpeg", FAINT_PICTURES)
def test_a_faint_picture_is_found_whole_with_its_sender(seed, scale, w, h, background, gap, into, jpeg):
    shown = render(_chat(seed, scale, w, h, background, gap, into, jpeg))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    (truth,) = shown.of_kind("image")
    pictures = [it for it in meta["items"] if it.kind in ("image", "video")]
    assert len(pictures) == 1
    assert overlap(tuple(pictures[0].rect), truth.rect) > 0.85
    assert pictures[0].extras.get("sender") == SENDER
    kinds = sorted(it.kind for it in meta["items"] if it.kind not in ("sender", "time"))
    assert kinds == sorted(t.kind for t in shown.truth if t.kind not in ("sender", "time"))


@pytest.mark.parametrize("seed, scale, w, h, background, gap, into, jpeg", FAINT_PICTURES[:3])
def test_the_flat_tree_gives_a_faint_picture_its_sender(seed, scale, w, h, background, gap, into, jpeg):
    shown = render(_chat(seed, scale, w, h, background, gap, into, jpeg))
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    (truth,) = shown.of_kind("image")
    (picture,) = [it for it in meta["items"] if it.kind == "image"]
    assert overlap(tuple(picture.rect), truth.rect) > 0.5
    assert picture.extras.get("sender") == SENDER
