"""Real file contents for scenes: small images, bitmaps and ZIP archives."""

from __future__ import annotations

import io
import zipfile


def image_bytes(fmt: str = "PNG", size=(64, 48), color=(200, 80, 40)) -> bytes:
    """A small real image (PNG, JPEG, GIF, BMP) made with Pillow."""
    from PIL import Image

    buffer = io.BytesIO()
    Image.new("RGB", size, color).save(buffer, format=fmt)
    return buffer.getvalue()


def dib_bytes(size=(64, 48), color=(200, 80, 40), mode: str = "RGB") -> bytes:
    """A real device-independent bitmap (what the clipboard's CF_DIB holds):
    a BMP file made with Pillow without its 14-byte file header."""
    from PIL import Image

    buffer = io.BytesIO()
    Image.new("RGB", size, color).convert(mode).save(buffer, format="BMP")
    return buffer.getvalue()[14:]


def zip_bytes(files: dict) -> bytes:
    """A real ZIP archive of {member name: bytes}."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)
    return buffer.getvalue()
