"""Odd values at the module's boundary: a control of None or one that is
gone, a window handle of None, text where a list of controls is expected,
arguments whose __bool__, __fspath__, __index__ or __float__ raise,
bytes and lone surrogates where text is expected, integers beyond 64 bits,
long multi-byte texts in refusals, and rectangles with fractional sides."""
from types import SimpleNamespace

import pytest

from kestrix import sim

from fresh_interpreter import outcome
from goodsmemo_support import EXAMPLE_WINDOW as WIN, window_with as controls_of

SETUP = "import kestrix.miniapp.goodsmemo as gm"
BOUNDS = (100, 900, 8)


# -- a control of None, or one whose element is gone -------------------------

GONE = """
w = desk.window("Chrome_WidgetWin_0", "商品笔记", (100, 50, 700, 950))
w.add(sim.Element("ImageControl", "", rect=(10, 100, 110, 200)))
from kestrix import uia
gone = uia.ControlFromHandle(w.hwnd).FindAll()[0]
desk.destroy(w)
"""


@pytest.mark.parametrize("call, expected", [
    ("gm._stable_image_feature(None)", "value (0, 0, 0)"),
    ("gm._stable_image_feature(gone)", "value (0, 0, 0)"),
    ("gm._is_media_thumbnail_image(None, (0, 0, 800, 600), [])[0]", "value False"),
    ("gm._is_media_thumbnail_image(gone, (0, 0, 800, 600), [])[0]", "value False"),
    ("gm._is_photo_thumbnail_image(None, (0, 0, 800, 600), [])[0]", "value False"),
    ("gm._is_photo_checkbox_selected_ui(None, [])", "value False"),
    ("gm._is_selected_checkmark_text(None)", "value False"),
    ("gm._is_video_thumbnail_nearby(None, [])", "value False"),
    ("gm._long_press_control(None, 0)", "value False"),
    ("gm._is_photo_selected_fast(None, [None])", "value False"),
    ("gm._prefilter_checkbox_markers([None, gone])", "value []"),
    ("gm._enumerate_photo_rows(0, [None])", "value []"),
    ("gm._collect_select_page_media_images(0, [None, gone])", "value []"),
], ids=lambda v: v if isinstance(v, str) and v.startswith("gm.") else "")
def test_a_missing_or_gone_control_gives_the_failure_value(tmp_path, call, expected):
    assert outcome(call, setup=SETUP, prepare=GONE, home=tmp_path) == expected


# -- text where a list of controls is expected ---------------------------------

LONG_TEXT = "控" * 1_000_000  # walked one character at a time, it took seconds per call


@pytest.mark.parametrize("name, args, parameter", [
    ("_get_select_content_y_bounds", (0, LONG_TEXT), "controls"),
    ("_has_select_download_header", (0, LONG_TEXT), "controls"),
    ("_is_select_download_multi_mode", (0, LONG_TEXT), "controls"),
    ("_is_media_thumbnail_image", (None, (0, 0, 800, 600), LONG_TEXT), "controls"),
    ("_is_photo_thumbnail_image", (None, (0, 0, 800, 600), LONG_TEXT), "controls"),
    ("_is_video_thumbnail_nearby", (None, LONG_TEXT), "controls"),
    ("_collect_select_page_media_images", (0, LONG_TEXT), "controls"),
    ("_parse_selection_count_from_ui", (0, LONG_TEXT), "controls"),
    ("_batch_photo_count", (0, 0, LONG_TEXT), "controls"),
    ("_select_scroll_probe", (0, LONG_TEXT), "controls"),
    ("_select_list_at_bottom", (0, LONG_TEXT), "controls"),
    ("_select_page_list_fingerprint", (0, LONG_TEXT), "controls"),
    ("_media_scroll_signature", (0, LONG_TEXT), "controls"),
    ("_debug_dump_select_page_controls", (0, "step", LONG_TEXT), "controls"),
    ("_is_photo_checkbox_selected_ui", (None, LONG_TEXT), "controls"),
    ("_prefilter_checkbox_markers", (LONG_TEXT,), "controls"),
    ("_prefilter_checkbox_markers", (b"x" * 1000,), "controls"),
    ("_is_photo_selected_fast", (None, LONG_TEXT), "checkbox_markers"),
    ("_enumerate_photo_rows", (0, LONG_TEXT), "controls"),
], ids=lambda v: v if isinstance(v, str) and v.startswith("_") else "")
def test_text_for_a_list_of_controls_is_refused_naming_the_parameter(gm, desk, name, args, parameter):
    kind = type(args[-1]).__name__
    with pytest.raises(TypeError, match=rf"^{name}\(\) parameter '{parameter}': must be a list of items, not {kind}$"):
        getattr(gm, name)(*args)


# -- a window handle of None means no window -----------------------------------

@pytest.mark.parametrize("name, args, expected", [
    ("_maximize_miniapp_height", (), None),
    ("_miniapp_window_matches", (), False),
    ("_find_child_miniapp_hwnd", (), None),
    ("_list_children", (), []),
    ("_collect_state_signature", (), ""),
    ("_dismiss_100m_limit_dialog", (), False),
    ("_find_clickable_controls", (["下载"],), []),
    ("_click_save_button", (), False),
    ("_get_select_content_y_bounds", (), (5, 605, 8)),
    ("_get_select_list_content_rect", (), (15, 80, -15, -80)),
    ("_has_select_download_header", (), False),
    ("_is_select_download_page", (), False),
    ("_is_select_download_multi_mode", (), False),
    ("_has_over_100m_limit_dialog", (), False),
    ("_focus_select_page", (), False),
    ("_collect_select_page_media_images", (), []),
    ("_enumerate_photo_rows", (), []),
    ("_wait_post_confirm_download_state", (0.0,), "timeout"),
])
def test_a_window_handle_of_none_is_no_window(gm, desk, name, args, expected):
    assert getattr(gm, name)(None, *args) == expected


def test_maximize_without_a_window_logs_its_failure_line(gm, desk, lines):
    gm._maximize_miniapp_height(None)
    assert [line for line in lines() if "窗口高度最大化失败" in line]


def test_long_press_without_a_window_still_presses_the_control(gm, desk):
    _, (ctrl,) = controls_of(desk, sim.Element("ImageControl", "", rect=(110, 150, 210, 250)))
    assert gm._long_press_control(ctrl, None, 0.0) == gm._long_press_control(ctrl, 0, 0.0)


# -- Python errors met while converting are raised as met ----------------------

class Raises:
    """A value whose __bool__, __fspath__, __index__ and __float__ raise."""

    def __bool__(self):
        raise ZeroDivisionError("bool")

    def __fspath__(self):
        raise ZeroDivisionError("fspath")

    def __index__(self):
        raise ZeroDivisionError("index")

    def __float__(self):
        raise ZeroDivisionError("float")


class PathRaises:
    """A true value whose __fspath__ raises."""

    def __fspath__(self):
        raise ZeroDivisionError("fspath")


@pytest.mark.parametrize("call", [
    lambda gm: gm._scroll_no_move_streak("a", "a", moved=Raises()),
    lambda gm: gm._scroll_list_stagnant((1, 2, 3), (1, 2, 3), moved=Raises()),
    lambda gm: gm._wait_zip_file_ready(Raises(), timeout=0.2),
    lambda gm: gm._wait_zip_file_ready(PathRaises(), timeout=0.2),
    lambda gm: gm._latest_zip_under(PathRaises(), 0.0),
    lambda gm: gm._is_media_thumbnail_image(None, WIN, [], BOUNDS, quiet=Raises()),
    lambda gm: gm._scroll_select_page_to_top(0, Raises()),
    lambda gm: gm._list_children(Raises()),
    lambda gm: gm._wait_window_ready(0, Raises()),
    lambda gm: gm._wait_zip_download_complete("/no/such.zip", timeout=Raises()),
], ids=["moved", "stagnant-moved", "zip-bool", "zip-fspath", "dir-fspath", "quiet", "rounds-index", "hwnd-index",
        "timeout-float", "optional-timeout-float"])
def test_an_error_inside_a_conversion_is_raised_as_met(gm, desk, call):
    with pytest.raises(ZeroDivisionError):
        call(gm)


# -- texts: bytes refused, lone surrogates as U+FFFD, refusals cut by characters

@pytest.mark.parametrize("call, parameter", [
    (lambda gm: gm._user_dir(b"Desktop"), "parts"),
    (lambda gm: gm._user_dir("Desktop", bytearray(b"x")), "parts"),
    (lambda gm: gm._find_fresh_zip_candidate(None, [b"/tmp"], 0.0), "search_dirs"),
    (lambda gm: gm._wait_zip_file_ready(b"/tmp/a.zip", timeout=0.0), None),
], ids=["user-dir", "user-dir-bytearray", "search-dirs", "zip-path"])
def test_bytes_where_text_is_expected_are_refused(gm, call, parameter):
    with pytest.raises(TypeError, match="must be str, not (bytes|bytearray)") as raised:
        call(gm)
    if parameter:
        assert f"parameter '{parameter}'" in str(raised.value)


def test_lone_surrogates_become_replacement_characters(gm, desk, tmp_path, lines):
    assert gm._resolve_saved_zip_path(str(tmp_path), "\udcff\ud800x") == tmp_path / "\ufffd\ufffdx.zip"
    assert gm._user_dir("\udcffa") .endswith("\ufffda")
    gm._debug_dump_select_page_controls(0, "\ud800步骤", [])
    assert any("\ufffd步骤" in line for line in lines())


@pytest.mark.parametrize("value", ["ab" + "🌀" * 120, "é" * 100, "\ud800" * 90], ids=["emoji", "accents", "surrogates"])
def test_a_refusal_cuts_the_value_at_a_character(gm, value):
    with pytest.raises(TypeError, match=r"_window_valid\(\) parameter 'hwnd' must be") as raised:
        gm._window_valid(value)
    assert str(raised.value).endswith("...")


# -- integers beyond 64 bits ---------------------------------------------------

@pytest.mark.parametrize("call, parameter", [
    (lambda gm: gm._window_valid(2 ** 64), "hwnd"),
    (lambda gm: gm._list_children(-(10 ** 20)), "hwnd"),
    (lambda gm: gm._get_controls_safe(10 ** 30), "hwnd"),
    (lambda gm: gm._scroll_select_page_to_top(0, 10 ** 20), "max_rounds"),
], ids=["window-valid", "list-children", "controls-safe", "max-rounds"])
def test_integers_beyond_64_bits_are_refused_as_values(gm, desk, call, parameter):
    with pytest.raises(ValueError, match=f"parameter '{parameter}'"):
        call(gm)


# -- rectangles with fractional sides are read as int() reads them --------------

class FractionalRect:
    """A control whose BoundingRectangle has each side 0.9 past its own."""

    def __init__(self, control):
        self._control = control

    def __getattr__(self, name):
        return getattr(self._control, name)

    @property
    def BoundingRectangle(self):
        r = self._control.BoundingRectangle
        return SimpleNamespace(left=r.left + 0.9, top=r.top + 0.9, right=r.right + 0.9, bottom=r.bottom + 0.9)


@pytest.mark.parametrize("call, expected", [
    (lambda gm, c: gm._control_rect_key(c), (110, 150, 210, 250)),
    (lambda gm, c: gm._photo_image_center_click_pos(c), (160, 200)),
    (lambda gm, c: gm._is_media_thumbnail_image(c, WIN, [], BOUNDS, quiet=True), (True, "命中图片缩略图")),
    (lambda gm, c: gm._stable_image_feature(c), (100, 100, 4)),
], ids=["rect-key", "click-point", "media-test", "feature"])
def test_fractional_sides_are_truncated(gm, desk, call, expected):
    _, (ctrl,) = controls_of(desk, sim.Element("ImageControl", "", rect=(110, 150, 210, 250)))
    assert call(gm, FractionalRect(ctrl)) == expected == call(gm, ctrl)
