# The entry.

def process_goodsmemo_max_miniapp() -> "dict":
    """处理当前打开的产品笔记pro：返回 {"texts", "images", "content"}。"""
    ...
