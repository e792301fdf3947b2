VENDORGALLERY_TITLES = tuple(_kx_native.titles())
VENDORGALLERY_TITLES_LOWER = frozenset(_kx_native.titles_lower())


def _kx_define(_native):
    global _parse_vendor_gallery_counter, _enum_vendorgallery_hwnds, _search_vendorgallery_hwnd
    global _search_all_vendorgallery_hwnds, _close_single_vendorgallery_window, _close_vendorgallery_window
    global _click_image_and_save, _get_page_state, _send_page_down, _handle_save_image_dialog
    global process_vendorgallery_miniapp

    def _as_handle(value, name):
        # A window handle is an integer (bool and int-like objects included);
        # anything else is refused by name, before any window is touched.
        try:
            return operator.index(value)
        except TypeError:
            raise TypeError(f"{name} must be a window handle (int), not {type(value).__name__}") from None

    def _parse_vendor_gallery_counter(text):
        return _native.parse_counter("" if text is None else str(text))

    def _enum_vendorgallery_hwnds():
        """枚举当前所有可见的微商相册系列小程序窗口。"""
        return _native.enum_hwnds()

    def _search_vendorgallery_hwnd(timeout=5.0):
        return _native.search_hwnd(timeout)

    def _search_all_vendorgallery_hwnds(timeout=3.0):
        """等待并返回所有匹配的微商相册系列窗口（去重）。"""
        return _native.search_all_hwnds(timeout)

    def _close_single_vendorgallery_window(target):
        """关闭单个微商相册系列窗口。"""
        if not target:
            return False
        return _native.close_single(_as_handle(target, "target"))

    def _close_vendorgallery_window(hwnd_album=None, timeout_search=3.0):
        """关闭所有微商相册/微购相册/种草相册Lite窗口（独立 Chrome 窗体，不能用商品笔记的 _search_miniapp_hwnd）。"""
        _native.close_all(_as_handle(hwnd_album, "hwnd_album") if hwnd_album else 0, timeout_search)

    def _click_image_and_save(hwnd_main, img_ctrl):
        return _native.click_image_and_save(hwnd_main, img_ctrl)

    def _get_page_state(hwnd):
        return _native.get_page_state(hwnd)

    def _send_page_down(hwnd):
        return _native.send_page_down(hwnd)

    def _handle_save_image_dialog(timeout=5.0):
        return _native.handle_save_image_dialog(timeout)

    def process_vendorgallery_miniapp():
        """处理一条微商相册动态：下载图片/视频，取文案，关闭相册窗口。"""
        return _native.process()
