"""朋友圈窗口（MomentsWnd）与一条朋友圈动态（Moments）。

    from kestrix.ui.moment import MomentsWnd
    sns = MomentsWnd(wx)              # wx: 带 root 属性的主窗口对象
    for post in sns.GetMoments():
        print(post.sender, post.content, post.likes)
    sns.GetMoments(next_page=True)    # 下一页
"""

# Set-up of the module's namespace: the two classes with their exact
# signatures; every operation runs in the native module.

from kestrix.ui.base import BaseUISubWnd


def _kx_define(_native):
    global MomentsWnd, Moments

    class MomentsWnd(BaseUISubWnd):
        """微信朋友圈窗口。找不到窗口时对象保持未绑定，不抛异常。"""

        _ui_cls_name = "SnsWnd"

        def __init__(self, parent, timeout=3):
            _native.bind_window(self, parent, timeout)

        def __repr__(self):
            return "<WeChat Moments object at %s>" % hex(id(self))

        def Refresh(self):
            """点击刷新按钮。"""
            _native.refresh(self)

        def GetMoments(self, next_page=False, speed1=3, speed2=1):
            """当前可见的朋友圈列表；next_page 为真时先滚动到下一页。
            speed1 / speed2: 粗滚与细滚每步的滚轮格数。"""
            return _native.get_moments(self, Moments, next_page, speed1, speed2)

    class Moments(BaseUISubWnd):
        """一条朋友圈动态：构造时即解析为 info 记录。"""

        def __init__(self, control, parent):
            _native.bind_post(self, control, parent)

        def __getattr__(self, name):
            return _native.record_field(self, name)

        def _parse(self):
            _native.parse(self)

        def _download_pic(self, msgitem, dir_path=None):
            return _native.download_pic(self, msgitem, dir_path)

        def SaveImages(self, save_index=None, dir_path=None):
            """保存图片，返回保存路径列表。

            save_index: 图片序号（从 0 开始），int 或 list；为空（None、0、[]）时保存全部。
            dir_path: 绝对路径，含文件名与扩展名，如 "D:/Images/微信图片_xxxxxx.jpg"；
                不传时保存到当前脚本目录下新建的 "微信图片(或视频)" 文件夹。
            """
            return _native.save_images(self, save_index, dir_path)

        def Like(self, like=True):
            """点赞；like=False 时取消点赞。"""
            return _native.like(self, like)

        def Comment(self, text):
            """评论；5 秒内未能输入时返回失败 "评论失败"。"""
            return _native.comment(self, text)

        def sender_info(self):
            """发布者资料卡的信息；资料卡未出现时返回 None。"""
            return _native.sender_info(self)
