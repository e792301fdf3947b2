"""A seeded fuzz of the seven automation modules: every public and
underscore function (and the methods of their window classes) called with
wrong-typed and out-of-range values on a simulated desktop.

Run as a script: `fuzz_automation.py SEED CASES [NAME-PREFIX ...]`.  It works
in a scratch folder of its own: the modules load with a home folder there,
and each case gets a fresh home (HOME) and working folder there, so no call
reaches the real user's folders.  Each case runs in a forked worker, so a
crash ends only that worker; the parent kills a worker that outlives
REAL_SECONDS.  Inside a worker the desktop's clock is virtual: a wait that
runs past VIRTUAL_SECONDS ends the worker as an overrun.  The last line
printed is a JSON summary: {"cases": n, "failures": [...]}, each failure with
its case id ("<module>.<function>#<n>"), what went wrong and the arguments.

A case passes when the call returns, or raises TypeError or ValueError (not
their UnicodeError kind, which is an internal decoding slip), or raises the
error an argument's own dunder raised, or one of the errors its module
documents as reaching the caller (`documented_error`).  It fails on a
signal, a SystemError, any other error, a wait past its bound, and, when
every time-out it was given is NaN, zero or negative, more than
ZERO_WAIT_SECONDS of waiting.  Arguments that ask for long waits (huge or
infinite numbers) may wait as asked."""
from __future__ import annotations

import importlib
import inspect
import json
import math
import os
import random
import re
import shutil
import signal
import sys
import tempfile
import time
import traceback
import zipfile
from pathlib import Path

TESTS = Path(__file__).resolve().parents[1]
sys.path[:0] = [str(TESTS.parent), str(TESTS), str(TESTS / "newmsgpatch")]

from kestrix import sim, uia  # noqa: E402  (the automation modules load later, with the fuzz's home)
from kestrix.sim import scenes  # noqa: E402

MODULES = ["kestrix.miniapp.goodsmemo", "kestrix.miniapp.goodsmemo_max", "kestrix.miniapp.vendorgallery",
           "kestrix.auto.photostage", "kestrix.auto.newmsgpatch", "kestrix.ui.moment", "kestrix.ui.browser"]
CLASS_METHODS = {"kestrix.ui.moment": ["MomentsWnd", "Moments"], "kestrix.ui.browser": ["ZoBrowser"]}

REAL_SECONDS = 20.0        # wall-clock bound of one case
VIRTUAL_SECONDS = 3600.0   # virtual wait that ends a case as an overrun
ZERO_WAIT_SECONDS = 5.0   # most a call may wait when its time-outs are NaN, zero or negative
LONG = 1000                # a number at least this large asks for a long wait
WORKERS = max(1, min(4, os.cpu_count() or 1))


class FuzzDunderError(Exception):
    """What the dunders of `Raising` raise."""


def _raise(*_args, **_kwargs):
    raise FuzzDunderError("dunder raised")


class Raising:
    """An object every conversion of which fails with FuzzDunderError."""

    __bool__ = __len__ = __iter__ = __index__ = __int__ = __float__ = __str__ = __repr__ = __fspath__ = _raise
    __eq__ = __lt__ = __gt__ = __le__ = __ge__ = __hash__ = __getitem__ = __contains__ = __call__ = _raise

    def __getattr__(self, name):
        raise FuzzDunderError(f"attribute {name}")


class RaisingInt(int):
    """An int whose conversions raise."""

    __index__ = __int__ = __float__ = __bool__ = __repr__ = _raise


class RaisingStr(str):
    """A str subclass whose methods raise."""

    __str__ = __repr__ = __len__ = __iter__ = __hash__ = __eq__ = _raise


def _self_list():
    items: list = [1, "a"]
    items.append(items)
    return items


def _self_dict():
    table: dict = {"k": 1}
    table["self"] = table
    return table


# ---- hostile values, each with a short label ----------------------------------------------

NUMBERS = [
    ("0", 0), ("1", 1), ("-1", -1), ("2**31", 2**31), ("2**63", 2**63), ("2**64", 2**64), ("10**20", 10**20),
    ("-10**20", -10**20), ("2**200", 2**200), ("nan", math.nan), ("inf", math.inf), ("-inf", -math.inf),
    ("-0.0", -0.0), ("1e308", 1e308), ("0.5", 0.5), ("true", True), ("false", False),
]
TEXTS = [
    ("empty", ""), ("a", "a"), ("han", "好好"), ("emoji*60", "ab" + "🌀" * 60), ("x*5000", "x" * 5000),
    ("lone-high", "\ud800"), ("lone-pair", "\udcff\ud800x"), ("nul", "a\x00b"), ("dots", "../.."),
    ("backslash", "a\\b\\"), ("quotes", '"q"'), ("space", " \u3000 "),
]
OTHERS = [
    ("none", None), ("bytes", b"abc"), ("bytearray", bytearray(b"\xff\xfe")), ("list", []), ("list-none", [None]),
    ("nested", [[[[[]]]]]), ("tuple", (1, 2)), ("dict", {}), ("object", object()), ("int-sub", RaisingInt(3)),
    ("str-sub", RaisingStr("s")), ("complex", 1 + 2j),
]
FRESH = [("self-list", _self_list), ("self-dict", _self_dict), ("raising", Raising)]


def hostile(rng):
    pool = rng.choice([NUMBERS, TEXTS, OTHERS, FRESH])
    label, value = rng.choice(pool)
    return label, (value() if pool is FRESH else value)


# ---- scenes: a fresh simulated desktop with something on it -------------------------------

class Scene:
    """A desktop and what the typed pools draw from."""

    def __init__(self, kind, desk):
        self.kind = kind
        self.desk = desk
        self.hwnds: list = []
        self.controls: list = []
        self.instances: dict = {}
        self.hosts: list = []


def _main(desk, _scene):
    scenes.main_window(desk)


def _note(desk, _scene):
    scenes.note_window(desk, [("text", "正文")] + [("image",)] * 3, load_seconds=0.5)


def _pro(desk, _scene):
    scenes.pro_note_window(desk)


def _album(desk, _scene):
    scenes.album_window(desk, files=[scenes.AlbumFile("p1.jpg", scenes.image_bytes("JPEG"))], counter="1/1",
                        post_text="文案")


def _preview(desk, _scene):
    scenes.preview_window(desk)


def _save_as(desk, _scene):
    scenes.save_as_dialog(desk, folder="下载", file_name="a.zip", content=scenes.zip_bytes({"1.jpg": scenes.image_bytes()}))


def _save_image(desk, _scene):
    scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name="p.jpg", content=scenes.image_bytes("JPEG"),
                          replace_prompt=True)


def _moments(desk, scene):
    from kestrix.ui.moment import MomentsWnd
    pictures = Path(scenes.home_folder("Pictures"))
    scenes.moments_window(desk, [scenes.Post("张三", "早安", pictures=2, comments=["好看"]),
                                 scenes.Post("李四", "新品")], picture_dir=pictures)
    wnd = MomentsWnd(_Parent())
    scene.instances["MomentsWnd"] = wnd
    posts = wnd.GetMoments()
    if posts:
        scene.instances["Moments"] = posts[0]


def _browser(desk, scene):
    from kestrix.ui.browser import ZoBrowser
    scenes.browser_window(desk, friends=["文件传输助手", "张三"])
    scene.instances["ZoBrowser"] = ZoBrowser()


def _chat(desk, scene):
    from fake_host import ChatBox, Client
    window = scenes.main_window(desk)
    box = ChatBox(window, "张三", root=_Parent())
    box.say("早上好")
    box.say("你好", own=True)
    box.say("在吗")
    rootless = ChatBox(window, "李四", root=None)
    rootless.root = None
    scene.hosts += [box, rootless, Client(window), Client(window, with_api=False)]


class _Parent:
    """What the host hands a window class: an object with a `root`."""

    def __init__(self):
        self.root = object()


SCENES = {
    "empty": lambda desk, scene: None, "main": _main, "note": _note, "pro": _pro, "album": _album, "preview": _preview, "save_as": _save_as,
    "save_image": _save_image,
    "moments": _moments, "browser": _browser, "chat": _chat,
}
SCENES_OF = {
    "goodsmemo": ["empty", "note", "save_as", "main"], "goodsmemo_max": ["empty", "pro", "save_as"],
    "vendorgallery": ["empty", "album", "preview", "save_image"], "photostage": ["empty", "preview"],
    "newmsgpatch": ["chat", "empty"], "moment": ["moments", "empty"], "browser": ["browser", "empty"],
}


def build_scene(kind):
    desk = sim.Desktop()
    sim.install(desk)
    scene = Scene(kind, desk)
    SCENES[kind](desk, scene)
    desk.clock.sleep(1.0)  # let the scene settle (pages fill in, dialogs open)
    dead = desk.window("Chrome_WidgetWin_0", "gone", (0, 0, 10, 10))
    dead_control = uia.ControlFromHandle(dead.hwnd)
    desk.destroy(dead)
    for window in desk.windows():
        scene.hwnds.append(window.hwnd)
        scene.hwnds += [child.hwnd for child in window.children[:3]]
        try:
            root = uia.ControlFromHandle(window.hwnd)
            scene.controls.append(root)
            scene.controls += list(root.FindAll())[:12]
        except Exception:  # noqa: BLE001 - a scene window without a control tree
            pass
    scene.hwnds.append(dead.hwnd)
    scene.controls.append(dead_control)
    return scene


# ---- typed pools by parameter name ---------------------------------------------------------

HWND_WORDS = ("hwnd", "dlg", "root_hwnd")
CONTROL_WORDS = ("ctrl", "control", "msgitem")
CONTROLS_WORDS = ("controls", "checkbox_markers")
PATH_WORDS = ("path", "dir", "folder")
TEXT_WORDS = ("text", "title", "message", "msg", "label", "step", "raw_", "name", "url", "friend", "sig_",
              "direction", "parts", "candidates", "seed_words", "words")
TIMEOUT_WORDS = ("timeout",)
NUMBER_WORDS = ("timeout", "seconds", "wait", "sleep", "grace", "since", "_ts", "count", "rounds", "retries", "limit",
                "min_", "stable", "times", "delta", "screen_", "speed", "max_", "index", "it", "ib", "top", "bottom",
                "batch_start")
BOOL_WORDS = ("quiet", "is_", "close_", "keep_", "like", "next_page", "fetch_", "use_", "moved")
HOST_WORDS = ("chat", "api", "client", "msgs", "callback", "orig_", "parent")
RECT_WORDS = ("rect", "bounds", "probe")


def _has(name, words):
    return any(word in name for word in words)


def _zip(scene):
    path = Path(scenes.home_folder("Downloads", "fuzz.zip"))
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("1.jpg", b"\xff\xd8\xff")
        archive.writestr("2.mp4", b"mp4")
    return path


def typed(rng, name, scene):
    """A value that fits the parameter's kind (or nearly): real handles and
    controls of the scene, real folders and archives in the home."""
    if _has(name, HOST_WORDS) and scene.hosts:
        return "host", rng.choice(scene.hosts + [lambda *a, **k: None])
    if _has(name, CONTROLS_WORDS):
        picks = rng.sample(scene.controls, min(len(scene.controls), rng.randrange(0, 6)))
        label = "controls" + ("+dead" if scene.controls[-1] in picks else "")
        if rng.random() < 0.3:
            extra_label, extra = rng.choice([("none", None), ("raising", Raising()), ("5", 5), ("text", "x")])
            picks.insert(rng.randrange(len(picks) + 1), extra)
            label += "+" + extra_label
        return label, picks
    if _has(name, HWND_WORDS) or (name == "target" and rng.random() < 0.5):
        return rng.choice([("hwnd", rng.choice(scene.hwnds)), ("hwnd-0", 0), ("hwnd-none", None)])
    if _has(name, CONTROL_WORDS) or name == "target":
        live = scene.controls[:-1]
        return rng.choice([("control", rng.choice(live)) if live else ("control-none", None),
                           ("control-dead", scene.controls[-1]), ("control-none", None)])
    if _has(name, RECT_WORDS):
        size = rng.choice([3, 4])
        return "rect", tuple(rng.choice([rng.randrange(-50, 2000), math.nan, 2**70, 100.9]) for _ in range(size))
    if _has(name, TIMEOUT_WORDS):
        return rng.choice([("nan", math.nan), ("0", 0), ("-1", -1.0), ("0.3", 0.3), ("1.5", 1.5)])
    if _has(name, PATH_WORDS):
        home = Path(scenes.home_folder())
        return rng.choice([("home-downloads", str(home / "Downloads")), ("zip", _zip(scene)),
                           ("missing", home / "no" / "such.zip"), ("dir", home / "Documents"), ("dirs", [str(home)])])
    if _has(name, BOOL_WORDS):
        return rng.choice([("true", True), ("false", False)])
    if _has(name, TEXT_WORDS):
        if name in ("candidates", "seed_words", "words"):
            return "texts", [rng.choice(TEXTS)[1] for _ in range(rng.randrange(0, 4))] + ["下载"]
        return rng.choice(TEXTS + [("word", "下载"), ("dir-name", "下载"), ("counter", "1/9")])
    if _has(name, NUMBER_WORDS):
        return rng.choice([("small", rng.randrange(0, 5)), ("float", rng.uniform(0, 3))] + NUMBERS)
    return hostile(rng)


def argument(rng, name, scene):
    return typed(rng, name, scene) if rng.random() < 0.55 else hostile(rng)


def is_timeout_name(name):
    return _has(name, TIMEOUT_WORDS)


def asks_long(value):
    """A plain number (or a list of them) that asks for a long wait or many
    rounds."""
    if type(value) in (list, tuple):
        return any(type(v) in (int, float) and asks_long(v) for v in value[:8])
    if type(value) not in (int, float):
        return False
    return (math.isinf(value) and value > 0) or abs(value) >= LONG


def zero_wait(value):
    return type(value) in (int, float) and (math.isnan(value) or value <= 0)


# ---- targets -------------------------------------------------------------------------------

def targets():
    """(case id prefix, module's short name, name, class name or None) of
    every function defined in the seven modules, their window classes and
    the methods of those classes."""
    found = []
    for module_name in MODULES:
        module = importlib.import_module(module_name)
        short = module_name.rsplit(".", 1)[1]
        for name, obj in sorted(vars(module).items()):
            if name.startswith("__") or inspect.isclass(obj) or inspect.ismodule(obj) or not callable(obj):
                continue
            if getattr(obj, "__module__", None) != module_name:
                continue  # bound from another module: fuzzed there
            found.append((f"{short}.{name}", short, name, None))
        for class_name in CLASS_METHODS.get(module_name, []):
            cls = getattr(module, class_name)
            found.append((f"{short}.{class_name}", short, class_name, None))
            for name, obj in sorted(vars(cls).items()):
                if inspect.isfunction(obj) and name not in ("__init__", "__repr__", "__getattr__"):
                    found.append((f"{short}.{class_name}.{name}", short, name, class_name))
    return found


def resolve(short, name, class_name, scene):
    """The function, or the method of the scene's instance (None when the
    scene has none)."""
    if class_name is None:
        module = importlib.import_module(next(m for m in MODULES if m.endswith("." + short)))
        return getattr(module, name)
    instance = scene.instances.get(class_name)
    return None if instance is None else getattr(instance, name)


def make_call(rng, function, scene):
    """(labels, args, kwargs) for one call."""
    try:
        signature = inspect.signature(function)
    except (TypeError, ValueError):
        return [], [], {}
    labels, args, kwargs = [], [], {}
    skipped = False  # after a parameter left at its default, the rest go by keyword
    for param in signature.parameters.values():
        if param.kind is param.VAR_KEYWORD:
            continue
        if param.kind is param.VAR_POSITIONAL:
            for _ in range(rng.randrange(0, 3)):
                label, value = argument(rng, param.name, scene)
                labels.append(f"*{param.name}={label}")
                args.append(value)
            continue
        if param.default is not param.empty and rng.random() < 0.25:
            skipped = True
            continue  # left at its default
        label, value = argument(rng, param.name, scene)
        labels.append(f"{param.name}={label}")
        if param.kind is param.KEYWORD_ONLY or ((kwargs or skipped) and param.kind is not param.POSITIONAL_ONLY):
            kwargs[param.name] = value
        elif rng.random() < 0.3 and param.kind is param.POSITIONAL_OR_KEYWORD:
            kwargs[param.name] = value
        else:
            args.append(value)
    return labels, args, kwargs


# ---- one case, in a forked worker ----------------------------------------------------------

UIA_ERROR_TEXTS = ("uia.", "has no clickable point", "does not support the invoke pattern", "the value is read-only")
# A control's own error as the platform bridge hands it on: "<error type>: <text>".
BRIDGED_ERROR = re.compile(r"^[A-Za-z_][A-Za-z0-9_.]*: ")


def uia_error(error):
    """An error of a UI Automation call: the module's own, or a control's
    error handed on by the platform bridge."""
    from kestrix.uia.control import ElementNotAvailableError
    if isinstance(error, (LookupError, ElementNotAvailableError)):
        return True
    if isinstance(error, (NotImplementedError, RecursionError)) or not isinstance(error, RuntimeError):
        return False
    text = str(error)
    return text.startswith(UIA_ERROR_TEXTS) or BRIDGED_ERROR.match(text) is not None


def documented_error(short, error):
    """Errors that a module documents as reaching its caller."""
    if short == "newmsgpatch":
        # Unguarded steps pass the host's own errors on: an object that is no
        # host lacks the host's operations.
        return isinstance(error, AttributeError)
    if short == "moment":
        # Errors of the UI Automation module reach the caller; an unbound
        # window or a parent without `root` fails for the missing attribute,
        # an empty selection with an index error.
        return uia_error(error) or isinstance(error, (AttributeError, IndexError))
    if short == "browser":
        # Construction without a browser window fails for the missing
        # `control`; UI Automation errors and the forward time-out reach the
        # caller.
        return uia_error(error) or isinstance(error, (AttributeError, TimeoutError))
    return False


def classify(short, error):
    if isinstance(error, SystemError):
        return "SystemError"
    if isinstance(error, UnicodeError):
        return type(error).__name__
    if isinstance(error, (TypeError, ValueError, FuzzDunderError)) or documented_error(short, error):
        return None
    return type(error).__name__


def own_home(workdir, number):
    """A home and working folder of the case's own, so that parallel cases
    never share a file."""
    home = workdir / "homes" / str(number)
    scenes.prepare_home(home)
    calls = home / "cwd" / "a" / "b" / "c"
    calls.mkdir(parents=True, exist_ok=True)
    os.chdir(calls)


def run_case(case, seed, out_path, workdir, number):
    case_id, short, name, class_name, index = case
    own_home(workdir, number)
    rng = random.Random(f"{seed}:{case_id}:{index}")
    kind = rng.choice(SCENES_OF[short])
    scene = build_scene(kind)
    function = resolve(short, name, class_name, scene)
    report = {"id": f"{case_id}#{index}", "scene": kind}
    if function is None:
        report.update(outcome="skipped", detail="no instance in this scene")
        _write(out_path, report)
        return
    labels, args, kwargs = make_call(rng, function, scene)
    values = list(args) + list(kwargs.values())
    timeouts = [v for p, v in _named(function, args, kwargs) if is_timeout_name(p)]
    long_wait = any(asks_long(v) for v in values)
    report.update(args=labels, long_wait=long_wait)
    clock = scene.desk.clock
    start = clock.elapsed
    began = time.monotonic()

    def watchdog():
        if clock.elapsed - start > VIRTUAL_SECONDS:
            report.update(outcome="ok" if long_wait else "overrun", waited=clock.elapsed - start)
            _write(out_path, report)
            os._exit(0)

    clock.on_advance.append(watchdog)
    _write(out_path, dict(report, outcome="running"))  # read when the worker dies or hangs
    outcome, detail = "ok", ""
    try:
        function(*args, **kwargs)
    except BaseException as error:  # noqa: BLE001 - every error is judged
        failure = classify(short, error)
        if failure is not None:
            outcome, detail = failure, "".join(traceback.format_exception_only(type(error), error))[-600:]
    waited = clock.elapsed - start
    if outcome == "ok" and timeouts and all(zero_wait(v) for v in timeouts) and not long_wait:
        if waited > ZERO_WAIT_SECONDS:
            outcome, detail = "waited", f"{waited:.1f} s with time-outs {timeouts!r}"
    report.update(outcome=outcome, detail=detail, waited=round(waited, 2), took=round(time.monotonic() - began, 3))
    _write(out_path, report)


def _named(function, args, kwargs):
    try:
        names = list(inspect.signature(function).parameters)
    except (TypeError, ValueError):
        return []
    return list(zip(names, args)) + list(kwargs.items())


def _write(path, report):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(report, f, ensure_ascii=True, default=str)


def fork_case(case, seed, workdir, number):
    out_path = workdir / "results" / f"{case[0]}#{case[4]}.json"
    pid = os.fork()
    if pid == 0:
        code = 0
        try:
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            if not os.environ.get("KX_FUZZ_VERBOSE"):
                os.dup2(null, 2)
            run_case(case, seed, out_path, workdir, number)
        except BaseException:  # noqa: BLE001 - the harness itself failed
            _write(out_path, {"id": f"{case[0]}#{case[4]}", "outcome": "harness",
                              "detail": traceback.format_exc()[-1500:]})
            code = 3
        finally:
            os._exit(code)
    return pid, out_path


def collect(case, out_path, status, killed):
    case_id = f"{case[0]}#{case[4]}"
    report = None
    if out_path.exists():
        report = json.loads(out_path.read_text(encoding="utf-8"))
    if killed:
        base = report or {"id": case_id}
        if base.get("long_wait"):
            return None
        return dict(base, outcome="hang", detail=f"still running after {REAL_SECONDS} s of real time")
    if os.WIFSIGNALED(status):
        return dict(report or {"id": case_id}, outcome="signal", detail=signal.Signals(os.WTERMSIG(status)).name)
    if report is None or report["outcome"] == "running":
        return dict(report or {"id": case_id}, outcome="no report", detail=f"exit {os.WEXITSTATUS(status)}")
    return None if report["outcome"] in ("ok", "skipped") else report


def fast_scratch():
    """A scratch folder in memory where there is one (per-case homes are
    made and removed by the thousand), else in the system's temporary
    folder."""
    shm = Path("/dev/shm")
    where = shm if shm.is_dir() and os.access(shm, os.W_OK) else None
    return Path(tempfile.mkdtemp(prefix="kx-fuzz-", dir=where))


def main(seed, cases, only):
    workdir = fast_scratch()
    try:
        return run_plan(seed, cases, only, workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def run_plan(seed, cases, only, workdir):
    scenes.prepare_home(workdir / "home")  # the home the modules see at load
    os.chdir(workdir)
    (workdir / "results").mkdir(exist_ok=True)
    plan = []
    for case_id, short, name, class_name in targets():
        if only and not any(case_id.startswith(o) for o in only):
            continue
        count = cases if name not in ("process_goodsmemo_miniapp", "process_goodsmemo_max_miniapp",
                                      "process_vendorgallery_miniapp", "_run_as_script") else 2
        plan += [(case_id, short, name, class_name, i) for i in range(count)]
    running, failures = {}, []
    queue = list(reversed(plan))
    while queue or running:
        while queue and len(running) < WORKERS:
            case = queue.pop()
            number = len(plan) - len(queue)
            pid, out_path = fork_case(case, seed, workdir, number)
            running[pid] = (case, out_path, time.monotonic(), number)
        for pid, (case, out_path, started, number) in list(running.items()):
            done, status = os.waitpid(pid, os.WNOHANG)
            killed = False
            if not done and time.monotonic() - started > REAL_SECONDS:
                os.kill(pid, signal.SIGKILL)
                _, status = os.waitpid(pid, 0)
                killed = True
            elif not done:
                continue
            del running[pid]
            failure = collect(case, out_path, status, killed)
            shutil.rmtree(workdir / "homes" / str(number), ignore_errors=True)
            if failure is not None:
                failures.append(failure)
                print(json.dumps(failure, ensure_ascii=False), flush=True)
        time.sleep(0.002)
    print(json.dumps({"cases": len(plan), "failures": failures}, ensure_ascii=True), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]))
