"""Unpacking saved archives: fresh folders, safe members, number order and
the media split."""

import os
import random
import shutil
import struct
from pathlib import Path

import pytest

from flow_support import files_under
from fresh_interpreter import outcome, run_call
from kestrix.sim import scenes


def save(folder, name, payload) -> Path:
    path = Path(folder) / name
    path.write_bytes(payload)
    return path


def names(paths):
    return [Path(p).name for p in paths]


def test_members_in_subfolders_come_back_as_one_list_in_number_order(gm, tmp_path):
    archive = save(tmp_path, "note.zip", scenes.zip_bytes({
        "sub/10.jpg": b"a", "2.jpg": b"b", "deep/er/1.mp4": b"c", "a.txt": b"d", "clip.webm": b"e",
        "Cover.JPG": b"f", "raw.dat": b"g", "IMG_20240101_0007.jpg": b"h",
    }))
    folder, media = gm._extract_zip_file(archive)
    assert folder == tmp_path / "note" and not archive.exists()
    assert names(media) == ["1.mp4", "2.jpg", "IMG_20240101_0007.jpg", "10.jpg", "Cover.JPG", "raw.dat"]
    assert (folder / "a.txt").read_bytes() == b"d" and (folder / "clip.webm").exists()
    assert all(isinstance(p, Path) and p.is_file() for p in media)


@pytest.mark.parametrize("member", ["../x.jpg", "/x.jpg", "C:\\x.jpg", "C:/x.jpg", "\\\\server\\share\\x.jpg",
                                    "a/../../x.jpg"])
def test_members_naming_a_place_outside_are_skipped(gm, tmp_path, member):
    outer = tmp_path / "outer"
    outer.mkdir()
    archive = save(outer, "note.zip", scenes.zip_bytes({member: b"evil", "1.jpg": b"ok"}))
    folder, media = gm._extract_zip_file(archive)
    assert names(media) == ["1.jpg"]
    assert files_under(tmp_path) == [os.path.join("outer", "note", "1.jpg")]
    assert not Path("/x.jpg").exists()


def test_link_members_are_not_made(gm, tmp_path):
    archive = save(tmp_path, "note.zip", scenes.zip_bytes({"1.jpg": b"ok"}, links={"2.jpg": "/etc/passwd",
                                                                                 "up": "../.."}))
    folder, media = gm._extract_zip_file(archive)
    assert names(media) == ["1.jpg"]
    assert not any(p.is_symlink() for p in folder.rglob("*"))


def test_same_name_archives_unpack_into_folders_of_their_own(gm, tmp_path):
    first, _ = gm._extract_zip_file(save(tmp_path, "商品笔记.zip", scenes.zip_bytes({"1.jpg": b"one"})))
    second, media = gm._extract_zip_file(save(tmp_path, "商品笔记.zip", scenes.zip_bytes({"1.jpg": b"two"})))
    assert (first.name, second.name) == ("商品笔记", "商品笔记 (2)")
    assert (first / "1.jpg").read_bytes() == b"one"
    assert [p.read_bytes() for p in media] == [b"two"]


def test_an_archive_name_without_suffix_still_unpacks_beside_it(gm, tmp_path):
    archive = save(tmp_path, "download", scenes.zip_bytes({"1.jpg": b"x"}))
    folder, media = gm._extract_zip_file(archive)
    assert folder == tmp_path / "download (2)" and names(media) == ["1.jpg"]


@pytest.mark.parametrize("payload", [
    scenes.zip_bytes({"1.jpg": b"x" * 4000}, truncate=30),
    scenes.zip_bytes({"1.jpg": b"x" * 4000}, encrypted=True),
    b"not a zip at all",
], ids=["truncated", "encrypted", "garbage"])
def test_a_damaged_or_encrypted_archive_is_kept(gm, tmp_path, payload):
    archive = save(tmp_path, "note.zip", payload)
    assert gm._extract_zip_file(archive) == (None, [])
    assert archive.read_bytes() == payload


def test_an_archive_found_elsewhere_is_kept_when_asked(gm, tmp_path):
    archive = save(tmp_path, "someone-elses.zip", scenes.zip_bytes({"1.jpg": b"x"}))
    folder, media = gm._extract_zip_file(archive, keep_archive=True)
    assert archive.exists() and names(media) == ["1.jpg"]


@pytest.mark.parametrize("path", [None, "/nonexistent/where.zip"])
def test_a_missing_archive_gives_the_failure_pair(gm, path):
    assert gm._extract_zip_file(path) == (None, [])


def test_an_empty_archive_gives_its_folder_and_no_media(gm, tmp_path):
    archive = save(tmp_path, "empty.zip", scenes.zip_bytes({}))
    assert gm._extract_zip_file(archive) == (tmp_path / "empty", [])
    assert not archive.exists()


def test_names_without_the_utf8_flag_are_read_as_code_page_437(gm, tmp_path):
    raw = "图片3.jpg".encode("gbk")
    archive = save(tmp_path, "note.zip", scenes.zip_bytes({"1.jpg": b"a"}, legacy_names={raw: b"b"}))
    folder, media = gm._extract_zip_file(archive)
    assert names(media) == ["1.jpg", raw.decode("cp437")]


@pytest.mark.parametrize("files, order", [
    (["a1b2.jpg", "x2.jpg", "1.jpg"], ["1.jpg", "a1b2.jpg", "x2.jpg"]),   # equal keys keep their order
    (["图片(12).png", "图片(3).png"], ["图片(3).png", "图片(12).png"]),
    (["٣.jpg", "2.jpg"], ["2.jpg", "٣.jpg"]),                            # any decimal digits count
    (["b.jpg", "A.jpg", "5.jpg"], ["5.jpg", "A.jpg", "b.jpg"]),           # numbered first, then by name
    (["18446744073709551617.jpg", "2.jpg"], ["2.jpg", "18446744073709551617.jpg"]),  # beyond 64 bits
    (["1" + "0" * 40 + ".jpg", "9" * 39 + ".jpg"], ["9" * 39 + ".jpg", "1" + "0" * 40 + ".jpg"]),
    (["0010.jpg", "9.jpg", "x007.jpg", "7.jpg"], ["x007.jpg", "7.jpg", "9.jpg", "0010.jpg"]),  # leading zeros
])
def test_unpacked_media_follow_the_number_in_their_names(gm, tmp_path, files, order):
    archive = save(tmp_path, "n.zip", scenes.zip_bytes({n: b"x" for n in files}))
    assert names(gm._extract_zip_file(archive)[1]) == order


def test_the_split_keeps_batches_in_the_order_they_came(gm, tmp_path):
    batch1 = [tmp_path / "b1" / n for n in ("2.jpg", "10.jpg", "1.mp4")]
    batch2 = [tmp_path / "b2" / n for n in ("1.jpg", "3.JPEG", "x.txt", "2.mov")]
    pictures, videos = gm._split_media_by_type(batch1 + batch2)
    assert pictures == [batch1[0], batch1[1], batch2[0], batch2[1]]
    assert videos == [batch1[2], batch2[3]]
    assert gm._split_media_by_type([]) == ([], [])
    assert gm._split_media_by_type([None, 3, "a.png", b"x.jpg"]) == (["a.png"], [])


def declared_total_beyond_free_space(folder) -> dict:
    """Members of one byte each that together declare more than the free
    space of `folder`'s disk (each declares just under 4 GiB)."""
    each = 0xF000_0000
    count = shutil.disk_usage(folder).free // each + 2
    return {f"{n}.jpg": each for n in range(count)}


@pytest.mark.parametrize("data, declared", [
    (bytes(1 << 20), 1000),     # inflates far past what it declares
    (b"x" * 4000, 5000),        # ends before it
], ids=["longer", "shorter"])
def test_a_member_of_other_than_its_declared_size_damages_the_archive(gm, tmp_path, data, declared):
    payload = scenes.zip_bytes({"1.jpg": data}, declared_sizes={"1.jpg": declared})
    archive = save(tmp_path, "note.zip", payload)
    assert gm._extract_zip_file(archive) == (None, [])
    assert archive.read_bytes() == payload
    assert sum(p.stat().st_size for p in (tmp_path / "note").rglob("*")) <= declared


def test_an_archive_larger_than_the_free_disk_space_is_refused(gm, lines, tmp_path):
    sizes = declared_total_beyond_free_space(tmp_path)
    payload = scenes.zip_bytes({name: b"x" for name in sizes}, declared_sizes=sizes)
    archive = save(tmp_path, "note.zip", payload)
    assert gm._extract_zip_file(archive) == (None, [])
    assert archive.read_bytes() == payload and files_under(tmp_path / "note") == []
    refusal = f"[GoodsMemoV2] 解压失败: Not enough free disk space: the members declare {sum(sizes.values())} bytes"
    assert [line.startswith(refusal) for line in lines() if "解压失败" in line] == [True]


def flip_local_crc(payload: bytes, member_number: int) -> bytes:
    """The archive with the CRC in the local header of its n-th member
    changed, so that header no longer agrees with the central directory."""
    data = bytearray(payload)
    at = -1
    for _ in range(member_number + 1):
        at = data.index(b"PK\x03\x04", at + 1)
    (crc,) = struct.unpack_from("<I", data, at + 14)
    struct.pack_into("<I", data, at + 14, crc ^ 1)
    return bytes(data)


@pytest.mark.parametrize("members, kept", [
    ([("1.jpg", b"one"), ("1.jpg", b"two")], {"1.jpg": b"one", "1 (2).jpg": b"two"}),
    ([("1.jpg", b"one"), ("1.jpg", b"two"), ("1 (2).jpg", b"three"), ("1.jpg", b"four")],
     {"1.jpg": b"one", "1 (2).jpg": b"two", "1 (2) (2).jpg": b"three", "1 (3).jpg": b"four"}),
    ([("sub/2.jpg", b"a"), ("sub/2.jpg", b"b"), ("readme", b"c"), ("readme", b"d")],
     {os.path.join("sub", "2.jpg"): b"a", os.path.join("sub", "2 (2).jpg"): b"b", "readme": b"c",
      "readme (2)": b"d"}),
], ids=["twice", "thrice-and-a-taken-name", "in-a-folder-and-without-suffix"])
def test_members_of_one_name_are_all_kept(gm, tmp_path, members, kept):
    archive = save(tmp_path, "note.zip", scenes.zip_bytes(members))
    folder, media = gm._extract_zip_file(archive)
    assert {name: (folder / name).read_bytes() for name in files_under(folder)} == kept
    assert len(media) == len([name for name in kept if name.endswith(".jpg")]) and not archive.exists()


def test_a_repeated_name_does_not_lift_the_other_consistency_checks(gm, tmp_path):
    payload = flip_local_crc(scenes.zip_bytes([("1.jpg", b"one"), ("1.jpg", b"two"), ("2.jpg", b"x")]), 2)
    archive = save(tmp_path, "note.zip", payload)
    assert gm._extract_zip_file(archive) == (None, [])
    assert archive.read_bytes() == payload


# ---- Writes that fail, names Windows refuses, many names --------------------

UNPACK = """
from pathlib import Path
from kestrix.miniapp import goodsmemo as gm
"""


@pytest.mark.parametrize("limit, size", [(512, 900), (65_636, 66_036)], ids=["tail-under-a-buffer", "past-a-chunk"])
def test_a_member_cut_by_a_file_size_limit_fails_the_unpacking(tmp_path, limit, size):
    data = random.Random(size).randbytes(size)
    payload = scenes.zip_bytes([("1.jpg", b"x"), ("2.jpg", data)])
    archive = save(tmp_path, "note.zip", payload)
    got = outcome(f"gm._extract_zip_file(Path({str(archive)!r}))", setup=UNPACK, home=tmp_path / "home",
                  file_size_limit=limit)
    assert got == "value (None, [])"
    assert archive.read_bytes() == payload
    assert files_under(tmp_path / "note") == ["1.jpg"]  # members written before stay; the cut one is gone


def test_a_member_whose_close_fails_fails_the_unpacking(tmp_path):
    payload = scenes.zip_bytes([("1.jpg", b"x"), ("2.jpg", b"two"), ("3.jpg", b"three")])
    archive = save(tmp_path, "note.zip", payload)
    done = run_call(f"gm._extract_zip_file(Path({str(archive)!r}))", setup=UNPACK + "gm.DEBUG_GOODSMEMO_V2 = True",
                    home=tmp_path / "home", close_fails_for=os.path.join("note", "2.jpg"))
    assert done.value == "value (None, [])"
    assert archive.read_bytes() == payload
    assert files_under(tmp_path / "note") == ["1.jpg"]  # the member whose close failed is gone, none after it made
    failure = f"[GoodsMemoV2] 解压失败: cannot close {tmp_path / 'note' / '2.jpg'}: Input/output error"
    assert [line for line in done.out if "解压失败" in line] == [failure]


def test_many_small_members_are_weighed_by_the_blocks_they_take(gm, lines, small_disk):
    payload = scenes.zip_bytes({f"{n}.jpg": b"x" for n in range(600)})
    archive = save(small_disk, "note.zip", payload)
    assert gm._extract_zip_file(archive) == (None, [])
    assert archive.read_bytes() == payload and files_under(small_disk / "note") == []
    refusal = "[GoodsMemoV2] 解压失败: Not enough free disk space: the members declare 600 bytes, which take "
    assert [line.startswith(refusal) for line in lines() if "解压失败" in line] == [True]


@pytest.mark.parametrize("member, landed", [
    ("CON", "CON (2)"), ("NUL.jpg", "NUL (2).jpg"), ("COM1.jpg", "COM1 (2).jpg"), ("aux.mp4", "aux (2).mp4"),
    ("Lpt9.tar.gz", "Lpt9 (2).tar.gz"), ("prn .png", "prn  (2).png"), ("con.d/1.jpg", os.path.join("con (2).d", "1.jpg")),
])
def test_device_names_take_a_free_name(gm, tmp_path, member, landed):
    archive = save(tmp_path, "note.zip", scenes.zip_bytes({member: b"data"}))
    folder, _media = gm._extract_zip_file(archive)
    assert files_under(folder) == [landed] and (folder / landed).read_bytes() == b"data"


def test_an_archive_named_like_a_device_unpacks_into_a_free_folder(gm, tmp_path):
    folder, media = gm._extract_zip_file(save(tmp_path, "nul.zip", scenes.zip_bytes({"1.jpg": b"x"})))
    assert folder == tmp_path / "nul (2)" and names(media) == ["1.jpg"]


@pytest.mark.parametrize("members, order", [
    (["1.jpg", "2.jpg", "3.jpg", "10.jpg", "10.jpg"], ["1.jpg", "2.jpg", "3.jpg", "10.jpg", "10 (2).jpg"]),
    (["5.jpg", "a.jpg", "5.jpg", "a.jpg", "1.jpg"], ["1.jpg", "5.jpg", "5 (2).jpg", "a.jpg", "a (2).jpg"]),
    (["1 (2).jpg", "1.jpg", "1.jpg"], ["1.jpg", "1 (3).jpg", "1 (2).jpg"]),
], ids=["repeated-ten", "repeated-number-and-name", "a-taken-free-name"])
def test_a_free_name_keeps_its_members_place_in_number_order(gm, tmp_path, members, order):
    archive = save(tmp_path, "n.zip", scenes.zip_bytes([(name, name.encode()) for name in members]))
    folder, media = gm._extract_zip_file(archive)
    assert names(media) == order


def test_ten_thousand_members_of_one_name_all_land_in_archive_order(gm, tmp_path):
    count = 10_000
    members = [("1.jpg", b"%d" % n) for n in range(count)] + [("2.jpg", b"two")]
    folder, media = gm._extract_zip_file(save(tmp_path, "n.zip", scenes.zip_bytes(members)))
    expected = ["1.jpg"] + [f"1 ({n}).jpg" for n in range(2, count + 1)] + ["2.jpg"]
    assert names(media) == expected
    assert [p.read_bytes() for p in media] == [data for _name, data in members]


# Names too long for the disk lose the end of their stem (255 bytes of UTF-8
# at most), never a character's combining marks or modifiers; characters
# Windows refuses become "_".
@pytest.mark.parametrize("members, landed", [
    (["a" * 300 + ".jpg"], ["a" * 251 + ".jpg"]),
    (["长" * 100 + ".jpg"], ["长" * 83 + ".jpg"]),
    (["e\u0301" * 100 + ".jpg"], ["e\u0301" * 83 + ".jpg"]),
    (["abcd" + "👍🏽" * 40 + ".jpg"], ["abcd" + "👍🏽" * 30 + ".jpg"]),
    (["d" * 300 + "/1.jpg"], [os.path.join("d" * 255, "1.jpg")]),
    (["x." + "y" * 300], ["x." + "y" * 253]),
    (["a" * 300 + ".jpg", "a" * 300 + ".jpg"], ["a" * 247 + " (2).jpg", "a" * 251 + ".jpg"]),
    (["图\t片\n<>|?*\".jpg"], ["图_片_______.jpg"]),
], ids=["latin", "ideographs", "combining-marks", "emoji-modifiers", "folder", "long-suffix", "repeated",
        "refused-characters"])
def test_a_name_the_disk_would_refuse_lands_in_its_safe_form(gm, tmp_path, members, landed):
    archive = save(tmp_path, "n.zip", scenes.zip_bytes([(name, b"%d" % i) for i, name in enumerate(members)]))
    folder, _media = gm._extract_zip_file(archive)
    assert folder == tmp_path / "n" and not archive.exists()
    assert files_under(folder) == sorted(landed)
    assert all(len(part.encode()) <= 255 for name in landed for part in Path(name).parts)


@pytest.mark.parametrize("kind", ["folder", "fifo", "damaged"])
def test_what_is_no_archive_fails_at_once_and_leaves_no_folder_behind(gm, tmp_path, kind):
    path = tmp_path / ("note.zip" if kind == "damaged" else kind)
    if kind == "folder":
        path.mkdir()
    elif kind == "fifo":
        os.mkfifo(path)  # no one writes it: reading it would wait for ever
    else:
        path.write_bytes(scenes.zip_bytes({"1.jpg": b"x"}, truncate=40))
    before = sorted(p.name for p in tmp_path.iterdir())
    assert gm._extract_zip_file(path) == (None, [])
    assert sorted(p.name for p in tmp_path.iterdir()) == before
