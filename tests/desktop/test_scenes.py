import os

import pytest

from kestrix import sim, uia
from kestrix.sim import scenes


def test_main_and_miniapp_windows(desk):
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, title="商品笔记")
    assert desk.FindWindow("WeChatMainWndForPC", None) == main.hwnd
    render = desk.FindWindowEx(app.hwnd, 0, "Chrome_RenderWidgetHostHWND", None)
    assert render == app.page.render.hwnd
    assert desk.GetWindowThreadProcessId(app.hwnd)[1] != desk.GetWindowThreadProcessId(main.hwnd)[1]
    assert desk.ProcessName(desk.GetWindowThreadProcessId(main.hwnd)[1]) == "WeChat.exe"


def test_page_scrolls_within_its_content(desk):
    app = scenes.miniapp_window(desk, rect=(0, 0, 400, 432), content_height=1000)
    photo = app.page.image((20, 500, 120, 600))
    assert app.page.scroll_by(10_000) == 600 and photo.rect == (20, -100, 120, 0)
    assert app.page.scroll_by(-50) == -50 and app.page.offset == 550
    desk.SendMessage(app.page.render.hwnd, sim.WM_MOUSEWHEEL, sim.constants.makelong(0, 120),
                     sim.constants.makelong(200, 200))
    assert app.page.offset == 550 - scenes.WHEEL_STEP_PX


@pytest.mark.parametrize("address, parts", [
    ("桌面", ("Desktop",)), ("Downloads", ("Downloads",)), ("下载\\批次\\一", ("Downloads", "批次", "一")),
    ("我的文档/", ("Documents",)), ("此电脑", ("Desktop",)),
])
def test_address_texts_map_into_the_home(home, address, parts):
    assert scenes.folder_of_address(address) == os.path.join(home, *parts)


def test_save_button_without_id_one_is_found_by_caption(desk, home):
    dialog = scenes.save_as_dialog(desk, title="Save As", save_id=0, save_caption="&Save", file_name="a.zip",
                                   content=b"PK\x05\x06" + bytes(18))
    with pytest.raises(sim.Win32Error):
        desk.GetDlgItem(dialog.window.hwnd, 1)
    button = desk.FindWindowEx(dialog.window.hwnd, 0, "Button", "&Save")
    desk.PostMessage(button, sim.BM_CLICK, 0, 0)
    desk.sleep(0.2)
    assert os.path.getsize(os.path.join(home, "Desktop", "a.zip")) == 22


def test_cancel_closes_without_writing(desk, home):
    dialog = scenes.save_as_dialog(desk, file_name="b.zip", content=b"x")
    desk.SendMessage(desk.GetDlgItem(dialog.window.hwnd, sim.IDCANCEL), sim.BM_CLICK, 0, 0)
    assert not desk.IsWindow(dialog.window.hwnd) and dialog.saved_path is None
    assert not os.listdir(os.path.join(home, "Desktop"))


def test_preview_closes_by_its_button_and_copies_on_ctrl_c(desk, tmp_path):
    picture = tmp_path / "p.png"
    picture.write_bytes(scenes.image_bytes())
    preview = scenes.preview_window(desk, image_path=picture)
    desk.SetForegroundWindow(preview.hwnd)
    for vk, flags in ((sim.VK_CONTROL, 0), (67, 0), (67, 2), (sim.VK_CONTROL, 2)):
        desk.keybd_event(vk, 0, flags, 0)
    desk.OpenClipboard(0)
    assert desk.GetClipboardData(sim.CF_HDROP) == (str(picture),)
    desk.CloseClipboard()
    close = uia.ControlFromHandle(preview.hwnd).ButtonControl(Name="关闭", searchDepth=30)
    close.Click()
    assert not desk.IsWindow(preview.hwnd)


def test_scene_files_carry_virtual_modification_times(desk, tmp_path):
    desk.sleep(3600)
    path = scenes.write_file(desk, tmp_path / "f.bin", b"abc")
    assert os.path.getmtime(path) == pytest.approx(desk.time())
