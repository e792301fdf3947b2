"""File-message names rebuilt from OCR's file-card fragments."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


@pytest.mark.parametrize("name, expected", [
    ("key.tx 29B key.txt", "key.txt 29B "),
    ("文 report.pdf 1.2MB", "report.pdf 1.2MB "),
    ("report 29B", "report 29B "),
    ("29B 1KB", "29B 1KB "),
    ("hello world", "hello world "),
    ("P report.pdf 29B", "report.pdf 29B "),
    ("x.pdf y.docx", "y.docx "),
    ("abc.txt ab.txt abd.txt", "abc.txt "),
    ("a.b c.d", "a.b "),
    ("report.pdf", "report.pdf "),
    ("  single  ", "single "),
])
def test_rebuilt_names(name, expected):
    assert cl._normalize_file_message_name(name) == expected


@pytest.mark.parametrize("name", ["", "   ", None])
def test_blank_names_come_back_as_given(name):
    assert cl._normalize_file_message_name(name) == name


@pytest.mark.parametrize("name, expected", [
    ("请看 report.pdf 谢谢", "请看 report.pdf 谢谢 "),
    ("文件 已发 report.pdf 29B", "文件 已发 report.pdf 29B "),
    ("我 看了 report.pdf 1MB", "我 看了 report.pdf 1MB "),
    ("新建 Microsoft Word 文档.docx 12KB", "新建 Microsoft Word 文档.docx 12KB "),
])
def test_regression_message_mentioning_a_file_keeps_its_words(name, expected):
    assert cl._normalize_file_message_name(name) == expected


@pytest.mark.parametrize("name, expected", [
    ("key.txt 1.2 MB", "key.txt 1.2 MB "),
    ("key.tx 1.2 MB key.txt", "key.txt 1.2 MB "),
    ("W 3 KB 新建文档.docx", "新建文档.docx 3 KB "),
])
def test_regression_size_split_from_its_unit_is_kept(name, expected):
    assert cl._normalize_file_message_name(name) == expected


def test_cluster_join_leaves_a_mentioned_file_alone():
    boxes = [cl.OcrBox("请看 report.pdf 谢谢", 0.9, 0, 0, 100, 20), cl.OcrBox("1MB", 0.9, 0, 22, 40, 40)]
    assert cl._join_cluster_text(boxes) == "请看 report.pdf 谢谢 1MB"


@pytest.mark.parametrize("parts, expected", [
    ([], ""), (["29B", "P", "张三 @ 微信"], ""), (["k.ab", "m.cde", "k.xyz"], "k.xyz"),
    (["report", "notes"], "report"), (["a.txt", "b.txt"], "a.txt"), (["x.pdf", "x.pd", "y.txt"], "x.pdf"),
])
def test_best_file_name(parts, expected):
    assert cl._best_filename_from_parts(parts) == expected


@pytest.mark.parametrize("name, expected", [
    ("Report.Final.PDF", "report.final"), ("noext", "noext"), (" A.b ", "a"), ("", ""), (None, ""),
])
def test_file_name_stems(name, expected):
    assert cl._filename_stem(name) == expected


def test_pass_rebuilds_only_file_messages():
    broken = item("key.tx 29B key.txt", (0, 0, 100, 40), note=1)
    done = item("key.txt 29B ")
    plain = item("hello world")
    dotted = item("a.b c.d")
    media = [item("key.tx 29B key.txt", kind=k) for k in ("time", "system", "image", "video", "sender")]
    bare = item("report.pdf")
    out = cl._normalize_file_message_names([broken, done, plain, dotted, *media, bare])
    assert [it.name for it in out] == ["key.txt 29B ", "key.txt 29B ", "hello world", "a.b c.d",
                                       *["key.tx 29B key.txt"] * 5, "report.pdf "]
    assert out[0].extras == {"note": 1} and out[0].extras is not broken.extras
    assert (out[0].rect, out[0].side, out[0].kind) == (broken.rect, broken.side, broken.kind)
    assert cl._normalize_file_message_names([]) == []


@pytest.mark.parametrize("name, expected", [
    # one letter of the extension read in the other case
    ("报价单2024.xlsX 25.6K", "报价单2024.xlsx 25.6K "), ("b.xLSX 3K", "b.xlsx 3K "), ("c.pdF 1M", "c.pdf 1M "),
    # capitals, a capital first letter, and an unknown extension are the name's own
    ("报告.PDF 1M", "报告.PDF 1M "), ("a.Docx 2K", "a.Docx 2K "), ("data.fooBar 2K", "data.fooBar 2K "),
])
def test_a_misread_extension_letter_case(name, expected):
    assert cl._normalize_file_message_name(name) == expected


def test_a_file_card_read_with_a_misread_extension_letter():
    from scenes import render_library_scene
    from scenes.scoring import perfect_rows
    scene = render_library_scene("media")
    rows = [[quad, text.replace(".xlsx", ".xlsX"), score] for quad, text, score in perfect_rows(scene)]
    assert any(".xlsX" in text for _quad, text, _score in rows)
    _, meta = cl.build_pseudo_tree(scene.image, rows, origin=scene.origin)
    assert [" ".join(it.name.split()) for it in meta["items"] if ".xls" in it.name] == ["报价单2024.xlsx 25.6K"]
