"""微信内置浏览器（ZoBrowser）：打开网址、转发给朋友、关闭。

    from kestrix.ui.browser import ZoBrowser
    ZoBrowser().send_card("https://example.com", "文件传输助手")
"""

# Set-up of the module's namespace: the class with its exact signatures;
# every operation runs in the native module.


def _kx_define(_native):
    global ZoBrowser

    class ZoBrowser:
        """微信内置浏览器窗口；窗口不存在时构造失败（AttributeError: control）。"""

        _cls_name = "Chrome_WidgetWin_0"

        def __init__(self):
            _native.bind_browser(self)

        def search(self, url):
            """在地址栏打开 url（不等待页面加载）；10 秒内未就绪返回 False。"""
            return _native.search(self, url)

        def forward(self, friend, message=None):
            """转发当前页面给 friend，返回选择联系人窗口 send 的结果。"""
            return _native.forward(self, friend, message)

        def send_card(self, url, friend):
            """打开 url 并以卡片转发给 friend；无论结果如何都会关闭窗口。"""
            return _native.send_card(self, url, friend)

        def close(self):
            """关闭浏览器窗口，从不抛异常。"""
            _native.close(self)
