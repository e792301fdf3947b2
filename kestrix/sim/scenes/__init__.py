"""Scene builders: the client's windows, mini-program pages, the system Save
As dialog, the image preview, the Moments window and the built-in browser,
on a simulated desktop, plus a temporary home folder. Tests compose them:

    home = scenes.prepare_home(tmp_path)          # before the modules load
    desk = sim.Desktop()
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, title="商品笔记")
    app.page.button("下载", (100, 900, 200, 940), on_click=lambda e: ...)
    dialog = scenes.save_as_dialog(desk, folder="桌面", file_name="note.zip",
                                   content=scenes.zip_bytes({"1.jpg": scenes.image_bytes()}))
"""

from .browser import BrowserScene, browser_window, contact_picker
from .home import DISPLAY_FOLDERS, HOME_FOLDERS, home_folder, prepare_home, write_file
from .moments import MomentsFeed, Post, moments_window
from .payloads import image_bytes, zip_bytes
from .preview import preview_window
from .save_as import SaveAsDialog, folder_of_address, save_as_dialog
from .select_page import SelectPage, select_page
from .windows import MINIAPP_EXE, TITLE_BAR, WECHAT_EXE, WHEEL_STEP_PX, Page, main_window, miniapp_window, process

__all__ = [
    "BrowserScene", "MomentsFeed", "Post", "browser_window", "contact_picker", "moments_window",
    "DISPLAY_FOLDERS", "HOME_FOLDERS", "MINIAPP_EXE", "TITLE_BAR", "WECHAT_EXE", "WHEEL_STEP_PX", "Page", "SaveAsDialog", "SelectPage",
    "folder_of_address", "home_folder", "image_bytes", "main_window", "miniapp_window", "prepare_home", "preview_window",
    "process", "save_as_dialog", "select_page", "write_file", "zip_bytes",
]
