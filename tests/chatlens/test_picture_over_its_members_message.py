"""A picture drawn on the chat background with the member's next message a
bubble gap under it is two items, whatever bar the picture's own content
draws down its left side: a quoted picture shares its reply's bubble, no
band of the background between them.  The scene is the lined draw's,
where a poster stands over a short reply of its sender."""
import kestrix.chatlens as cl
from scenes import generator, render
from scenes.scoring import perfect_rows


def test_a_picture_over_a_message_a_bubble_gap_apart_is_no_quoted_picture():
    shown = render(generator.generate_scene(1044, "lined"))
    reply = next(t for t in shown.truth if t.kind == "message" and t.text == "这个问题我来跟进")
    pictures = [t for t in shown.truth if t.kind == "image" and t.rect[3] <= reply.rect[1]]
    assert pictures
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    names = [it.name.strip() for it in meta["items"] if it.kind == "message"]
    assert "这个问题我来跟进" in names
    assert not any("引用" in n and "这个问题我来跟进" in n for n in names)
    assert sum(it.kind == "image" for it in meta["items"]) >= len(pictures)
