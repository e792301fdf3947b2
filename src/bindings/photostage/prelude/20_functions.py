def _kx_define(_native):
    global _find_preview_hwnd, _send_ctrl_c, _wait_clipboard_save
    global _wait_preview_window, _copy_from_preview_window, _close_preview_window, _write_file

    def _as_path(text):
        return Path(text) if text else None

    def _find_preview_hwnd():
        """第一个可见的图片预览窗口（"ImagePreviewWnd"）句柄，没有则 None。"""
        return _native.find_preview_hwnd()

    def _send_ctrl_c():
        _native.send_ctrl_c()

    def _wait_clipboard_save(timeout=6.0, label=""):
        """等剪贴板给出文件列表、文件路径或图片数据，另存到默认保存目录。"""
        return _as_path(_native.wait_clipboard_save(ZoParam.DEFAULT_SAVE_PATH, timeout, label))

    def _wait_preview_window(timeout=3.0):
        """等待图片预览窗口出现，恢复并置前；返回 True/False。"""
        return _native.wait_preview_window(timeout)

    def _copy_from_preview_window():
        """预览窗口 Ctrl+C 复制并保存，之后关闭预览窗口；返回 Path 或 None。"""
        return _as_path(_native.copy_from_preview_window(ZoParam.DEFAULT_SAVE_PATH))

    def _close_preview_window():
        """关闭图片预览窗口（关闭按钮 → WM_CLOSE → Alt+F4）；从不抛出。"""
        _native.close_preview_window()

    def _write_file(path, data):
        """把 data（bytes 或可转为 bytes 的缓冲区）整个写成 path 处的文件，写完整后才替换原有文件；
        写成返回 ""，否则返回原因（不留残缺文件）。"""
        if not isinstance(data, bytes):
            data = bytes(memoryview(data))
        return _native.write_file(os.fspath(path), data)
