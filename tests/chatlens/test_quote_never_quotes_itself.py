"""A message never quotes itself: a quote bar misread in the strokes of one
line of text would name the line as its own reply, author and quoted text."""
import kestrix.chatlens as cl
from scenes import render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

LINE = "我再补充一下，包装要用加厚纸箱"


def test_a_plain_line_is_no_quote_of_itself():
    # A drawn chat at 175 % whose own one-line message shows a bar-like stroke.
    shown = render(generate_scene(1116, profile="classic"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    own = [it.name.strip() for it in meta["items"] if it.kind == "message" and it.side == "right"]
    assert own == [LINE]
    assert not any("引用" in it.name and it.name.count(LINE) > 1 for it in meta["items"])


def test_an_author_never_quotes_their_own_words():
    # An @mention message beside a picture-like tile: no quote whose author is its quoted text.
    shown = render(generate_scene(1083, profile="classic"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert not any("引用" in it.name for it in meta["items"])
    assert any("@所有人 这个需要你确认一下" in it.name for it in meta["items"])
