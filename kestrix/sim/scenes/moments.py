"""The client's Moments window ("SnsWnd") and its feed of posts.

The window's tree is laid out as the client lays it out (depths counted
from a post item): the sender button and the post text at depth 4, the
place buttons at depth 5, the likes text at depth 6, the picture pane
named "包含N张图片", the comment list "评论", the "广告" label and the "评论"
button whose row's first text is the time. The feed scrolls with the wheel
(WHEEL_STEP_PX per notch) and, like the client, lists only the posts in
view; a post keeps its runtime id while it scrolls.

    feed = scenes.moments_window(desk, [scenes.Post("张三", "早安", pictures=2)],
                                 picture_dir=tmp_path)
    feed.window            # the "SnsWnd" window
    feed.comments_sent     # [(sender, text), ...] sent with "发送"
"""

from __future__ import annotations

import os
from dataclasses import dataclass, field

from .. import constants as c
from ..element import Element
from ..window import DEFAULT
from .payloads import image_bytes
from .preview import preview_window
from .windows import TITLE_BAR, WECHAT_EXE, WHEEL_STEP_PX, process

TOOLBAR_HEIGHT = 40
COMMENT_BAR_HEIGHT = 50
SIDE_WIDTH = 110       # room right of the feed, where the action pop-up shows
PICTURE_SIZE = 80
ROW = 24               # height of a text row of a post
PLACE_HEIGHT = 18      # the client's place button


@dataclass
class Post:
    """One post of the feed. `places` are the buttons of the place row as
    (name, height); `pictures` how many pictures the post shows."""

    sender: str
    content: str = ""
    time: str = "1小时前"
    pictures: int = 0
    places: list = field(default_factory=list)
    likes: list = field(default_factory=list)
    comments: list = field(default_factory=list)
    advert: bool = False
    liked: bool = False


class MomentsFeed:
    """The scene of one Moments window: its elements and what happened."""

    def __init__(self, desk, window, posts, *, picture_dir, profiles, paste_latency, esc_closes_comment_box):
        self.desk = desk
        self.window = window
        self.posts = list(posts)
        self.picture_dir = picture_dir
        self.profiles = profiles or {}
        self.paste_latency = float(paste_latency)
        self.esc_closes_comment_box = esc_closes_comment_box
        self.offset = 0
        self.refreshes = 0
        self.comments_sent: list = []
        self.picture_files: dict = {}   # (post index, picture index) -> file
        self.commenting: Post | None = None
        self._build()

    # ---- layout ----------------------------------------------------------------
    def _build(self):
        left, top, right, bottom = self.window.rect
        feed_right = right - SIDE_WIDTH
        body_top = top + TITLE_BAR + TOOLBAR_HEIGHT
        body_bottom = bottom - COMMENT_BAR_HEIGHT
        self.view = (left, body_top, feed_right, body_bottom)
        title = Element("PaneControl", "朋友圈", class_name="SnsTitleBar", rect=(left, top, right, top + TITLE_BAR))
        self.refresh_button = Element("ButtonControl", "刷新", rect=(right - 60, top + TITLE_BAR + 4, right - 20,
                                                                   body_top - 4), on_click=self._on_refresh)
        toolbar = Element("ToolBarControl", "", rect=(left, top + TITLE_BAR, right, body_top),
                          children=[self.refresh_button])
        self.list = Element("ListControl", "朋友圈", rect=self.view, on_wheel=self._on_wheel)
        feed_pane = Element("PaneControl", "", rect=self.view, children=[self.list])
        self.comment_box = Element("EditControl", "评论", rect=(left + 10, body_bottom + 10, right - 90, bottom - 10),
                                   on_key=self._on_comment_key)
        self.send_button = Element("ButtonControl", "发送", rect=(right - 80, body_bottom + 10, right - 10, bottom - 10),
                                   on_click=self._on_send)
        self.comment_bar = Element("PaneControl", "", rect=(left, body_bottom, right, bottom), visible=False,
                                   children=[self.comment_box, self.send_button])
        self.toast = self._build_toast(feed_right, right, body_top)
        main = Element("PaneControl", "", rect=(left, top + TITLE_BAR, right, bottom),
                       children=[toolbar, feed_pane, self.comment_bar, self.toast])
        self.window.add(title, main)
        self.scrollbar = Element("ScrollBarControl", "", rect=(feed_right - 8, body_top, feed_right, body_bottom))
        self.items = []
        y = 0
        for i, post in enumerate(self.posts):
            item, height = self._build_post(i, post, left, feed_right, body_top + y)
            self.items.append((item, y, height))
            y += height
        self.content_height = y
        self._relist()

    def _build_toast(self, left, right, top):
        self.like_button = Element("ButtonControl", "赞", rect=(left + 10, top + 10, right - 10, top + 40),
                                   on_click=lambda e: self._set_liked(True))
        self.take_back_button = Element("ButtonControl", "取消", rect=(left + 10, top + 10, right - 10, top + 40),
                                        on_click=lambda e: self._set_liked(False))
        self.toast_comment = Element("ButtonControl", "评论", rect=(left + 10, top + 50, right - 10, top + 80),
                                     on_click=self._on_toast_comment)
        return Element("PaneControl", "", class_name="SnsLikeToastWnd", rect=(left, top, right, top + 90),
                       visible=False, on_key=self._on_toast_key,
                       children=[self.like_button, self.take_back_button, self.toast_comment])

    def _build_post(self, index, post, left, right, top):
        x = left + 10
        y = top + 5
        rows = []
        header = [Element("ButtonControl", post.sender, rect=(x, y, x + 120, y + 20),
                          on_click=lambda e, p=post: self._on_sender(p))]
        y += ROW
        if post.content:
            header.append(Element("TextControl", post.content, rect=(x, y, right - 20, y + 20)))
            y += ROW
        rows.append(Element("PaneControl", "", rect=(left, top, right, y), children=header))
        if post.pictures:
            pictures = []
            for k in range(post.pictures):
                px = x + k * (PICTURE_SIZE + 10)
                pictures.append(Element("ButtonControl", "图片", rect=(px, y, px + PICTURE_SIZE, y + PICTURE_SIZE),
                                        on_click=lambda e, key=(index, k): self._on_picture(key)))
                self.picture_files[(index, k)] = self._picture_file(index, k)
            rows.append(Element("PaneControl", f"包含{post.pictures}张图片",
                                rect=(left, y, right, y + PICTURE_SIZE), children=pictures))
            y += PICTURE_SIZE + 6
        if post.places:
            buttons, px = [], x
            for name, height in post.places:
                buttons.append(Element("ButtonControl", name, rect=(px, y, px + 60, y + height)))
                px += 64
            tallest = max(h for _, h in post.places)
            rows.append(Element("PaneControl", "", rect=(left, y, right, y + tallest),
                                children=[Element("PaneControl", "", rect=(left, y, right, y + tallest),
                                                  children=buttons)]))
            y += tallest + 4
        time_row = [Element("TextControl", post.time, rect=(x, y, x + 100, y + 20))]
        if post.advert:
            time_row.append(Element("TextControl", "广告", rect=(x + 110, y, x + 150, y + 20)))
        time_row.append(Element("ButtonControl", "评论", rect=(right - 50, y, right - 20, y + 20),
                                on_click=lambda e, p=post: self._on_post_comment_button(p)))
        rows.append(Element("PaneControl", "", rect=(left, y, right, y + 20), children=time_row))
        y += ROW
        social = []
        if post.likes:
            text = Element("TextControl", "，".join(post.likes), rect=(x, y, right - 20, y + 20))
            social.append(Element("PaneControl", "", rect=(left, y, right, y + 20),
                                  children=[Element("PaneControl", "", rect=(left, y, right, y + 20),
                                                    children=[text])]))
            y += ROW
        if post.comments:
            entries = []
            for comment in post.comments:
                entries.append(Element("ListItemControl", comment, rect=(x, y, right - 20, y + 20)))
                y += ROW
            social.append(Element("ListControl", "评论", rect=(left, entries[0].rect[1], right, y), children=entries))
        if social:
            rows.append(Element("PaneControl", "", rect=(left, rows[-1].rect[3], right, y), children=social))
        y += 10
        body = Element("PaneControl", "", rect=(left, top, right, y), children=rows)
        item = Element("ListItemControl", post.content or post.sender, rect=(left, top, right, y),
                       children=[Element("PaneControl", "", rect=(left, top, right, y), children=[body])])
        return item, y - top

    def _picture_file(self, index, k) -> str:
        if self.picture_dir is None:
            raise ValueError("a post with pictures needs picture_dir")
        path = os.path.join(os.fspath(self.picture_dir), f"post{index}_pic{k}.jpg")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(image_bytes("JPEG", color=((40 * index) % 256, (60 * k) % 256, 90)))
        return path

    # ---- scrolling -----------------------------------------------------------------
    def max_offset(self) -> int:
        return max(0, self.content_height - (self.view[3] - self.view[1]))

    def scroll_by(self, dy: int) -> int:
        target = min(max(self.offset + int(dy), 0), self.max_offset())
        moved = target - self.offset
        if moved:
            self.offset = target
            for item, _, _ in self.items:
                item.move(0, -moved)
            self._relist()
        return moved

    def _relist(self):
        """The list shows the scroll bar and the posts that reach into view."""
        self.list.clear()
        self.list.add(self.scrollbar)
        height = self.view[3] - self.view[1]
        for item, y, h in self.items:
            if y + h > self.offset and y < self.offset + height:
                self.list.add(item)

    def shown_posts(self):
        """The posts the list holds now, in order."""
        return [self.posts[i] for i, (item, _, _) in enumerate(self.items) if item.parent is self.list]

    def item_of(self, post: Post):
        return self.items[self.posts.index(post)][0]

    def _on_wheel(self, event):
        notches = -int((event.delta or 0) / c.WHEEL_DELTA)
        self.scroll_by(notches * WHEEL_STEP_PX)

    # ---- actions -------------------------------------------------------------------
    def _on_refresh(self, event):
        self.refreshes += 1

    def _on_post_comment_button(self, post):
        self.toast.data["post"] = post
        self.like_button.visible = not post.liked
        self.take_back_button.visible = post.liked
        self.toast.visible = True

    def _set_liked(self, liked):
        self.toast.data["post"].liked = liked
        self.toast.visible = False

    def _on_toast_key(self, event):
        if event.combo != "Esc":
            return DEFAULT
        self.toast.visible = False
        return None

    def _on_toast_comment(self, event):
        self.toast.visible = False
        self.commenting = self.toast.data["post"]
        self.open_comment_box()

    def open_comment_box(self):
        self.comment_bar.visible = True
        self.desk.focus_element(self.comment_box)

    def _on_comment_key(self, event):
        if event.combo == "Esc":
            if self.esc_closes_comment_box:
                self.comment_box.value = ""
                self.comment_bar.visible = False
            return None
        if event.combo == "Ctrl+V" and self.paste_latency > 0:
            text = self.desk.clipboard.text() or ""
            self.desk.clock.after(self.paste_latency, lambda: self._land_paste(text))
            return None
        return DEFAULT

    def _land_paste(self, text):
        self.comment_box.value = (self.comment_box.value or "") + text

    def _on_send(self, event):
        sender = self.commenting.sender if self.commenting is not None else None
        self.comments_sent.append((sender, self.comment_box.value or ""))
        self.comment_box.value = ""
        self.comment_bar.visible = False

    def _on_picture(self, key):
        preview_window(self.desk, image_path=self.picture_files[key])

    def _on_sender(self, post):
        fields = self.profiles.get(post.sender)
        if fields is None:
            return
        left, top, _, _ = self.window.rect
        card = self.desk.window("ContactProfileWnd", "", (left + 40, top + 80, left + 340, top + 480),
                                process=self.window.process)
        for row, (key, value) in enumerate(fields.items()):
            card.add(Element("TextControl", value, automation_id=key,
                             rect=(left + 60, top + 100 + row * 30, left + 320, top + 124 + row * 30)))


def moments_window(desk, posts, *, picture_dir=None, rect=(200, 40, 860, 900), profiles=None, paste_latency=0.0,
                   open_comment_box=False, esc_closes_comment_box=True):
    """The client's Moments window ("SnsWnd" titled "朋友圈") showing `posts`
    (a list of Post). A picture click opens the image preview of a real
    JPEG file written under `picture_dir`; a sender click opens a
    "ContactProfileWnd" card with the fields `profiles[sender]` (a dict of
    automation id to text), when given. `paste_latency` seconds pass before
    a Ctrl+V shows in the comment box. Returns the MomentsFeed."""
    window = desk.window("SnsWnd", "朋友圈", rect, process=process(desk, WECHAT_EXE))
    feed = MomentsFeed(desk, window, posts, picture_dir=picture_dir, profiles=profiles, paste_latency=paste_latency,
                       esc_closes_comment_box=esc_closes_comment_box)
    if open_comment_box:
        feed.open_comment_box()
    return feed
