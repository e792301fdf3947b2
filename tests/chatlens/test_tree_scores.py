"""The scoring script: pairs tree items with scene truth per kind and
scores side, sender and text."""
import kestrix.chatlens as cl
from chat_items import item
from scenes.model import Truth
from scenes.scoring import KindScore, SceneScore, format_scores, score_items, scored_items, scored_truth, texts_agree


def truth(kind, text, rect, side="left", sender=""):
    return Truth(kind, side, sender, text, rect)


def test_texts_agree_ignores_blanks_and_width_but_not_content():
    assert texts_agree("好的，收到 ", "好的,收到")
    assert texts_agree("报价单2024.xlsX 25.6K", "报价单2024.xlsx 25.6K")
    assert not texts_agree("好的", "不好")
    assert not texts_agree("", "好")


def test_pairs_by_overlap_and_checks_side_sender_and_text():
    t = scored_truth([
        truth("message", "在吗", (20, 100, 120, 130), sender="王芳 @ 微信"),
        truth("message", "好的", (500, 200, 600, 230), side="right"),
        truth("time", "12:30", (300, 10, 340, 30), side=""),
        truth("sender", "王芳 @ 微信", (20, 70, 120, 90), sender="王芳 @ 微信"),
    ])
    items = [
        item("王芳 @ 微信 ", (20, 70, 120, 90), kind="sender", role="sender_label", sender="王芳 @ 微信"),
        item("在吗 ", (18, 98, 125, 133), sender="王芳 @ 微信"),
        item("好的 ", (500, 200, 600, 230), side="left"),          # wrong side
        item("图片", (20, 300, 200, 400), kind="image"),           # not in the truth
    ]
    scores = score_items(scored_items(items, "message"), t)
    assert set(scores) == {"message", "time", "image"}  # nickname rows are not scored
    m = scores["message"]
    assert (m.correct, m.predicted, m.expected) == (1, 2, 2) and m.precision == 0.5 and m.recall == 0.5
    assert scores["time"].recall == 0.0 and scores["time"].precision == 0.0
    assert scores["image"].precision == 0.0 and scores["image"].recall == 0.0
    assert any("read as right" in miss or "read as left" in miss for miss in m.misses)


def test_session_cells_are_compared_by_title():
    cell = cl.PseudoItem(name="项目群 [3条] 你好 12:30 ", class_name="Vodizu::ChatSessionCell", rect=(0, 0, 280, 64),
                         kind="session", extras={"title": "项目群"})
    scores = score_items(scored_items([cell], "session"), scored_truth([truth("session", "项目群", (0, 0, 280, 64), side="")]))
    assert scores["session"].correct == 1


def test_report_lists_every_kind_and_totals():
    ks = KindScore(correct=1, predicted=2, expected=4, paired=2, text_exact=1, sender_right=2)
    assert (ks.precision, ks.recall) == (0.5, 0.25)
    assert KindScore().precision == 1.0 and KindScore().recall == 1.0
    report = format_scores([SceneScore("demo", "message", "message", {"message": ks, "time": KindScore(1, 1, 1)})])
    assert "demo" in report and "message   precision  0.50  recall  0.25" in report
    assert report.splitlines()[-1] == ("all kinds:     precision  0.67  recall  0.40  "
                                       "text exact  0.50  sender  1.00  (of 2 pairs)")


def test_kind_match_needs_overlap_and_pairs_count_text_and_sender():
    t = scored_truth([truth("message", "在吗", (20, 100, 120, 130), sender="王芳 @ 微信"),
                      truth("message", "好的，明天上午发给你", (20, 200, 200, 230))])
    items = [item("在吗 ", (20, 400, 120, 430), sender="王芳 @ 微信"),   # right text, nowhere near
             item("好的 ", (20, 200, 200, 230))]                      # cut to its first words
    m = score_items(scored_items(items, "message"), t)["message"]
    assert (m.correct, m.paired, m.text_exact, m.sender_right) == (0, 1, 0, 1)
    assert sum("missing '在吗'" in miss for miss in m.misses) == 1


def test_perfect_rows_are_the_drawn_lines():
    from scenes import ChatScene, Text, render
    from scenes.scoring import perfect_rows
    scene = render(ChatScene((Text("left", "在吗", sender="王芳 @ 微信"),)))
    assert [r[1] for r in perfect_rows(scene)] == ["王芳 @ 微信", "在吗"]
    assert all(r[2] == 1.0 and len(r[0]) == 4 for r in perfect_rows(scene))
