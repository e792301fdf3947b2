import logging
import pathlib

import pytest

from moment_support import friends
from kestrix.param import ZoResponse
from kestrix.sim import scenes
from kestrix.ui.moment import MomentsWnd

Post = scenes.Post


def first_post(feed_of, main, post, **options):
    feed = feed_of([post] + friends(3), **options)
    return feed, MomentsWnd(main).GetMoments()[0]


@pytest.mark.parametrize("post, expected", [
    (Post("张三", "早安", time="3分钟前", likes=["甲", "乙", "丙"], comments=["好看", "在哪"], places=[("北京", 18)]),
     {"type": "moment", "sender": "张三", "content": "早安", "time": "3分钟前", "img_count": 0,
      "comments": ["好看", "在哪"], "addr": "北京", "likes": ["甲", "乙", "丙"]}),
    (Post("李四", "新品", advert=True, pictures=2),
     {"type": "advertise", "sender": "李四", "content": "新品", "time": "1小时前", "img_count": 2,
      "comments": [], "addr": "", "likes": []}),
    # place buttons 20, 18 and 18 high, the first 18-pixel one unnamed
    (Post("王五", "出游", places=[("地图", 20), ("", 18), ("上海", 18)]),
     {"addr": "上海"}),
    # ten buttons at the place depth, none 18 high: the eleventh is not looked at
    (Post("赵六", "看看", places=[(f"b{i}", 20) for i in range(10)] + [("远方", 18)]),
     {"addr": ""}),
], ids=["full", "advert", "place-heights", "ten-places"])
def test_parse_reads_the_post_record(feed_of, main, post, expected):
    feed, moment = first_post(feed_of, main, post)
    info = moment.info
    assert list(info) == ["type", "id", "sender", "content", "time", "img_count", "comments", "addr", "likes"]
    assert info["id"] == feed.item_of(post).runtime_id
    assert {k: info[k] for k in expected} == expected
    assert len(moment._img_controls) == info["img_count"]
    assert moment.cmt.Name == "评论"


def test_attributes_fall_back_to_the_record(feed_of, main):
    _, moment = first_post(feed_of, main, Post("张三", "早安", comments=["好看"]))
    assert (moment.comments, moment.sender, moment.likes) == (["好看"], "张三", [])
    with pytest.raises(AttributeError) as error:
        moment.nickname
    assert str(error.value) == "'Sns' object has no attribute 'nickname'"


@pytest.mark.parametrize("save_index, chosen", [
    (2, [2]), ([0, 3], [0, 3]), (0, [0, 1, 2, 3]), ([], [0, 1, 2, 3]), (None, [0, 1, 2, 3]),
])
def test_save_images_saves_the_chosen_pictures_in_order(desk, feed_of, main, tmp_path, save_index, chosen):
    feed, moment = first_post(feed_of, main, Post("张三", "四张图", pictures=4))
    saved = moment.SaveImages(save_index, dir_path=str(tmp_path / "saved"))
    sources = [pathlib.Path(feed.picture_files[(0, k)]) for k in chosen]
    assert [pathlib.Path(p).name for p in saved] == [s.name for s in sources]
    assert all(pathlib.Path(p).read_bytes() == s.read_bytes() for p, s in zip(saved, sources))
    assert not desk.FindWindow("ImagePreviewWnd", None)  # every viewer closed


@pytest.mark.parametrize("save_index", [(1,), "2", 1.0])
def test_save_images_refuses_other_selections_before_any_click(desk, feed_of, main, save_index):
    _, moment = first_post(feed_of, main, Post("张三", "四张图", pictures=4))
    desk.log.clear()
    with pytest.raises(TypeError, match="save_index must be int or list"):
        moment.SaveImages(save_index)
    assert not desk.log.of("click", "wheel")


def test_save_images_without_pictures_is_empty(feed_of, main):
    _, moment = first_post(feed_of, main, Post("张三", "没有图"))
    assert moment.info["img_count"] == 0 and moment._img_controls == []
    assert moment.SaveImages() == []


def test_a_failed_picture_is_logged_and_the_others_saved(desk, feed_of, main, tmp_path, caplog):
    feed, moment = first_post(feed_of, main, Post("张三", "三张图", pictures=3))
    second = [e for e in feed.item_of(feed.posts[0]).walk() if e.name == "图片"][1]
    desk.faults.inject("uia.Click", when=lambda element: element is second)
    with caplog.at_level(logging.DEBUG, logger="kestrix"):
        saved = moment.SaveImages(dir_path=str(tmp_path / "saved"))
    assert [pathlib.Path(p).name for p in saved] == ["post0_pic0.jpg", "post0_pic2.jpg"]
    failures = [m for m in caplog.messages if m.startswith("下载朋友圈图片失败: ")]
    assert len(failures) == 1 and "injected failure" in failures[0]


@pytest.mark.parametrize("liked, like, liked_after, clicked", [
    (False, True, True, "赞"),
    (True, False, False, "取消"),
    (True, True, True, None),    # already liked: Esc to the pop-up
    (False, False, False, None),
])
def test_like(desk, feed_of, main, liked, like, liked_after, clicked):
    feed, moment = first_post(feed_of, main, Post("张三", "早安", liked=liked))
    desk.log.clear()
    assert moment.Like(like) == ZoResponse.success()
    assert feed.posts[0].liked is liked_after and not feed.toast.visible
    toast_clicks = [e.target.name for e in desk.log.of("click") if e.target in feed.toast.children]
    assert toast_clicks == ([clicked] if clicked else [])
    escapes = [e for e in desk.log.of("key_down") if e.combo == "Esc" and e.target is feed.toast]
    assert len(escapes) == (0 if clicked else 1)


def ctrl_v_presses(desk):
    return [e for e in desk.log.of("key_down") if e.combo == "Ctrl+V"]


def test_comment_is_pasted_and_sent(desk, feed_of, main):
    feed, moment = first_post(feed_of, main, Post("张三", "早安"))
    assert moment.Comment("真好看") == ZoResponse.success()
    assert feed.comments_sent == [("张三", "真好看")]
    assert len(ctrl_v_presses(desk)) == 1 and feed.comment_box.value == ""


def test_comment_waits_for_a_slow_paste_before_pasting_again(desk, feed_of, main):
    # The client shows a paste a second after the keys: pasting again at
    # once would leave a late paste in the box, sent by the next comment.
    feed, moment = first_post(feed_of, main, Post("张三", "早安"), paste_latency=1.0)
    assert moment.Comment("你好") == ZoResponse.success()
    desk.sleep(5)
    assert len(ctrl_v_presses(desk)) == 1
    assert feed.comments_sent == [("张三", "你好")] and feed.comment_box.value == ""


def test_comment_sends_text_already_in_the_box_unchanged(desk, feed_of, main):
    feed, moment = first_post(feed_of, main, Post("张三", "早安"))
    feed.comment_box.value = "草稿"
    assert moment.Comment("你好")
    assert feed.comments_sent == [("张三", "草稿")] and not ctrl_v_presses(desk)


def test_comment_that_never_lands_fails_after_five_seconds(desk, feed_of, main):
    feed, moment = first_post(feed_of, main, Post("张三", "早安"))
    start = desk.clock.elapsed
    result = moment.Comment("")
    assert result == ZoResponse.failure("评论失败")
    assert desk.clock.elapsed - start > 5
    assert feed.comments_sent == [] and not feed.comment_bar.visible
    assert [e.combo for e in desk.log.of("key_down") if e.target is feed.comment_box][-1] == "Esc"


@pytest.mark.parametrize("opens_after, sent", [(None, []), (2.0, [("张三", "你好")])], ids=["never", "late"])
def test_comment_box_that_is_slow_to_open_is_asked_for_within_the_five_seconds(hang_guard, feed_of, main,
                                                                               opens_after, sent):
    feed, moment = first_post(feed_of, main, Post("张三", "早安"))
    opens = feed.toast_comment.handler("on_click")
    feed.toast_comment.on("on_click", lambda event: opens_after is not None and hang_guard.clock.after(
        opens_after, lambda: opens(event)))
    start = hang_guard.clock.elapsed
    result = moment.Comment("你好")
    assert result == (ZoResponse.success() if sent else ZoResponse.failure("评论失败"))
    assert hang_guard.clock.elapsed - start < 8  # the clicks and the five seconds, never a search time-out
    assert feed.comments_sent == sent


def test_sender_info_reads_the_profile_card(desk, feed_of, main):
    fields = {"nickname": "张三", "wxid": "wxid_zhang"}
    feed, moment = first_post(feed_of, main, Post("张三", "早安"), profiles={"张三": fields})
    desk.window("WeChatMainWndForPC", "微信", (0, 0, 300, 300))  # the Moments window is brought forward first
    assert moment.sender_info() == fields
    assert not desk.FindWindow("ContactProfileWnd", None)


def test_sender_info_without_a_card_is_none(desk, feed_of, main):
    _, moment = first_post(feed_of, main, Post("张三", "早安"))
    assert moment.sender_info() is None

