# The product-note download flow and its entry.

def _download_media_files(hwnd: "int") -> "list[Path]": ...

def _download_selective_media_batches(hwnd: "int") -> "list[Path]": ...

def process_goodsmemo_miniapp() -> "dict":
    """下载当前打开的商品笔记：返回 {"texts", "images", "content"}（页面顺序）。"""
