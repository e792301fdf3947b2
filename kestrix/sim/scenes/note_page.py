"""The product-note page of the mini-program: the note's paragraphs,
pictures and videos between the page chrome, filling in over virtual time,
the restart prompt, and the download buttons with what follows the
confirmation (the Save As dialog, the size-limit notice, the select page or
nothing)."""

from __future__ import annotations

from ..element import Element
from .save_as import save_as_dialog
from .windows import miniapp_window

FOOTER_TEXT = "内容由用户创建发布｜商品笔记技术支持"
RESTART_TEXT = "新版本已经准备好，是否重启应用？"
NOTICE_TEXTS = ("温馨提示", "全部素材大小超过100M，无法生成压缩包")
TEXT_HEIGHT = 40
PICTURE_HEIGHT = 220
BUTTON_HEIGHT = 32
GAP = 12
BAR_HEIGHT = 56          # the fixed bottom bar with 转存 / 下载 / 转发
DEEP_NESTING = 20        # deeper than a depth-limited search of the prompt reaches


class NoteScene:
    """A note window and what the scene did: `window`, `page`, the
    elements of the note in page order (`slots`), `save_dialogs` opened,
    `clicks` of the flow's buttons by name."""

    def __init__(self, desk, window):
        self.desk = desk
        self.window = window
        self.page = window.page
        self.slots: list[Element] = []
        self.save_dialogs = []
        self.clicks: list[str] = []
        self.prompt: Element | None = None
        self._panel: list[Element] = []

    # ---- the download buttons --------------------------------------------------------
    def _bar_button(self, name: str, index: int, on_click) -> Element:
        left, _, right, bottom = self.page.viewport
        width = (right - left) // 3
        rect = (left + index * width, bottom + 8, left + (index + 1) * width - 8, bottom + 8 + BUTTON_HEIGHT)
        return self.page.add(Element("ButtonControl", name, rect=rect, on_click=on_click), scrolls=False)

    def _panel_button(self, name: str, row: int, on_click) -> Element:
        left, _, right, bottom = self.page.viewport
        top = bottom - (row + 1) * (BUTTON_HEIGHT + GAP)
        button = self.page.add(Element("ButtonControl", name, rect=(left + 40, top, right - 40, top + BUTTON_HEIGHT),
                                       on_click=on_click), scrolls=False)
        self._panel.append(button)
        return button

    def close_panel(self) -> None:
        for element in self._panel:
            element.remove()
        self._panel.clear()


def note_window(desk, items, *, rect=(1200, 0, 1620, 1040), title: str = "商品笔记", author: str = "小店主",
                time_text: str = "2024-05-01 09:30", load_seconds: float = 2.0, load_steps: int = 6,
                confirm_name: str = "确认下载", after_confirm=None, restart_prompt: str | None = None,
                render: bool = True, header: int = 48) -> NoteScene:
    """A product-note window whose page shows `items` in order, each
    ("text", paragraph), ("image",) or ("video",): a group marks where the
    note starts; paragraphs are text controls, pictures unnamed image
    controls, a video a picture followed by a "下载保存" button; then the
    author line 来自「author」, the time and the footer. The controls arrive
    in `load_steps` parts over `load_seconds` of virtual time.

    The bottom bar's "下载" opens a panel with "下载保存全部"; that shows
    the confirmation `confirm_name`; its click runs `after_confirm(scene)`
    (see `save_as_after`, `notice_after`), or does nothing when it is None.

    `restart_prompt` shows the restart prompt at once: "direct" with its
    "确定" text beside it, "group" with "确定" deep inside the first group
    of the page (clicked through its parent)."""
    window = miniapp_window(desk, title, rect, render=render, header=header, footer=BAR_HEIGHT + 16)
    scene = NoteScene(desk, window)
    page = scene.page
    left, top, right, _ = page.viewport
    x1, x2 = left + 20, right - 20
    parts: list[list[Element]] = []

    y = top + GAP
    chrome = [Element("TextControl", "首页", rect=(x1, y, x1 + 60, y + TEXT_HEIGHT))]
    y += TEXT_HEIGHT + GAP
    chrome.append(Element("GroupControl", "", rect=(x1, y, x2, y + 4)))
    y += 4 + GAP
    parts.append(chrome)
    body: list[Element] = []
    for item in items:
        kind = item[0]
        if kind == "text":
            element = Element("TextControl", item[1], rect=(x1, y, x2, y + TEXT_HEIGHT))
            y += TEXT_HEIGHT + GAP
            body.append(element)
            scene.slots.append(element)
        elif kind in ("image", "video"):
            picture = Element("ImageControl", "", rect=(x1, y, x2, y + PICTURE_HEIGHT))
            y += PICTURE_HEIGHT + GAP
            body.append(picture)
            scene.slots.append(picture)
            if kind == "video":
                button = Element("ButtonControl", "下载保存", rect=(x2 - 100, y, x2, y + BUTTON_HEIGHT))
                y += BUTTON_HEIGHT + GAP
                body.append(button)
        else:
            raise ValueError(f"unknown note item {item!r}")
    tail = []
    for name in (f"来自「{author}」", time_text, FOOTER_TEXT, "反馈与投诉"):
        tail.append(Element("TextControl", name, rect=(x1, y, x2, y + TEXT_HEIGHT)))
        y += TEXT_HEIGHT + GAP
    steps = max(1, int(load_steps) - 2)
    chunk = max(1, -(-len(body) // steps))
    parts += [body[i:i + chunk] for i in range(0, len(body), chunk)]
    parts.append(tail)

    def bar():
        scene._bar_button("转存", 0, lambda _e: None)
        scene._bar_button("下载", 1, lambda _e: _open_panel(scene, confirm_name, after_confirm))
        scene._bar_button("转发", 2, lambda _e: None)

    schedule = [lambda chunk=chunk_: [page.add(e) for e in chunk] for chunk_ in parts] + [bar]
    interval = float(load_seconds) / max(1, len(schedule) - 1)
    schedule[0]()
    for index, action in enumerate(schedule[1:], start=1):
        desk.clock.after(index * interval, action)
    if restart_prompt is not None:
        _show_restart_prompt(scene, restart_prompt)
    return scene


def _open_panel(scene: NoteScene, confirm_name: str, after_confirm) -> None:
    scene.clicks.append("下载")

    def confirm(_event):
        scene.clicks.append(confirm_name)
        scene.close_panel()
        if after_confirm is not None:
            after_confirm(scene)

    def download_all(_event):
        scene.clicks.append("下载保存全部")
        scene._panel_button(confirm_name, 1, confirm)

    scene.close_panel()
    scene._panel_button("下载保存全部", 0, download_all)


def save_as_after(archive: bytes, *, file_name: str = "商品笔记.zip", folder: str = "下载", grow_chunks: int = 3,
                  delay: float = 0.5):
    """After the confirmation: the Save As dialog proposing `file_name` in
    `folder`, saving `archive` in `grow_chunks` parts."""

    def after(scene: NoteScene) -> None:
        def show():
            scene.save_dialogs.append(save_as_dialog(scene.desk, folder=folder, file_name=file_name, content=archive,
                                                     grow_chunks=grow_chunks))
        scene.desk.clock.after(delay, show)

    return after


def notice_after(on_choose, *, button_offset: int = 520):
    """After the confirmation: the size-limit notice ("温馨提示"), whose
    "选择下载" button lies `button_offset` pixels below the window's top and
    runs `on_choose(scene)`."""

    def after(scene: NoteScene) -> None:
        show_notice(scene, on_choose, button_offset=button_offset)

    return after


def show_notice(scene: NoteScene, on_choose, *, button_offset: int = 520) -> list:
    page = scene.page
    left, top, right, _ = page.viewport
    wtop = scene.window.rect[1]
    elements = [Element("TextControl", text, rect=(left + 40, wtop + 300 + 40 * i, right - 40, wtop + 330 + 40 * i))
                for i, text in enumerate(NOTICE_TEXTS)]

    def choose(_event):
        scene.clicks.append("选择下载")
        for element in elements:
            element.remove()
        on_choose(scene)

    elements.append(Element("ButtonControl", "选择下载", on_click=choose,
                            rect=(left + 60, wtop + button_offset, right - 60, wtop + button_offset + BUTTON_HEIGHT)))
    for element in elements:
        page.add(element, scrolls=False)
    return elements


def _show_restart_prompt(scene: NoteScene, how: str) -> None:
    page = scene.page
    left, top, right, _ = page.viewport
    box = (left + 30, top + 200, right - 30, top + 360)
    prompt = Element("TextControl", RESTART_TEXT, rect=(box[0] + 10, box[1] + 20, box[2] - 10, box[1] + 60))

    def dismiss(_event):
        scene.clicks.append("确定")
        holder.remove()
        return None

    ok_rect = (box[0] + 100, box[3] - 50, box[2] - 100, box[3] - 14)
    if how == "direct":
        holder = Element("PaneControl", "", rect=box, children=(prompt, Element("TextControl", "确定", rect=ok_rect,
                                                                                  on_click=dismiss)))
    elif how == "group":
        inner = Element("TextControl", "确定", rect=ok_rect)
        for _ in range(DEEP_NESTING):
            inner = Element("PaneControl", "", rect=ok_rect, children=(inner,))
        holder = Element("GroupControl", "", rect=box, children=(prompt, inner), on_click=dismiss)
    else:
        raise ValueError(f"unknown restart prompt kind {how!r}")
    page.document.insert(0, holder)
    scene.prompt = holder
