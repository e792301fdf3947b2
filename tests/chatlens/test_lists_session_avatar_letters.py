"""A session list with letter avatars: the letter read on a row's avatar is
no part of its title (a selected row's shade around the tile as well), and a
badge on the avatar's corner does not cut the preview off as a row of its own."""
import pytest

import kestrix.chatlens as cl
from scenes import SessionListScene, SessionRow, render
from scenes.scoring import perfect_rows

ROWS = (SessionRow("Anna", "今天的物流单号发群里了", "9月17日", unread=99, pinned=True, letter="A"),
        SessionRow("陈静", "明天上午十点开会", "04:24", unread=1, mute=True, pinned=True, selected=True, letter="陈"),
        SessionRow("小周（设计）", "好的，周末见", "昨天", unread=2, mute=True, letter="小"),
        SessionRow("家人群", "[图片]", "星期二", letter="家"))


@pytest.mark.parametrize("scale, font", [(1.0, "WenQuanYi Micro Hei"), (1.75, "Noto Sans CJK SC")])
def test_session_titles_carry_no_avatar_letter(scale, font):
    shown = render(SessionListScene(key="session_letters", rows=ROWS, scale=scale, width=int(252 * scale), font=font))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="session", origin=shown.origin)
    sessions = [it for it in meta["items"] if it.kind == "session"]
    assert [it.extras["title"] for it in sessions] == [r.title for r in ROWS]
    assert all(r.preview in it.name for r, it in zip(ROWS, sessions))
