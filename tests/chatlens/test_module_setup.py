"""The analyser module's set-up: namespace, guarded imports, records, engine cache."""
import dataclasses
import subprocess
import sys
import textwrap

import pytest

import kestrix.chatlens as cl


def run_python(code: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)],
                          capture_output=True, text=True, timeout=120)


def test_help_text_is_the_modules_own():
    assert cl.__doc__.splitlines()[0] == "截图 → 伪控件树（Vodizu 近似 UIA dump）。"
    assert cl.__doc__.endswith("    print(dump)\n")
    assert "    dump = build_pseudo_tree(pil_image, ocr_result, mode='session', origin=(68, 81))" in cl.__doc__


def test_namespace_holds_the_libraries_and_records():
    import re, time, typing
    assert cl.re is re and cl.time is time
    assert cl.dataclass is dataclasses.dataclass and cl.replace is dataclasses.replace
    assert cl.field is dataclasses.field
    assert cl.Any is typing.Any and cl.Sequence is typing.Sequence
    assert cl.np is not None and cl.cv2 is not None
    assert cl.__test__ == {}
    assert cl._crop_ocr_engine is None or cl._crop_ocr_engine is False or callable(cl._crop_ocr_engine)
    assert not hasattr(cl, "_kx_impl") and not hasattr(cl, "_kx_make")


@pytest.mark.parametrize("blocked", ["numpy", "cv2"])
def test_missing_image_library_leaves_name_none_silently(blocked):
    name = {"numpy": "np", "cv2": "cv2"}[blocked]
    r = run_python(f"""
        import sys
        sys.modules[{blocked!r}] = None   # import raises ImportError
        if {blocked!r} == "numpy":
            sys.modules["cv2"] = None     # OpenCV's own loader needs NumPy
        import kestrix.chatlens as cl
        print(repr(cl.{name}), callable(cl._get_crop_ocr_engine))
    """)
    assert r.returncode == 0, r.stderr
    assert r.stdout == "None True\n"
    assert r.stderr == ""


def test_interrupt_while_importing_a_library_aborts_the_import():
    r = run_python("""
        import sys
        class Interrupting:
            def find_spec(self, name, path=None, target=None):
                if name == "cv2":
                    raise KeyboardInterrupt
        sys.modules.pop("cv2", None)
        sys.meta_path.insert(0, Interrupting())
        try:
            import kestrix.chatlens
        except KeyboardInterrupt:
            print("interrupted")
    """)
    assert r.stdout == "interrupted\n", r.stderr


def test_second_import_gives_the_same_module_and_state():
    import importlib
    assert importlib.import_module("kestrix.chatlens") is cl


def test_set_up_for_a_second_module_object_is_refused():
    r = run_python("""
        import sys
        import kestrix.chatlens
        del sys.modules["kestrix.chatlens"]
        try:
            import kestrix.chatlens
        except RuntimeError as e:
            print(e)
    """)
    assert r.stdout == ("Module 'chatlens' has already been imported. "
                        "Re-initialisation is not supported.\n"), r.stderr


class TestRecords:
    def test_ocr_box_properties(self):
        b = cl.OcrBox("x", 0.5, 10.0, 8.0, 4.0, 2.0)
        assert (b.w, b.h, b.cx, b.cy) == (0.0, 0.0, 7.0, 5.0)
        b2 = cl.OcrBox(text="y", score=1.0, x1=0, y1=0, x2=3.0, y2=5.0)
        assert (b2.w, b2.h) == (3.0, 5.0)
        assert type(cl.OcrBox).__name__ == "type" and cl.OcrBox.cx.fget.__qualname__ == "OcrBox.cx"

    def test_ocr_box_is_mutable_and_unhashable(self):
        b = cl.OcrBox("x", 0.5, 0, 0, 1, 1)
        b.text = "y"
        with pytest.raises(TypeError):
            hash(b)

    def test_quote_bar_is_frozen_and_hashable(self):
        q = cl.QuoteBarInfo(3, 40, 0.75)
        with pytest.raises(dataclasses.FrozenInstanceError):
            q.score = 1.0
        assert hash(q) == hash(cl.QuoteBarInfo(3, 40, 0.75))
        assert cl.QuoteBarInfo.__doc__ == "引用块左侧竖线（微信/企业微信通用）。"

    def test_pseudo_item_defaults_and_fresh_extras(self):
        a, b = cl.PseudoItem("n", "c"), cl.PseudoItem("n", "c")
        assert a == b and a.extras is not b.extras
        assert (a.aid, a.side, a.rect, a.selected, a.kind) == ("", "", (0, 0, 0, 0), False, "")
        assert repr(a) == ("PseudoItem(name='n', class_name='c', aid='', side='', rect=(0, 0, 0, 0), "
                           "selected=False, kind='', extras={})")
        with pytest.raises(TypeError):
            {a}

    def test_replace_shares_extras_and_rect(self):
        a = cl.PseudoItem("n", "c", rect=(1, 2, 3, 4), extras={"sender": "张三"})
        b = cl.replace(a, name="m")
        assert b.extras is a.extras and b.rect is a.rect and b.name == "m"

    def test_records_compare_by_type_and_fields(self):
        assert cl.OcrBox("a", 1.0, 0, 0, 1, 1) == cl.OcrBox("a", 1.0, 0, 0, 1, 1)
        assert cl.OcrBox("a", 1.0, 0, 0, 1, 1) != cl.PseudoItem("a", "c")


class TestCropEngineCache:
    def test_failed_creation_is_remembered(self):
        r = run_python("""
            import sys, types
            calls = []
            fake = types.ModuleType("rapidocr_onnxruntime")
            def RapidOCR():
                calls.append(1)
                raise RuntimeError("no model")
            fake.RapidOCR = RapidOCR
            sys.modules["rapidocr_onnxruntime"] = fake
            import kestrix.chatlens as cl
            assert cl._crop_ocr_engine is None
            print(cl._get_crop_ocr_engine(), cl._crop_ocr_engine, cl._get_crop_ocr_engine(), len(calls))
        """)
        assert r.stdout == "None False None 1\n", r.stderr

    def test_engine_created_once_and_shared(self):
        r = run_python("""
            import sys, types
            fake = types.ModuleType("rapidocr_onnxruntime")
            class RapidOCR:
                made = 0
                def __init__(self):
                    RapidOCR.made += 1
            fake.RapidOCR = RapidOCR
            sys.modules["rapidocr_onnxruntime"] = fake
            import kestrix.chatlens as cl
            a = cl._get_crop_ocr_engine(); b = cl._get_crop_ocr_engine()
            print(a is b, a is cl._crop_ocr_engine, RapidOCR.made)
        """)
        assert r.stdout == "True True 1\n", r.stderr

    def test_engine_is_configured_for_crops(self):
        # The page settings scale a small crop up to page size; the crop engine
        # limits its detector by the longer side, runs on a few threads, reads
        # one line per recogniser run and leaves out the angle classifier.
        r = run_python("""
            import sys, types
            fake = types.ModuleType("rapidocr_onnxruntime")
            class RapidOCR:
                def __init__(self, **options):
                    self.options = options
            fake.RapidOCR = RapidOCR
            sys.modules["rapidocr_onnxruntime"] = fake
            import kestrix.chatlens as cl
            o = cl._get_crop_ocr_engine().options
            print(o["det_limit_type"], o["det_limit_side_len"], 1 <= o["intra_op_num_threads"] <= 4,
                  o["inter_op_num_threads"], o["rec_batch_num"], o["use_cls"])
        """)
        assert r.stdout == "max 960 True 1 1 False\n", r.stderr

    def test_real_crop_engine_reads_a_small_crop(self):
        r = run_python("""
            import numpy as np
            from PIL import Image, ImageDraw
            import kestrix.chatlens as cl
            img = Image.new("RGB", (120, 40), "white")
            ImageDraw.Draw(img).text((8, 10), "OK 42", fill="black")
            bgr = np.ascontiguousarray(np.asarray(img)[:, :, ::-1])
            engine = cl._get_crop_ocr_engine()
            print(type(engine).__name__, "42" in cl._ocr_crop_text(bgr, (0, 0, 120, 40), scale=3.0))
        """)
        assert r.stdout == "RapidOCR True\n", r.stderr

    def test_error_outside_exception_passes_and_leaves_cache_empty(self):
        r = run_python("""
            import sys, types
            fake = types.ModuleType("rapidocr_onnxruntime")
            def RapidOCR():
                raise KeyboardInterrupt
            fake.RapidOCR = RapidOCR
            sys.modules["rapidocr_onnxruntime"] = fake
            import kestrix.chatlens as cl
            try:
                cl._get_crop_ocr_engine()
            except KeyboardInterrupt:
                print("passed on", cl._crop_ocr_engine)
        """)
        assert r.stdout == "passed on None\n", r.stderr

    def test_unbuilt_function_fails_loudly(self):
        fn = getattr(cl, "build_pseudo_tree", None)
        if fn is None:
            pytest.skip("signature not declared yet")
        try:
            fn(None, [])
        except NotImplementedError as e:
            assert "kestrix.chatlens.build_pseudo_tree" in str(e)
        except Exception:
            pass  # built: its own tests cover it


def test_record_text_none_reads_as_empty_text():
    # Record fields cross into the analyser once per call; a None text is the empty text.
    box = cl.OcrBox(None, 0.9, 0, 0, 10, 10)
    assert cl._cluster_bbox([box]) == (0.0, 0.0, 10.0, 10.0)
    item = cl.PseudoItem(None, "Vodizu::ChatTextItemView", rect=(0, 0, 10, 10))
    assert cl._item_height(item) == 10
