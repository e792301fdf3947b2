"""Scene builders: the client's windows, mini-program pages, the system Save
As dialog and the image preview, on a simulated desktop, plus a temporary
home folder. Tests compose them:

    home = scenes.prepare_home(tmp_path)          # before the modules load
    desk = sim.Desktop()
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, title="商品笔记")
    app.page.button("下载", (100, 900, 200, 940), on_click=lambda e: ...)
    dialog = scenes.save_as_dialog(desk, folder="桌面", file_name="note.zip",
                                   content=scenes.zip_bytes({"1.jpg": scenes.image_bytes()}))

A whole product note and what follows its download button:

    items = ["photo"] * 45
    note = scenes.note_window(desk, [("text", "正文")] + [("image",)] * 45,
                              after_confirm=scenes.notice_after(scenes.select_page_after(items)))
"""

from .home import DISPLAY_FOLDERS, HOME_FOLDERS, home_folder, prepare_home, write_file
from .note_page import FOOTER_TEXT, NoteScene, note_window, notice_after, save_as_after, show_notice
from .payloads import image_bytes, zip_bytes
from .select_batches import BatchPage, batch_select_page, select_page_after
from .preview import preview_window
from .save_as import SaveAsDialog, folder_of_address, save_as_dialog
from .select_page import SelectPage, select_page
from .windows import MINIAPP_EXE, TITLE_BAR, WECHAT_EXE, WHEEL_STEP_PX, Page, main_window, miniapp_window, process

__all__ = [
    "BatchPage", "DISPLAY_FOLDERS", "batch_select_page", "select_page_after", "FOOTER_TEXT", "HOME_FOLDERS", "MINIAPP_EXE", "NoteScene", "TITLE_BAR", "WECHAT_EXE",
    "WHEEL_STEP_PX", "Page", "SaveAsDialog", "SelectPage", "note_window", "notice_after", "save_as_after", "show_notice",
    "folder_of_address", "home_folder", "image_bytes", "main_window", "miniapp_window", "prepare_home", "preview_window",
    "process", "save_as_dialog", "select_page", "write_file", "zip_bytes",
]
