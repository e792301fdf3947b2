"""An enterprise member's nickname row that OCR gives in two boxes, the
nickname and the "@ company" part drawn in the enterprise colour, however
the boxes are spaced: the flat tree joins them into one sender, and the
company part is no message."""
import unicodedata

import numpy as np
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows
from scenes.style import ENTERPRISE_SUFFIX_TEXT

MEMBER = "赵磊（销售） @ 蓝海物流"


def quad(x1, y1, x2, y2):
    return [[float(x1), float(y1)], [float(x2), float(y1)], [float(x2), float(y2)], [float(x1), float(y2)]]


def first_company_column(rgb, x1, y1, x2, y2):
    """The first column of the row drawn in the enterprise colour."""
    band = rgb[int(y1):int(y2), int(x1):int(x2)].astype(int)
    orange = (band - ENTERPRISE_SUFFIX_TEXT).__abs__().max(axis=2) <= 40
    return int(x1) + int(np.nonzero(orange.any(axis=0))[0][0])


def rows_with_split_nickname(shown, nickname_text, company_text):
    rows = []
    rgb = shown.rgb()
    for quad_, text, score in perfect_rows(shown):
        if text != MEMBER:
            rows.append([quad_, text, score])
            continue
        (x1, y1), (x2, y2) = quad_[0], quad_[2]
        at = first_company_column(rgb, x1, y1, x2, y2)
        rows.append([quad(x1, y1, at - 4, y2), nickname_text, 0.84])
        rows.append([quad(at, y1, x2, y2), company_text, 1.0])
    return rows


def plain(text):
    return "".join(unicodedata.normalize("NFKC", text or "").split())


@pytest.mark.parametrize("nickname_text, company_text", [
    ("赵磊 (销售）", "@蓝海物流"),
    ("赵磊（销售）", "@ 蓝海物流"),
    ("赵磊（销售） ", "@蓝海物流"),
])
@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_split_enterprise_row_is_one_sender(nickname_text, company_text, scale):
    scene = ChatScene(key="flat_split_company", scale=scale, avatars=True, entries=(
        Time("10:15"), Text("left", "麻烦帮我看一下这个报价", sender=MEMBER)))
    shown = render(scene)
    _text, meta = cl.build_ocr_flat_tree(rows_with_split_nickname(shown, nickname_text, company_text),
                                         origin=shown.origin, image_size=shown.image.size, image_obj=shown.image)
    received = [(it.name.strip(), plain(it.extras.get("sender"))) for it in meta["items"]
                if it.side == "left" and it.kind != "sender"]
    assert received == [("麻烦帮我看一下这个报价", plain(MEMBER))]


@pytest.mark.parametrize("member, nickname_text, company_text", [
    ("何琳（设计） @ 华远贸易有限公司", "何琳（设计）（", "@华远贸易有限公司"),   # the remark closed twice
    ("小马（老板） @ 微信", "小马 (老板)", "）@微信"),                        # its close put before the "@"
    ("陈静（仓库） @ 微信", "陈静（仓库）：", "@微信"),                        # a colon at the junction
    ("王芳（销售） @ 星河科技", "王芳（销售）（", "@星河科技"),               # a short company, told by colour
])
def test_split_row_with_a_stray_mark_at_the_junction_is_one_sender(member, nickname_text, company_text):
    scene = ChatScene(key="flat_split_junction", scale=1.5, avatars=True, entries=(
        Time("10:15"), Text("left", "麻烦帮我看一下这个报价", sender=member)))
    shown = render(scene)
    rows = []
    rgb = shown.rgb()
    for quad_, text, score in perfect_rows(shown):
        if text == member:
            (x1, y1), (x2, y2) = quad_[0], quad_[2]
            at = first_company_column(rgb, x1, y1, x2, y2) if "微信" not in member else None
            split = at if at is not None else x1 + (x2 - x1) * 0.6
            rows += [[quad(x1, y1, split - 4, y2), nickname_text, 0.97], [quad(split, y1, x2, y2), company_text, 1.0]]
        else:
            rows.append([quad_, text, score])
    _text, meta = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size, image_obj=shown.image)
    received = [(it.name.strip(), plain(it.extras.get("sender"))) for it in meta["items"]
                if it.side == "left" and it.kind != "sender"]
    assert received == [("麻烦帮我看一下这个报价", plain(member))]
