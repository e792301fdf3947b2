# Visual bubble detection.

def _get_crop_ocr_engine() -> "Any | None": ...

_crop_ocr_engine = None
