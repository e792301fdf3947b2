"""The screenshot's look, measured once per analysis: palette, inks, text
sizes, columns, avatars and the display scale, at several scales, in both
themes and after a JPEG round trip; and the look's line in the step trace."""
from __future__ import annotations

import dataclasses
import io
import json

import pytest
from PIL import Image

import kestrix.chatlens as cl
from scenes import ChatScene, File, Picture, Quote, RenderedScene, Text, Time, render, style
from scenes.library import avatars_chat, wecom_chat
from scenes.scoring import perfect_rows

ENGINE_ROWS_SCALE_SLACK = 0.12   # the scale estimate's error, as a share of the scale


def bgr_of(colour: tuple[int, int, int]) -> tuple[int, int, int]:
    return colour[2], colour[1], colour[0]


def near(measured, colour: tuple[int, int, int], tol: float = 3.0) -> bool:
    return measured is not None and max(abs(a - b) for a, b in zip(measured, bgr_of(colour))) <= tol


@pytest.fixture(autouse=True)
def trace_path(tmp_path, monkeypatch):
    path = tmp_path / "trace.jsonl"
    monkeypatch.setenv("KESTRIX_TRACE", str(path))
    return path


def traced_looks(path) -> list[dict]:
    lines = [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines()]
    return [line["look"] for line in lines if line["step"] == "look"]


def measured(shown: RenderedScene, rows=None) -> dict:
    """The look the message-list analysis measures, read off its trace."""
    import os
    from pathlib import Path

    path = Path(os.environ["KESTRIX_TRACE"])
    before = len(traced_looks(path)) if path.exists() else 0
    cl.build_pseudo_tree(shown.image, perfect_rows(shown) if rows is None else rows, mode="message",
                         origin=shown.origin)
    looks = traced_looks(path)
    assert len(looks) == before + 1
    return looks[-1]


def at_scale(scene, scale: float):
    return dataclasses.replace(scene, scale=scale, width=round(scene.width * scale))


def jpeg_round_trip(shown: RenderedScene, quality: int) -> RenderedScene:
    buffer = io.BytesIO()
    shown.image.save(buffer, format="JPEG", quality=quality)
    return dataclasses.replace(shown, image=Image.open(io.BytesIO(buffer.getvalue())).convert("RGB"))


@pytest.mark.parametrize("scale", [1.0, 1.5, 2.0])
def test_the_look_of_a_chat_at_each_scale(scale):
    scene = at_scale(avatars_chat(), scale)
    shown = render(scene)
    look = measured(shown)
    assert look["measured"]
    assert near(look["background"], style.CHAT_BG)
    assert near(look["received_fill"], style.RECEIVED_BUBBLE)
    assert near(look["own_fill"], style.OWN_GREEN_BUBBLE)
    assert near(look["body_ink"], style.BODY_TEXT, tol=12)
    assert abs(look["scale"] - scale) <= ENGINE_ROWS_SCALE_SLACK * scale
    side = round(scene.avatar_look.size * scale)
    assert look["avatar_side"] is not None and abs(look["avatar_side"] - side) <= 2
    received = [t for t in shown.truth if t.kind == "message" and t.side == "left"]
    own = [t for t in shown.truth if t.kind == "message" and t.side == "right"]
    assert abs(look["left_column_x"] - min(t.rect[0] for t in received)) <= 2
    assert abs(look["right_column_x"] - max(t.rect[2] for t in own)) <= 2
    left_tiles = look["left_avatars"]
    assert left_tiles[1] <= look["left_column_x"] <= left_tiles[1] + round(scene.avatar_look.gap * scale) + 2


def test_the_inks_of_nickname_rows_and_centred_rows():
    look = measured(render(avatars_chat()))
    assert near(look["nickname_ink"], style.NICKNAME_TEXT, tol=16)
    assert near(look["centre_ink"], style.TIME_TEXT, tol=16)


def test_the_enterprise_theme_fills_own_bubbles_in_pale_blue():
    look = measured(render(wecom_chat()))
    assert near(look["own_fill"], style.OWN_BLUE_BUBBLE)
    assert near(look["received_fill"], style.RECEIVED_BUBBLE)


def test_a_jpeg_screenshot_keeps_its_colours_within_a_wider_tolerance():
    clean = render(avatars_chat())
    noisy = jpeg_round_trip(clean, 75)
    look, clean_look = measured(noisy, perfect_rows(clean)), measured(clean)
    assert look["noise"] >= clean_look["noise"]
    assert near(look["received_fill"], style.RECEIVED_BUBBLE, tol=4)
    assert near(look["own_fill"], style.OWN_GREEN_BUBBLE, tol=6)
    assert abs(look["scale"] - clean_look["scale"]) <= 0.1


def test_a_fill_that_carries_no_text_is_no_bubble_fill():
    # A chat of received messages only: the green of an own bubble is absent,
    # and no flat colour of the avatars is taken for it.
    scene = avatars_chat()
    only_received = dataclasses.replace(scene, entries=tuple(e for e in scene.entries if getattr(e, "side", "") != "right"))
    look = measured(render(only_received))
    assert look["own_fill"] is None
    assert look["right_column_x"] is None


def test_without_lines_the_palette_is_measured_and_the_scale_stays_one():
    look = measured(render(avatars_chat()), rows=[])
    assert look["measured"] and look["scale"] == 1.0 and look["glyph_h"] == 0.0
    assert near(look["received_fill"], style.RECEIVED_BUBBLE)


def test_the_trace_opens_each_analysis_with_its_look(trace_path):
    shown = render(at_scale(avatars_chat(), 1.5))
    cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    first = json.loads(trace_path.read_text(encoding="utf-8").splitlines()[0])
    assert first["step"] == "look" and first["items"] == []
    assert first["look"]["measured"] is True
    assert abs(first["look"]["scale"] - 1.5) <= ENGINE_ROWS_SCALE_SLACK * 1.5
    assert first["look"]["own_fill"] == pytest.approx(list(bgr_of(style.OWN_GREEN_BUBBLE)), abs=1)


def large_document_chat() -> ChatScene:
    """Short received bubbles in white under nickname rows, and a tall page of
    a document in a near-white whose flat pixels outnumber the bubbles'."""
    return ChatScene(key="large_document", width=760, avatars=True, entries=(
        Time("11:05"),
        Text("left", "好", sender="林晓"),
        Text("left", "A", sender="王芳（仓库）"),
        Text("right", "收到"),
        Picture("left", 320, 440, seed=1, content="document", sender="Daniel.Chen @ 启明电子"),
        Text("left", "是", sender="林晓"),
    ))


def test_a_picture_whose_flat_white_outnumbers_the_bubbles_leaves_the_fill_to_them():
    shown = render(large_document_chat())
    look = measured(shown)
    assert near(look["received_fill"], style.RECEIVED_BUBBLE)
    received = [t for t in shown.truth if t.kind == "message" and t.side == "left"]
    assert abs(look["left_column_x"] - min(t.rect[0] for t in received)) <= 2
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    pictures = [it for it in meta["items"] if it.kind == "image" and it.side == "left"]
    assert ["".join(it.extras.get("sender", "").split()) for it in pictures] == ["Daniel.Chen@启明电子"]


def long_quote_chat() -> ChatScene:
    """The one received text a quote reply whose panel, in its own light
    grey, outnumbers the fill of the bubble round it; a picture under a
    nickname row above it."""
    quoted = ("尺寸是 120x80cm，重量 35kg，明天上午的会议改到十点了。有问题可以直接在文档里批注。"
              "今天下午就寄。出库单请发我邮箱。投影仪已经调试好了")
    return ChatScene(key="long_quote", width=760, avatars=True, entries=(
        Time("11:05"),
        Picture("left", 180, 240, seed=3, content="screenshot", sender="林晓（仓库）"),
        Text("right", "这个需要你确认一下"),
        Quote("left", "对", quoted_author="王磊", quoted_text=quoted, sender="林晓（仓库）"),
    ))


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_quote_panel_that_outnumbers_its_bubble_leaves_the_fill_to_the_bubble(scale):
    shown = render(at_scale(long_quote_chat(), scale))
    look = measured(shown)
    assert near(look["received_fill"], style.RECEIVED_BUBBLE)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    received = [(it.kind, "".join(it.extras.get("sender", "").split())) for it in meta["items"]
                if it.side == "left" and it.kind in ("image", "message")]
    assert received == [("image", "林晓（仓库）"), ("message", "林晓（仓库）")]


NEAR_WHITE = style.Palette(background=(243, 243, 243),
                           received=style.BubbleStyle((250, 250, 250), style.BODY_TEXT, (246, 246, 246), (214, 214, 214)))


@pytest.mark.parametrize("quality", [78, 84])
def test_a_jpeg_s_ringing_beside_the_glyphs_leaves_the_column_edge_where_the_bubbles_start(quality):
    # Near-white bubbles on a light grey: the ringing beside the glyphs
    # leaves pockets of the background's shade inside the fill.
    members = ["华东区-张伟@某某新材料", "采购-郑浩 @ 微信"]
    scene = ChatScene(key="near_white_jpeg", width=492, avatars=True, palette=NEAR_WHITE, jpeg_quality=quality,
                      entries=(Time("12:57"), Text("left", "那我明天早上去前台取", sender=members[0]),
                               Text("left", "老板说先别动，等通知", sender=members[1]),
                               Text("left", "@王芳 下午的会议改到四点", sender=members[1]),
                               Text("right", "发票已经开好了，稍后快递给你")))
    shown = render(scene)
    look = measured(shown)
    received = [t for t in shown.truth if t.kind == "message" and t.side == "left"]
    assert abs(look["left_column_x"] - min(t.rect[0] for t in received)) <= 2
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    senders = ["".join(it.extras.get("sender", "").split()) for it in meta["items"]
               if it.kind == "message" and it.side == "left"]
    assert senders == ["".join(m.split()) for m in (members[0], members[1], members[1])]


WHITE_BUBBLES_GREY_CARDS = style.Palette(
    background=(243, 242, 243), file_card=(251, 251, 251),
    received=style.BubbleStyle((255, 255, 255), style.BODY_TEXT, (247, 247, 247), (200, 200, 200)))


def file_card_chat(scale: float, quality: int | None) -> ChatScene:
    """White text bubbles under nickname rows and a received file card in a
    whiter grey whose pixels (with the quote's panel near them) outnumber
    the bubbles' white."""
    return ChatScene(key="white_bubbles_grey_card", width=round(640 * scale), scale=scale, avatars=True,
                     palette=WHITE_BUBBLES_GREY_CARDS, jpeg_quality=quality, entries=(
                         Time("12:35"),
                         Text("left", "老板说先别动，等通知", sender="Daniel.Chen"),
                         Quote("left", "这个地址对吗", quoted_author="张伟", quoted_text="今天下午就寄",
                               sender="Michael Johnson"),
                         Text("left", "颜色再深一点会更好", sender="Daniel.Chen"),
                         File("left", "照片合集.pptx", "51.0M", sender="销售部-黄晓明 @ 启明电子")))


@pytest.mark.parametrize("scale, quality", [(1.0, None), (2.5, None), (1.5, 91), (2.5, 91)])
def test_a_file_card_whose_fill_outnumbers_the_text_bubbles_leaves_the_fill_to_them(scale, quality):
    shown = render(file_card_chat(scale, quality))
    look = measured(shown)
    assert near(look["received_fill"], (255, 255, 255), tol=2)
    assert look["body_ink"] is not None and max(look["body_ink"]) < 80  # the message text's near-black
    _text, meta = cl.build_ocr_flat_tree(perfect_rows(shown), origin=shown.origin, image_size=shown.image.size,
                                         image_obj=shown.image)
    senders = [it.extras.get("sender", "") for it in meta["items"] if it.side == "left" and it.kind in ("message", "file")]
    assert senders == ["Daniel.Chen", "Michael Johnson", "Daniel.Chen", "销售部-黄晓明 @ 启明电子"]


@pytest.mark.parametrize("content, scale", [("text_page", 1.0), ("table_page", 1.5), ("chat_screen", 2.0)])
def test_a_picture_of_small_print_sets_none_of_the_body_text_sizes(content, scale):
    # The page's sheet is as light as the received fill and its lines of
    # small print outnumber the bubbles' lines: each block counts once.
    bubbles = (Text("left", "那我明天早上去前台取"), Text("right", "可以，仓库已经在备货了"),
               Text("left", "好的，我整理一下马上发你"))
    plain = ChatScene(width=round(560 * scale), scale=scale, entries=bubbles)
    with_page = dataclasses.replace(plain, entries=bubbles[:1] + (Picture("left", 150, 240, seed=7, content=content),)
                                    + bubbles[1:])
    shown = render(with_page)
    assert len(shown.text_boxes) >= 2 * len(bubbles), "the picture's lines outnumber the bubbles'"
    look, plain_look = measured(shown), measured(render(plain))
    assert plain_look["glyph_h"] > 0
    assert abs(look["glyph_h"] - plain_look["glyph_h"]) <= 1
    assert abs(look["body_box_h"] - plain_look["body_box_h"]) <= 1
    assert abs(look["scale"] - plain_look["scale"]) <= 0.05 * scale
