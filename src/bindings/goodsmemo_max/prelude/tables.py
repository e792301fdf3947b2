_UI_TEXT_SKIP_KEYS = {_normalize_text(text) for text in ("", *_kx_skip_texts)}

_DISPLAY_NAME_TO_PATH = {
    name: _user_dir(folder)
    for name, folder in (
        ("桌面", "Desktop"), ("Desktop", "Desktop"), ("下载", "Downloads"), ("Downloads", "Downloads"),
        ("文档", "Documents"), ("我的文档", "Documents"), ("Documents", "Documents"), ("图片", "Pictures"),
        ("Pictures", "Pictures"), ("视频", "Videos"), ("Videos", "Videos"), ("音乐", "Music"), ("Music", "Music"),
    )
}


def _run_as_script():
    """脚本运行：处理一次并打印结果条数。"""
    result = process_goodsmemo_max_miniapp()
    print("=== 处理结果 ===", flush=True)
    print("texts: " + str(len(result.get("texts", []))))
    print("images: " + str(len(result.get("images", []))))
    print("content items: " + str(len(result.get("content", []))))


if __name__ == "__main__":
    _run_as_script()
