import pytest

from kestrix import sim


def test_reading_and_writing_need_the_clipboard_open(desk):
    with pytest.raises(sim.Win32Error):
        desk.GetClipboardData(sim.CF_UNICODETEXT)
    with pytest.raises(sim.Win32Error):
        desk.CloseClipboard()
    desk.OpenClipboard(0)
    desk.EmptyClipboard()
    desk.SetClipboardText("文件名 ", sim.CF_UNICODETEXT)
    assert desk.GetClipboardData(sim.CF_UNICODETEXT) == "文件名 "
    assert desk.GetClipboardData(sim.CF_TEXT) == "文件名 ".encode("gbk")
    desk.CloseClipboard()


def test_a_clipboard_held_by_another_program_refuses_everyone(desk):
    desk.hold_clipboard()
    with pytest.raises(sim.Win32Error) as err:
        desk.OpenClipboard(0)
    assert err.value.winerror == 5
    edit_window = desk.window("Edit", "", (0, 0, 100, 30))
    assert desk.app_copy("x", edit_window) is False
    desk.release_clipboard()
    assert desk.app_copy("x", edit_window) is True


@pytest.mark.parametrize("fmt, data, read_back", [
    (sim.CF_TEXT, b"\xc4\xe3\xba\xc3", b"\xc4\xe3\xba\xc3"),
    (sim.CF_HDROP, ["C:/a.jpg", "C:/b.gif"], ("C:/a.jpg", "C:/b.gif")),
    (sim.CF_DIB, b"BM\x00\x01", b"BM\x00\x01"),
])
def test_formats_keep_their_data(desk, fmt, data, read_back):
    desk.OpenClipboard(0)
    desk.EmptyClipboard()
    desk.SetClipboardData(fmt, data)
    assert desk.IsClipboardFormatAvailable(fmt)
    assert not desk.IsClipboardFormatAvailable(sim.CF_UNICODETEXT)
    assert desk.GetClipboardData(fmt) == read_back
    desk.CloseClipboard()


def test_emptying_changes_the_sequence_and_removes_every_format(desk):
    desk.app_copy("a", files=["x.png"])
    seq = desk.GetClipboardSequenceNumber()
    desk.OpenClipboard(0)
    desk.EmptyClipboard()
    desk.CloseClipboard()
    assert desk.GetClipboardSequenceNumber() > seq
    assert not any(desk.IsClipboardFormatAvailable(f) for f in (sim.CF_TEXT, sim.CF_UNICODETEXT, sim.CF_HDROP))
