"""Signatures of the analyser's module-level functions.

The stub files under src/bindings/chatlens/signatures/ are the one table of
every function's parameters, keyword-only marks, defaults, declared types and
help texts.  The first half of this file checks that table on its own (it
parses the stubs, so it runs before the extension is built); the second half
checks that `kestrix.chatlens`, once built, binds exactly those functions.
"""
import ast
import functools
import inspect
import io
import re
import tokenize
from pathlib import Path

import pytest

STUB_DIR = Path(__file__).resolve().parents[2] / "src" / "bindings" / "chatlens" / "signatures"
MODULE_NAME = "kestrix.chatlens"

# Functions per stub file, in binding order of the files.
EXPECTED_COUNTS = {
    "01_ocr_intake": 47,
    "02_sender_names": 53,
    "03_quote_merge": 42,
    "04_sender_attribution": 44,
    "05_item_repairs": 39,
    "06_media_cleanup": 26,
    "07_recovery": 22,
    "08_geometry": 28,
    "09_bubbles": 33,
    "10_tree_output": 16,
    "11_flat_tree": 52,
}
TOTAL_FUNCTIONS = 402

PUBLIC_FUNCTIONS = frozenset({
    "parse_rapidocr_result", "guess_mode", "analyze_session_list", "detect_message_blobs",
    "analyze_message_list", "format_pseudo_tree", "build_ocr_flat_tree", "build_pseudo_tree",
    "build_pseudo_tree_from_ocr_engine",
})

# Module constants copied into a default when the function is bound, with the
# value each holds at that moment.
BIND_TIME_CONSTANTS = {
    "_SHORT_BUBBLE_MAX_CROP_OCR": 10,
    "_FLAT_OCR_LEFT_COL_TOL": 5.0,
    "_FLAT_OCR_CENTER_MAX_RATIO": 0.06,
    "_FLAT_OCR_CENTER_MAX_PX": 36.0,
}
BIND_TIME_DEFAULTS = [
    ("_fill_short_text_bubbles", "max_crop_ocr", "_SHORT_BUBBLE_MAX_CROP_OCR"),
    ("_flat_ocr_is_absolute_center", "max_ratio", "_FLAT_OCR_CENTER_MAX_RATIO"),
    ("_flat_ocr_is_absolute_center", "max_px", "_FLAT_OCR_CENTER_MAX_PX"),
    ("_flat_ocr_estimate_left_col_x", "tol", "_FLAT_OCR_LEFT_COL_TOL"),
    ("_flat_ocr_is_left_nickname", "tol", "_FLAT_OCR_LEFT_COL_TOL"),
]

# The only positional defaults of the module (repr keeps int apart from float).
POSITIONAL_DEFAULTS = {
    "_is_quote_inline_author": "('',)",
    "_estimate_merge_gap": "(28.0,)",
    "guess_mode": "(None,)",
    "_flat_ocr_is_tiny_body_box": "(None,)",
    "_flat_ocr_format_video_name": "('',)",
}

# First paragraph of the help text of the functions that have a known one.
HELP_TEXTS = {
    "parse_rapidocr_result": "解析 RapidOCR 返回值为 OcrBox 列表。",
    "detect_message_blobs": "检测消息气泡/图片块。",
    "guess_mode": "auto：偏会话列表还是消息列表。",
    "analyze_session_list": "会话列表 → 伪 ListItem（ChatSessionCell / ChatStickyFoldCell）。",
    "analyze_message_list": "消息列表 → 伪 ListItem。",
}
PUBLIC_WITHOUT_HELP = ("format_pseudo_tree", "build_ocr_flat_tree", "build_pseudo_tree",
                       "build_pseudo_tree_from_ocr_engine")

# Image parameters never carry a declared type.
IMAGE_PARAMETERS = frozenset({"image_bgr", "bgr", "image_obj"})

# Every declared type text the analyser uses (parameters, results, record fields).
DECLARED_TYPES = frozenset({
    "Any", "Any | None", "None", "OcrBox", "OcrBox | None", "PseudoItem", "QuoteBarInfo",
    "QuoteBarInfo | None", "Sequence[OcrBox]", "Sequence[OcrBox] | None", "Sequence[PseudoItem]",
    "Sequence[PseudoItem] | None", "Sequence[int | float]", "Sequence[str]",
    "Sequence[tuple[OcrBox, str, str]]", "Sequence[tuple[OcrBox, str, str]] | Sequence[OcrBox]",
    "Sequence[tuple[OcrBox, str]]", "Sequence[tuple[float, float]]",
    "Sequence[tuple[int, int, int, int]]", "Sequence[tuple[int, int, int, int]] | None",
    "Sequence[tuple[str, int, int]]", "bool", "dict[str, Any]", "dict[str, Any] | None",
    "dict[str, float]", "dict[str, float] | None", "float", "float | None", "int", "int | None",
    "list[OcrBox]", "list[PseudoItem]", "list[int]", "list[int] | None", "list[list[OcrBox]]",
    "list[str]", "list[tuple[OcrBox, str, str]]", "list[tuple[float, float]]",
    "list[tuple[int, int, int, int]]", "list[tuple[str, int, int]]", "list[tuple[str, str]]",
    "set[int]", "str", "tuple[OcrBox, str, str]", "tuple[float, float, float, float]",
    "tuple[float, float, float, float] | None", "tuple[float, float, float]",
    "tuple[int, dict[str, float]]", "tuple[int, int, int, int]", "tuple[int, int, int, int] | None",
    "tuple[int, int]", "tuple[int, int] | None", "tuple[list[OcrBox], dict[str, Any]]",
    "tuple[list[OcrBox], int]", "tuple[list[OcrBox], list[OcrBox]]",
    "tuple[list[tuple[OcrBox, str, str]], list[tuple[OcrBox, str]]]",
    "tuple[str, dict[str, Any], Any]", "tuple[str, dict[str, Any]]", "tuple[str, float]",
    "tuple[str, int | None]", "tuple[str, str, str]", "tuple[str, str, str] | None",
    "tuple[str, str, tuple[int, int, int, int]]", "tuple[str, str]", "tuple[str, str] | None",
})

RECT = "tuple[int, int, int, int]"
SEQ_RECTS_OR_NONE = f"Sequence[{RECT}] | None"

# One hand-written row per stub file plus the special shapes: the signature
# text as `inspect` shows it.
SAMPLE_SIGNATURES = [
    ("_filter_chat_ui_ocr_boxes",
     "(boxes: 'Sequence[OcrBox]', *, img_h: 'int', img_w: 'int') -> 'list[OcrBox]'"),
    ("_promote_interior_ocr_regions_to_images",
     "(items: 'list[PseudoItem]', *, origin: 'tuple[int, int]', img_w: 'int', image_bgr=None)"
     " -> 'list[PseudoItem]'"),
    ("_next_sender_top_inside_item",
     "(it: 'PseudoItem', boundaries: 'Sequence[tuple[str, int, int]]', *, origin: 'tuple[int, int]',"
     " boxes: 'Sequence[OcrBox] | None' = None, img_w: 'int' = 0) -> 'int'"),
    ("_is_nonwhite_text_pixel", "(b: 'float', g: 'float', r: 'float') -> 'bool'"),
    ("_format_quote_reply_with_bar",
     "(it: 'PseudoItem', name: 'str', *, bgr, origin: 'tuple[int, int]',"
     " boxes: 'Sequence[OcrBox] | None', bar: 'QuoteBarInfo') -> 'str'"),
    ("_match_nearest_file_card",
     f"(cy_local: 'float', cards: 'Sequence[{RECT}]', *, side: 'str' = '', img_w: 'int' = 0,"
     f" max_dy: 'float' = 55) -> '{RECT} | None'"),
    ("_refine_left_media_rects",
     "(items: 'list[PseudoItem]', *, image_bgr, origin: 'tuple[int, int]', img_w: 'int',"
     f" image_like: '{SEQ_RECTS_OR_NONE}' = None) -> 'list[PseudoItem]'"),
    ("_postprocess_message_items",
     "(items: 'list[PseudoItem]', *, img_w: 'int', boxes: 'Sequence[OcrBox] | None' = None,"
     " origin: 'tuple[int, int]' = (0, 0), image_bgr=None) -> 'list[PseudoItem]'"),
    ("_recover_bottom_tail_messages",
     "(items: 'list[PseudoItem]', *, image_bgr, boxes: 'Sequence[OcrBox] | None',"
     " origin: 'tuple[int, int]', img_w: 'int', ocr_engine: 'Any | None' = None) -> 'list[PseudoItem]'"),
    ("_ocr_cluster_covered_by_items",
     "(sub: 'Sequence[OcrBox]', joined: 'str', items: 'Sequence[PseudoItem]',"
     " origin: 'tuple[int, int]', *, y_slack: 'float' = 28) -> 'bool'"),
    ("_split_local_rect_at_valleys",
     "(lx1: 'float', ly1: 'float', lx2: 'float', ly2: 'float', valley_ys: 'Sequence[int | float]',"
     f" *, min_seg_h: 'float' = 100) -> 'list[{RECT}]'"),
    ("_estimate_merge_gap", "(boxes: 'Sequence[OcrBox]', fallback: 'float' = 28.0) -> 'float'"),
    ("_get_crop_ocr_engine", "() -> 'Any | None'"),
    ("_fill_short_text_bubbles",
     "(items: 'list[PseudoItem]', *, image_bgr, boxes: 'Sequence[OcrBox]', origin: 'tuple[int, int]',"
     f" img_w: 'int', covered_rects: 'list[{RECT}]', used_box_ids: 'set[int]', mark_used,"
     f" ocr_engine: 'Any | None' = None, max_crop_ocr: 'int' = 10, file_cards: '{SEQ_RECTS_OR_NONE}'"
     " = None) -> 'None'"),
    ("guess_mode",
     "(boxes: 'Sequence[OcrBox]', image_w: 'int', image_h: 'int', image_bgr=None) -> 'str'"),
    ("format_pseudo_tree",
     f"(items: 'Sequence[PseudoItem]', *, mode: 'str', list_rect: '{RECT}', indent: 'str' = '{' ' * 30}',"
     " bubble_meta: 'dict[str, Any] | None' = None) -> 'str'"),
    ("build_pseudo_tree_from_ocr_engine",
     "(image_obj, ocr_engine, *, mode: 'str' = 'auto', origin: 'tuple[int, int]' = (0, 0))"
     " -> 'tuple[str, dict[str, Any], Any]'"),
    ("_flat_ocr_is_absolute_center",
     "(b: 'OcrBox', img_w: 'float', *, max_ratio: 'float' = 0.06, max_px: 'float' = 36.0,"
     " x_origin: 'float' = 0.0) -> 'bool'"),
    ("build_ocr_flat_tree",
     "(ocr_result: 'Any', *, origin: 'tuple[int, int]' = (0, 0), image_size: 'tuple[int, int] | None'"
     " = None, image_obj=None, ocr_engine: 'Any | None' = None, refine_short: 'bool' = False,"
     " is_sender_line: 'Any | None' = None, sender_mode: 'str' = 'left_col')"
     " -> 'tuple[str, dict[str, Any]]'"),
]

TOO_MANY_POSITIONAL = r"takes (from \d+ to )?\d+ positional arguments? but \d+ .*(were|was) given"


def _missing_keyword(name):
    return rf"missing \d+ required keyword-only arguments?: '{name}'"


def _missing_positional(name):
    return rf"missing \d+ required positional arguments?: '{name}'"


_ORIGIN = (0, 0)
_FILL_REQUIRED = {"image_bgr": None, "boxes": [], "origin": _ORIGIN, "img_w": 400,
                  "covered_rects": [], "used_box_ids": set()}

# Calls that the calling rules refuse before the body runs.
REFUSED_CALLS = [
    # Keyword-only options passed by position.
    ("_filter_chat_ui_ocr_boxes", (None, 800, 400), {}, TOO_MANY_POSITIONAL),
    ("_layout_side_from_local", (0.0, 10.0, 400, "time"), {}, TOO_MANY_POSITIONAL),
    ("_layout_side_from_rect", ((0, 0, 1, 1), _ORIGIN, 400, "time"), {}, TOO_MANY_POSITIONAL),
    ("_rect_overlaps_image_like", ((0, 0, 1, 1), [], 0.5), {}, TOO_MANY_POSITIONAL),
    ("_rows_share_sender_line", ((0, 0, 1, 1), (0, 0, 1, 1), 4), {}, TOO_MANY_POSITIONAL),
    ("_trim_item_rect_below_sender_abs", (None, 10), {}, TOO_MANY_POSITIONAL),
    ("_is_body_at_mention", ("@x", None), {}, TOO_MANY_POSITIONAL),
    ("_normalize_quote_reply_items", ([], None), {}, TOO_MANY_POSITIONAL),
    ("_cluster_ocr_lines_by_y", ([], 8.0), {}, TOO_MANY_POSITIONAL),
    ("_detect_file_card_rects", (None, 400), {}, TOO_MANY_POSITIONAL),
    ("_point_in_local_rect", (1.0, 1.0, (0, 0, 2, 2), 2), {}, TOO_MANY_POSITIONAL),
    ("_postprocess_message_items", ([], 400), {}, TOO_MANY_POSITIONAL),
    ("_items_vertically_close", (None, None, 28.0), {}, TOO_MANY_POSITIONAL),
    ("_recover_bottom_tail_messages", ([], None), {}, TOO_MANY_POSITIONAL),
    ("_gap_has_message_near", ([], _ORIGIN, 0.0, 10.0), {}, TOO_MANY_POSITIONAL),
    ("_normalize_layout_sides", ([], _ORIGIN), {}, TOO_MANY_POSITIONAL),
    ("_same_bubble_column", (None, None, 400), {}, TOO_MANY_POSITIONAL),
    ("_estimate_merge_gap", ([], 28.0, 1), {}, TOO_MANY_POSITIONAL),
    ("_boxes_in_rect", ([], (0, 0, 1, 1), 6), {}, TOO_MANY_POSITIONAL),
    ("_merge_rects", ([], 12), {}, TOO_MANY_POSITIONAL),
    ("_ocr_crop_text", (None, (0, 0, 1, 1), 2.0), {}, TOO_MANY_POSITIONAL),
    ("_get_crop_ocr_engine", (None,), {}, TOO_MANY_POSITIONAL),
    ("_get_crop_ocr_engine", (), {"engine": None}, r"unexpected keyword argument 'engine'"),
    ("guess_mode", ([], 400, 800, None, None), {}, TOO_MANY_POSITIONAL),
    ("analyze_session_list", ([], None), {}, TOO_MANY_POSITIONAL),
    ("format_pseudo_tree", ([], "message"), {}, TOO_MANY_POSITIONAL),
    ("build_pseudo_tree", (None, [], "auto"), {}, TOO_MANY_POSITIONAL),
    ("_flat_ocr_is_tiny_body_box", (None, None, None), {}, TOO_MANY_POSITIONAL),
    ("_flat_ocr_format_video_name", ("0:05", "x"), {}, TOO_MANY_POSITIONAL),
    ("_flat_ocr_fill_center_system_gaps", ([], None, 400.0), {"ocr_engine": None}, TOO_MANY_POSITIONAL),
    ("build_ocr_flat_tree", ([], _ORIGIN), {}, TOO_MANY_POSITIONAL),
    # Required keyword-only parameters left out: the first missing one is named.
    ("_filter_chat_ui_ocr_boxes", ([],), {}, _missing_keyword("img_h")),
    ("_filter_chat_ui_ocr_boxes", ([],), {"img_h": 800}, _missing_keyword("img_w")),
    ("_allowed_blob_height", ((0, 0, 1, 1),), {"max_blob_h": 1, "image_like": []},
     _missing_keyword("max_image_h")),
    ("_promote_interior_ocr_regions_to_images", ([],), {"img_w": 400}, _missing_keyword("origin")),
    ("_find_sender_ocr_above_cluster", ([], []), {}, _missing_keyword("y1")),
    ("_is_left_sender_row_cluster", ("x", [], []), {"x1": 0.0}, _missing_keyword("y1")),
    ("_apply_left_sender_segmentation", ([],), {"origin": _ORIGIN, "img_w": 400},
     _missing_keyword("boxes")),
    ("_format_quote_reply_with_bar", (None, "x"), {"bgr": None, "origin": _ORIGIN, "boxes": None},
     _missing_keyword("bar")),
    ("_merge_adjacent_bubble_message_items", ([],), {}, _missing_keyword("img_w")),
    ("_refine_item_rects_from_ocr", ([],), {}, _missing_keyword("boxes")),
    ("_bbox_from_ocr_hits", ([],), {}, _missing_keyword("origin")),
    ("_ensure_file_items_from_cards", ([],), {"origin": _ORIGIN, "img_w": 400, "file_cards": []},
     _missing_keyword("boxes")),
    ("_refine_text_items_with_crop_ocr", ([],), {"origin": _ORIGIN}, _missing_keyword("image_bgr")),
    ("_finalize_message_list_items", ([],), {"boxes": None}, _missing_keyword("origin")),
    ("_trim_tall_media_bottom_gaps", ([],), {"origin": _ORIGIN}, _missing_keyword("image_bgr")),
    ("_ocr_wechat_sender_above_rect", (None, (0, 0, 1, 1)), {"img_w": 400},
     _missing_keyword("ocr_engine")),
    ("_recover_bottom_tail_messages", ([],), {}, _missing_keyword("image_bgr")),
    ("_split_stacked_media_item_rects", (None,),
     {"image_bgr": None, "boxes": None, "origin": _ORIGIN, "img_w": 400}, _missing_keyword("image_like")),
    ("_file_message_item", ("x",), {"aid": ""}, _missing_keyword("side")),
    ("_fill_short_text_bubbles", ([],), {}, _missing_keyword("image_bgr")),
    ("_fill_short_text_bubbles", ([],), _FILL_REQUIRED, _missing_keyword("mark_used")),
    ("_merge_rects_same_side", ([],), {}, _missing_keyword("img_w")),
    ("_match_badge_to_row", ([], 0, 10), {}, _missing_keyword("used")),
    ("_classify_message_block", ((0, 0, 1, 1), []), {}, _missing_keyword("bgr")),
    ("format_pseudo_tree", ([],), {}, _missing_keyword("mode")),
    ("format_pseudo_tree", ([],), {"mode": "message"}, _missing_keyword("list_rect")),
    ("_flat_ocr_boxes_to_local", ([],), {"origin": _ORIGIN}, _missing_keyword("image_size")),
    ("_flat_ocr_union_boxes", ([],), {"score": 1.0}, _missing_keyword("text")),
    ("_flat_ocr_try_recover_empty_slot", (None,),
     {"sender_box": None, "slot_y1": 0, "slot_y2": 10, "img_w": 400.0, "boxes": []},
     _missing_keyword("ocr_engine")),
    ("_flat_ocr_fill_center_system_gaps", ([], None), {"img_w": 400.0}, _missing_keyword("ocr_engine")),
    # Positional parameters declared "| None" without a default are still required.
    ("_infer_left_bubble_right_x", ([],), {"origin": _ORIGIN, "img_w": 400}, _missing_positional("boxes")),
    ("_reclassify_images_with_embedded_duration", ([],), {"origin": _ORIGIN, "img_w": 400},
     _missing_positional("boxes")),
    ("_flat_ocr_is_left_bubble_text", (None,), {}, _missing_positional("sender_box")),
    ("_estimate_merge_gap", (), {}, _missing_positional("boxes")),
]


# ---------------------------------------------------------------- stub table


@functools.lru_cache(maxsize=None)
def _stub_sources():
    return {path.stem: path.read_text(encoding="utf-8") for path in sorted(STUB_DIR.glob("*.py"))}


@functools.lru_cache(maxsize=None)
def _stub_trees():
    return {stem: ast.parse(src) for stem, src in _stub_sources().items()}


def _stub_defs():
    """(file stem, function definition) for every stub, in file and source order."""
    return [(stem, node) for stem, tree in _stub_trees().items()
            for node in tree.body if isinstance(node, ast.FunctionDef)]


@functools.lru_cache(maxsize=None)
def _stub_functions():
    """The stubs run as Python, with the bind-time constants at their set-up values."""
    namespace = {"__name__": MODULE_NAME, **BIND_TIME_CONSTANTS}
    for stem, src in _stub_sources().items():
        exec(compile(src, str(STUB_DIR / f"{stem}.py"), "exec"), namespace)
    return {name: namespace[name] for _, node in _stub_defs() for name in [node.name]}


def _stub_names():
    return [node.name for _, node in _stub_defs()]


def _all_args(node):
    a = node.args
    return a.posonlyargs + a.args + a.kwonlyargs


def test_stub_files_are_the_numbered_concern_files():
    assert list(_stub_sources()) == list(EXPECTED_COUNTS)


@pytest.mark.parametrize("stem", list(EXPECTED_COUNTS))
def test_each_stub_file_defines_its_stated_number_of_functions(stem):
    tree = _stub_trees()[stem]
    assert sum(isinstance(n, ast.FunctionDef) for n in tree.body) == EXPECTED_COUNTS[stem]


def test_function_names_are_unique_across_files_and_total_402():
    names = _stub_names()
    assert len(names) == TOTAL_FUNCTIONS
    duplicates = sorted({n for n in names if names.count(n) > 1})
    assert duplicates == []


@pytest.mark.parametrize("stem", list(EXPECTED_COUNTS))
def test_stub_file_holds_only_stubs_and_one_header_comment(stem):
    src = _stub_sources()[stem]
    comments = [tok for tok in tokenize.generate_tokens(io.StringIO(src).readline)
                if tok.type == tokenize.COMMENT]
    assert [tok.start[0] for tok in comments] == [1]
    for node in _stub_trees()[stem].body:
        if isinstance(node, ast.Assign):
            continue  # checked by the cache test below
        assert isinstance(node, ast.FunctionDef), ast.dump(node)
        assert node.decorator_list == []
        assert len(node.body) == 1
        body = node.body[0]
        assert isinstance(body, ast.Expr) and isinstance(body.value, ast.Constant)
        assert body.value.value is Ellipsis or node.name in HELP_TEXTS, node.name


def test_crop_engine_cache_is_bound_right_after_detect_message_blobs():
    assignments = [(stem, i, node) for stem, tree in _stub_trees().items()
                   for i, node in enumerate(tree.body) if not isinstance(node, ast.FunctionDef)]
    assert len(assignments) == 1
    stem, index, node = assignments[0]
    assert stem == "09_bubbles"
    assert ast.unparse(node) == "_crop_ocr_engine = None"
    assert _stub_trees()[stem].body[index - 1].name == "detect_message_blobs"


def test_help_texts_are_exactly_the_known_ones():
    docs = {node.name: ast.get_docstring(node) for _, node in _stub_defs() if ast.get_docstring(node)}
    assert docs == HELP_TEXTS


def test_public_functions_are_the_nine_entry_points():
    assert {n for n in _stub_names() if not n.startswith("_")} == PUBLIC_FUNCTIONS


def test_declared_types_use_the_type_vocabulary():
    undeclared_results, stray = [], []
    for _, node in _stub_defs():
        if node.returns is None:
            undeclared_results.append(node.name)
        annotations = [a.annotation for a in _all_args(node) if a.annotation is not None]
        for ann in annotations + ([node.returns] if node.returns is not None else []):
            if not (isinstance(ann, ast.Constant) and ann.value in DECLARED_TYPES):
                stray.append((node.name, ast.unparse(ann)))
    assert undeclared_results == []
    assert stray == []


def test_image_parameters_carry_no_declared_type():
    typed = [(node.name, a.arg) for _, node in _stub_defs() for a in _all_args(node)
             if a.arg in IMAGE_PARAMETERS and a.annotation is not None]
    assert typed == []


def test_no_function_collects_extra_or_positional_only_arguments():
    odd = [node.name for _, node in _stub_defs()
           if node.args.vararg or node.args.kwarg or node.args.posonlyargs]
    assert odd == []


def test_defaults_are_literals_or_bind_time_constants():
    constant_defaults = []
    for _, node in _stub_defs():
        kw_params = [a.arg for a in node.args.kwonlyargs]
        for param, default in zip(kw_params, node.args.kw_defaults):
            if isinstance(default, ast.Name):
                constant_defaults.append((node.name, param, default.id))
            elif default is not None:
                ast.literal_eval(default)
        for default in node.args.defaults:
            ast.literal_eval(default)
    assert constant_defaults == BIND_TIME_DEFAULTS


def test_only_five_functions_have_positional_defaults():
    functions = _stub_functions()
    found = {name: repr(f.__defaults__) for name, f in functions.items() if f.__defaults__}
    assert found == POSITIONAL_DEFAULTS


def test_keyword_only_totals():
    """170 functions take keyword-only options; 108 of them (the bind-time four
    aside) carry literal keyword defaults, 192 values in all (the notice
    normalisation and the three wrapped-line column tests take the capture
    origin, default (0, 0))."""
    defs = [node for _, node in _stub_defs()]
    with_kwonly = [n for n in defs if n.args.kwonlyargs]
    bind_time = {func for func, _, _ in BIND_TIME_DEFAULTS}
    literal = [n for n in defs if n.name not in bind_time and any(d is not None for d in n.args.kw_defaults)]
    values = sum(d is not None for n in literal for d in n.args.kw_defaults)
    assert (len(with_kwonly), len(literal), values) == (170, 108, 192)


@pytest.mark.parametrize("name, expected", SAMPLE_SIGNATURES, ids=[r[0] for r in SAMPLE_SIGNATURES])
def test_stub_signature_sample(name, expected):
    assert str(inspect.signature(_stub_functions()[name])) == expected


# ------------------------------------------------------------ built module


@pytest.fixture(scope="module")
def chatlens():
    return pytest.importorskip(MODULE_NAME)


def _shape(func):
    """What a caller can see of a function's calling shape; repr keeps 28 apart from 28.0."""
    return {
        "signature": str(inspect.signature(func)),
        "annotations": list(func.__annotations__.items()),
        "defaults": repr(func.__defaults__),
        "kwdefaults": repr(func.__kwdefaults__),
    }


@pytest.mark.parametrize("name", _stub_names())
def test_module_binds_function_as_its_stub_declares(chatlens, name):
    func = getattr(chatlens, name)
    stub = _stub_functions()[name]
    assert _shape(func) == _shape(stub)
    assert func.__name__ == name
    assert func.__qualname__ == name
    assert func.__module__ == MODULE_NAME


def test_module_binds_no_other_functions(chatlens):
    own = {name for name, value in vars(chatlens).items()
           if callable(value) and not isinstance(value, type)
           and getattr(value, "__module__", None) == MODULE_NAME}
    assert own == set(_stub_names())


@pytest.mark.parametrize("name, expected", SAMPLE_SIGNATURES, ids=[r[0] for r in SAMPLE_SIGNATURES])
def test_module_signature_sample(chatlens, name, expected):
    assert str(inspect.signature(getattr(chatlens, name))) == expected


@pytest.mark.parametrize("name, first_paragraph", sorted(HELP_TEXTS.items()))
def test_public_help_text(chatlens, name, first_paragraph):
    assert getattr(chatlens, name).__doc__.strip().split("\n\n")[0].strip() == first_paragraph


@pytest.mark.parametrize("name", PUBLIC_WITHOUT_HELP)
def test_public_function_without_help_text(chatlens, name):
    assert getattr(chatlens, name).__doc__ is None


@pytest.mark.parametrize("name, expected", sorted(POSITIONAL_DEFAULTS.items()))
def test_positional_defaults(chatlens, name, expected):
    assert repr(getattr(chatlens, name).__defaults__) == expected


@pytest.mark.parametrize(
    "name, args, kwargs, message", REFUSED_CALLS,
    ids=[f"{r[0]}-{len(r[1])}pos-{i}" for i, r in enumerate(REFUSED_CALLS)])
def test_calling_rules_refuse(chatlens, name, args, kwargs, message):
    with pytest.raises(TypeError, match=message):
        getattr(chatlens, name)(*args, **kwargs)


@pytest.mark.parametrize("func_name, param, constant", BIND_TIME_DEFAULTS,
                         ids=[f"{f}.{p}" for f, p, _ in BIND_TIME_DEFAULTS])
def test_bind_time_default_survives_rebinding_its_constant(chatlens, monkeypatch, func_name, param, constant):
    value = BIND_TIME_CONSTANTS[constant]
    assert repr(getattr(chatlens, constant)) == repr(value)
    monkeypatch.setattr(chatlens, constant, 3)
    func = getattr(chatlens, func_name)
    assert repr(func.__kwdefaults__[param]) == repr(value)
    assert repr(inspect.signature(func).parameters[param].default) == repr(value)


def test_build_ocr_flat_tree_takes_one_positional_argument(chatlens):
    bound = inspect.signature(chatlens.build_ocr_flat_tree).bind([])
    bound.apply_defaults()
    assert repr(dict(bound.arguments)) == repr({
        "ocr_result": [], "origin": (0, 0), "image_size": None, "image_obj": None, "ocr_engine": None,
        "refine_short": False, "is_sender_line": None, "sender_mode": "left_col",
    })


@pytest.mark.parametrize("prop", ["cx", "cy", "w", "h"])
def test_ocr_box_properties_carry_qualified_names(chatlens, prop):
    getter = getattr(chatlens.OcrBox, prop).fget
    assert getter.__qualname__ == f"OcrBox.{prop}"
    assert getter.__module__ == MODULE_NAME
    assert getter.__annotations__ == {"return": "float"}
