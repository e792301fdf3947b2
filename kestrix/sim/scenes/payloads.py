"""Real file contents for scenes: small images, bitmaps and ZIP archives."""

from __future__ import annotations

import io
import stat
import struct
import zipfile

_LOCAL_HEADER = b"PK\x03\x04"
_CENTRAL_HEADER = b"PK\x01\x02"
_ENCRYPTED_FLAG = 0x1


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


def zip_bytes(files: dict, *, links: dict | None = None, legacy_names: dict | None = None,
              encrypted: bool = False, truncate: int = 0) -> bytes:
    """A real ZIP archive of {member name: bytes}, with options:

    - `links`: {member name: target} stored as Unix symbolic links;
    - `legacy_names`: {raw name bytes: data}, members whose names are stored
      as those bytes without the UTF-8 flag (as Windows tools write GBK);
    - `encrypted`: every member marked as encrypted (traditional PKWARE);
    - `truncate`: that many bytes cut off the end (a damaged download).
    """
    buffer = io.BytesIO()
    placeholders = {}
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)
        for name, target in (links or {}).items():
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            archive.writestr(info, target)
        for index, (raw, data) in enumerate((legacy_names or {}).items()):
            placeholder = f"~{index:0{max(1, len(raw) - 1)}d}".encode("ascii")[:len(raw)]
            placeholders[placeholder] = raw
            archive.writestr(placeholder.decode("ascii"), data)
    payload = buffer.getvalue()
    for placeholder, raw in placeholders.items():
        payload = payload.replace(placeholder, raw)
    if encrypted:
        payload = _mark_encrypted(payload)
    if truncate:
        payload = payload[:-int(truncate)]
    return payload


def _mark_encrypted(payload: bytes) -> bytes:
    """Sets the encryption bit in every local and central header."""
    data = bytearray(payload)
    for signature, flag_offset in ((_LOCAL_HEADER, 6), (_CENTRAL_HEADER, 8)):
        start = 0
        while (at := data.find(signature, start)) >= 0:
            (flags,) = struct.unpack_from("<H", data, at + flag_offset)
            struct.pack_into("<H", data, at + flag_offset, flags | _ENCRYPTED_FLAG)
            start = at + 4
    return bytes(data)
