"""Scene builders: the client's windows, mini-program pages, the system Save
As dialog, the image preview, vendor albums, the Moments window and the
built-in browser, on a simulated desktop, plus a temporary home folder.
Tests compose them:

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

from .album import ALBUM_CLASS, Album, AlbumFile, album_window
from .browser import BrowserScene, browser_window, contact_picker
from .home import DISPLAY_FOLDERS, HOME_FOLDERS, home_folder, prepare_home, write_file
from .moments import MomentsFeed, Post, moments_window
from .note_page import FOOTER_TEXT, NoteScene, note_window, notice_after, save_as_after, show_notice
from .payloads import dib_bytes, image_bytes, zip_bytes
from .preview import preview_window
from .pro_note import ProNote, pro_note_window
from .save_as import SaveAsDialog, folder_of_address, save_as_dialog
from .select_batches import BatchPage, batch_select_page, select_page_after
from .select_page import SelectPage, select_page
from .windows import MINIAPP_EXE, TITLE_BAR, WECHAT_EXE, WHEEL_STEP_PX, Page, main_window, miniapp_window, process
