"""The "产品笔记pro" note page: home-page texts ahead of the note, the
anchor line, title and body, a "下载" decoy near the top and the bottom bar's
"下载" whose panel offers "一键下载文案和图片", which opens the Save As dialog
for the note's archive."""

from __future__ import annotations

from dataclasses import dataclass, field

from ..element import Element
from .save_as import save_as_dialog
from .windows import miniapp_window

RESTART_TEXT = "新版本已经准备好，是否重启应用？"
PANEL_ITEM = "一键下载文案和图片"
ROW = 44  # height of one text row


@dataclass
class ProNote:
    window: object
    dialogs: list = field(default_factory=list)
    clicks: list = field(default_factory=list)  # names of the page's controls clicked
    prompt: Element | None = None

    @property
    def page(self):
        return self.window.page


def pro_note_window(desk, *, title: str = "产品笔记pro", rect=(1200, 0, 1620, 1040),
                    home_texts=("热门推荐", "爆款连衣裙上新"), anchor: str | None = "来自「小店」",
                    note_title: str = "新款外套", body: str = "面料柔软，版型宽松，三色可选。", after=("分享",),
                    top_decoy: bool = True, restart_prompt: bool = False, dialog: bool = True,
                    dialog_delay: float = 0.5, **save_as) -> ProNote:
    """A pro note window. Its page lists `home_texts`, the `anchor` line,
    the title, the body and the `after` texts as Text controls, top to
    bottom; with `top_decoy` a Text "下载" stands above them (a click does
    nothing). The bottom bar's "下载" button shows the panel item
    "一键下载文案和图片"; clicking that opens, `dialog_delay` s later, the
    Save As dialog made with `save_as` (see `save_as_dialog`), unless
    `dialog` is false. `restart_prompt` shows the restart prompt with its
    "确定" at once."""
    window = miniapp_window(desk, title, rect)
    note = ProNote(window)
    page = window.page
    left, top, right, bottom = page.viewport
    y = top + 16
    if top_decoy:
        page.text("下载", (right - 80, y, right - 20, y + 24), on_click=lambda e: note.clicks.append("下载(顶部)"))
        y += ROW
    for text in (*home_texts, *([anchor] if anchor else []), note_title, body, *after):
        page.text(text, (left + 20, y, right - 20, y + 32))
        y += ROW

    def open_dialog():
        note.dialogs.append(save_as_dialog(desk, **save_as))

    def one_key(_event):
        note.clicks.append(PANEL_ITEM)
        if dialog:
            desk.clock.after(dialog_delay, open_dialog)

    def show_panel(_event):
        note.clicks.append("下载")
        page.add(Element("ButtonControl", PANEL_ITEM, rect=(left + 40, bottom - 140, right - 40, bottom - 100),
                         on_click=one_key), scrolls=False)

    page.add(Element("ButtonControl", "下载", rect=(left + 150, bottom - 48, left + 250, bottom - 12),
                     on_click=show_panel), scrolls=False)
    if restart_prompt:
        prompt = page.add(Element("TextControl", RESTART_TEXT, rect=(left + 40, top + 300, right - 40, top + 340)),
                          scrolls=False)

        def confirm(_event):
            note.clicks.append("确定")
            prompt.remove()
            ok.remove()

        ok = page.add(Element("TextControl", "确定", rect=(right - 120, top + 350, right - 60, top + 380),
                              on_click=confirm), scrolls=False)
        note.prompt = prompt
    return note
