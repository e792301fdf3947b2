# Saved archives: unpacking and the media split.

def _extract_zip_file(zip_path: "str | Path | None", *, keep_archive: "bool" = False) -> "tuple[Path | None, list[Path]]":
    """解压 zip 到同目录下的新文件夹（已存在则用「名称 (2)」…），跳过越界成员与链接；
    成功后删除 zip（keep_archive=True 时保留）。返回 (目录, 按编号排序的媒体文件)。"""

def _split_media_by_type(media_files: "list") -> "tuple[list, list]":
    """按后缀分成 (图片, 视频)，各自保持输入顺序。"""
