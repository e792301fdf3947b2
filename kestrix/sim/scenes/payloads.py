"""Real file contents for scenes: small images, bitmaps and ZIP archives."""

from __future__ import annotations

import io
import stat
import struct
import warnings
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


def zip_bytes(files, *, links: dict | None = None, legacy_names: dict | None = None,
              encrypted: bool = False, truncate: int = 0, declared_sizes: dict | None = None) -> bytes:
    """A real ZIP archive of {member name: bytes} (or of (name, bytes) pairs,
    where a name may repeat), with options:

    - `links`: {member name: target} stored as Unix symbolic links;
    - `legacy_names`: {raw name bytes: data}, members whose names are stored
      as those bytes without the UTF-8 flag (as Windows tools write GBK);
    - `encrypted`: every member marked as encrypted (traditional PKWARE);
    - `truncate`: that many bytes cut off the end (a damaged download);
    - `declared_sizes`: {member name: size} written as the member's size in
      its local and central headers in place of the true one (a member that
      inflates to more, or less, than it declares).
    """
    buffer = io.BytesIO()
    placeholders = {}
    pairs = files.items() if isinstance(files, dict) else files
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive, warnings.catch_warnings():
        warnings.filterwarnings("ignore", "Duplicate name", UserWarning)
        for name, data in pairs:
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
    if declared_sizes:
        payload = _declare_sizes(payload, declared_sizes)
    if encrypted:
        payload = _mark_encrypted(payload)
    if truncate:
        payload = payload[:-int(truncate)]
    return payload


def _declare_sizes(payload: bytes, sizes: dict) -> bytes:
    """Writes {member name: size} as the uncompressed size of those members
    in every local and central header."""
    data = bytearray(payload)
    # (signature, offset of the uncompressed size, of the name length, of the name)
    for signature, size_at, name_length_at, name_at in ((_LOCAL_HEADER, 22, 26, 30), (_CENTRAL_HEADER, 24, 28, 46)):
        start = 0
        while (at := data.find(signature, start)) >= 0:
            (length,) = struct.unpack_from("<H", data, at + name_length_at)
            name = bytes(data[at + name_at:at + name_at + length]).decode("utf-8", "replace")
            if name in sizes:
                struct.pack_into("<I", data, at + size_at, sizes[name])
            start = at + 4
    return bytes(data)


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
