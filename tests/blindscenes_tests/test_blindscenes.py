"""The second scene renderer: determinism, truth and rows consistent with the
image, the set's spread, and the rules for a view that cuts the chat."""
from __future__ import annotations

import hashlib
import random

import pytest

from blindscenes import BLIND_SEEDS, render_blind
from blindscenes.bubbles import TextContent, VoiceContent
from blindscenes.context import ChatContext
from blindscenes.fonts import FONT_NAMES, can_draw, clean
from blindscenes.frame import message_block
from blindscenes.look import chat_look
from blindscenes.media import PictureContent
from blindscenes.people import Speaker
from blindscenes.plan import SCALES, Plan, plan_scene
from blindscenes.render_cli import summary
from blindscenes.truth import ViewTruth

ITEM_KINDS = {"message", "image", "video", "voice", "time", "system", "session", "sticky", "sender"}
TEXT_FORMS = {"text", "short", "mention", "paragraph"}
# Every fourth seed, and every session list (there are few).
SAMPLE = sorted(set(BLIND_SEEDS[::4]) | {s for s in BLIND_SEEDS if plan_scene(s).kind == "session"})


@pytest.fixture(scope="module")
def scenes():
    return [render_blind(seed) for seed in SAMPLE]


def _digest(scene) -> str:
    return hashlib.sha256(scene.image.tobytes()).hexdigest()


def _local(rect, origin):
    return (rect[0] - origin[0], rect[1] - origin[1], rect[2] - origin[0], rect[3] - origin[1])


def _inside(rect, outer) -> bool:
    return outer[0] <= rect[0] < rect[2] <= outer[2] and outer[1] <= rect[1] < rect[3] <= outer[3]


def _bare(text: str) -> str:
    return "".join(text.split())


@pytest.mark.parametrize("seed", [
    next(s for s in BLIND_SEEDS if plan_scene(s).jpeg is not None and plan_scene(s).kind == "group"),
    next(s for s in BLIND_SEEDS if plan_scene(s).kind == "session"),
    next(s for s in BLIND_SEEDS if plan_scene(s).scale == 2.5 and plan_scene(s).kind != "session"),
])
def test_same_seed_gives_same_pixels_and_truth(seed):
    first, second = render_blind(seed), render_blind(seed)
    assert first.image.mode == "RGB"
    assert first.image.size == (first.info["width"], first.info["height"])
    assert _digest(first) == _digest(second)
    assert (first.truth, first.rows, first.origin, first.info) == (second.truth, second.rows, second.origin, second.info)


def test_every_rect_lies_inside_the_image(scenes):
    for scene in scenes:
        view = (0, 0) + scene.image.size
        for item in scene.truth:
            assert _inside(_local(item.rect, scene.origin), view), (scene.key, item)
        for row in scene.rows:
            assert _inside(row.rect, view), (scene.key, row)
        for item in scene.dropped:
            assert not _inside(_local(item.rect, scene.origin), view), (scene.key, item)


def test_every_row_belongs_to_an_item_around_it(scenes):
    for scene in scenes:
        width, height = scene.image.size
        items = [(_local(t.rect, scene.origin), t) for t in scene.truth + scene.dropped]
        for row in scene.rows:
            owners = [t for rect, t in items
                      if _inside(row.rect, (rect[0], max(0, rect[1]), rect[2], min(height, rect[3])))]
            texts = [_bare(t.text) for t in owners]
            texts += [_bare(str(v)) for t in owners for v in t.extras.values() if not isinstance(v, bool)]
            assert any(_bare(row.text) in text for text in texts), (scene.key, row, owners)


def test_a_text_message_reads_as_its_rows(scenes):
    for scene in scenes:
        for item in scene.truth:
            if item.kind != "message" or item.extras.get("form") not in TEXT_FORMS:
                continue
            rect = _local(item.rect, scene.origin)
            lines = sorted((r for r in scene.rows if _inside(r.rect, rect)), key=lambda r: r.rect[1])
            assert "".join(r.text for r in lines) == item.text, (scene.key, item)


def test_the_set_spreads_over_scales_jpeg_and_item_kinds(scenes):
    plans = [plan_scene(seed) for seed in BLIND_SEEDS]
    assert {p.scale for p in plans} == set(SCALES)
    assert {p.kind for p in plans} == {"group", "private", "session"}
    assert {p.palette for p in plans} == {"green", "blue", "session"}
    assert {p.family for p in plans} == set(FONT_NAMES)
    counts = summary(scenes)
    assert set(counts["scale"]) == set(SCALES)
    assert sum(n for quality, n in counts["jpeg"].items() if quality != "none") > 0
    assert set(counts["items"]) == ITEM_KINDS
    assert counts["views"]["cut items"] > 0


@pytest.mark.parametrize("family", FONT_NAMES)
def test_characters_a_font_lacks_are_left_out(family):
    assert can_draw(family, "王") and can_draw(family, "@")
    assert clean(family, "阿花🌸") == "阿花"
    assert clean(family, "好 👍  的") == "好 的"


class CutChat:
    """A received paragraph under its nickname row, a second message of the
    same run, a voice and a picture, 10 px between them."""

    def __init__(self):
        plan = Plan(0, "group", 1.0, FONT_NAMES[0], "green", None, True, 600, 400, (100, 50), "scroll")
        look = chat_look(plan, random.Random(5))
        self.ctx = ChatContext(look, random.Random(6), group=True)
        speaker = Speaker("left", self.ctx.members[0])
        contents = [TextContent(look, ["第一行的文字", "第二行的文字", "第三行"], {"form": "paragraph"}),
                    TextContent(look, ["好的"], {"form": "short"}),
                    VoiceContent(look, 12, None, 3, 5),
                    PictureContent(look, "photo", 120, 90, 7)]
        self.blocks = []
        top = 0
        for index, content in enumerate(contents):
            block, sender = message_block(self.ctx, speaker, content, with_nick=index == 0)
            self.nick = sender if index == 0 else self.nick
            for item in block.placed.items:
                if item.kind != "sender":
                    item.sender = self.nick
            block.top = top
            top += block.height + 10
            self.blocks.append(block)
        self.paragraph, self.reply, self.voice, self.picture = (
            next(p for p in b.placed.items if p.kind != "sender") for b in self.blocks)

    def view(self, offset: int, height: int) -> ViewTruth:
        return ViewTruth(self.blocks, offset, height, (100, 50)).collect()

    def top_in_view(self, item, offset: int) -> int:
        block = next(b for b in self.blocks if item in b.placed.items)
        return block.top + item.rect[1] + offset


def test_a_view_that_cuts_the_chat_keeps_what_a_reader_sees():
    chat = CutChat()
    first_line = chat.paragraph.lines[0].rect
    offset = -(first_line[1] + 1)                          # the top edge runs through the first line
    picture_top = chat.top_in_view(chat.picture, offset)
    view = chat.view(offset, picture_top + 30)             # 30 px of the picture show
    kinds = [t.kind for t in view.truth]
    assert kinds == ["message", "message", "voice", "image"]
    paragraph, reply, voice, image = view.truth
    assert paragraph.text == "第二行的文字第三行"
    assert paragraph.rect[1] == 50 and paragraph.rect[3] == chat.top_in_view(chat.paragraph, offset) + \
        chat.paragraph.rect[3] - chat.paragraph.rect[1] + 50
    assert paragraph.sender == reply.sender == ""           # the run's nickname row is cut away
    assert image.rect[1] - 50 == picture_top and image.rect[3] - 50 == picture_top + 30
    assert [r.text for r in view.rows] == ["第二行的文字", "第三行", "好的", '12"']

    assert [t.kind for t in chat.view(offset, picture_top + 10).dropped] == ["image"]
    voice_top = chat.top_in_view(chat.voice, offset)
    cut_voice = chat.view(offset, voice_top + 10)
    assert [t.kind for t in cut_voice.truth] == ["message", "message"]
    assert [t.kind for t in cut_voice.dropped] == ["voice"]


def test_a_whole_nickname_row_names_every_message_of_its_run():
    chat = CutChat()
    view = chat.view(0, 400)
    row = chat.nick.text
    assert [(t.kind, t.sender) for t in view.truth] == [
        ("sender", ""), ("message", row), ("message", row), ("voice", row), ("image", row)]
