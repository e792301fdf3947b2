"""The scene font: where it comes from and how text is measured and wrapped."""
from __future__ import annotations

from pathlib import Path

import pytest

from scenes import fonts


def test_the_font_is_debians_wenquanyi_micro_hei():
    assert fonts.font_path().name == fonts.FONT_FILE_NAME
    assert fonts.text_width("你好", 14) > fonts.text_width("hi", 14) > 0


def test_a_missing_font_is_reported_with_its_install_hint(monkeypatch):
    monkeypatch.setattr(fonts, "_fc_match_path", lambda: None)
    monkeypatch.setattr(fonts, "KNOWN_FONT_PATH", Path("/nonexistent/wqy-microhei.ttc"))
    fonts.font_path.cache_clear()
    try:
        with pytest.raises(RuntimeError, match="fonts-wqy-microhei"):
            fonts.font_path()
    finally:
        fonts.font_path.cache_clear()


@pytest.mark.parametrize("text, width, lines", [
    ("短句", 200, ["短句"]),
    ("第一行\n第二行", 200, ["第一行", "第二行"]),
    ("一二三四五六", 14 * 3, ["一二三", "四五六"]),
    ("abc defgh", fonts.text_width("abc defg", 14), ["abc", "defgh"]),
    ("", 100, [""]),
])
def test_wrap_breaks_cjk_anywhere_and_latin_at_blanks(text, width, lines):
    assert fonts.wrap_text(text, 14, width) == lines


def test_a_word_wider_than_the_line_is_cut_between_characters():
    lines = fonts.wrap_text("x" * 60, 14, 100)
    assert len(lines) > 1 and "".join(lines) == "x" * 60
    assert all(fonts.text_width(line, 14) <= 100 for line in lines)


def test_a_wrap_width_under_one_character_is_refused():
    with pytest.raises(ValueError, match="narrower than one"):
        fonts.wrap_text("你好", 14, 10)
