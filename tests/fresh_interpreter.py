"""Calls made in a fresh interpreter, so that a crash there (a signal)
cannot take the test run down: each call runs on a simulated desktop of its
own, over a home of its own, and the repr of its value (or the type and text
of the error it raised) comes back. The interpreter may be given a
file-size limit, or a close that fails for one file (`close_fails_for`)."""
from __future__ import annotations

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent

_RUNNER = """
import sys
from kestrix import sim
from kestrix.sim import scenes
scenes.prepare_home({home!r})
{setup}
{limit}
with sim.installed(sim.Desktop()) as desk:
{prepare}
    try:
        print("value", repr({call}))
    except Exception as error:
        print("raised", type(error).__name__, error)
"""

# A file-size limit (RLIMIT_FSIZE): a write past it fails with EFBIG, as on
# a full disk, instead of ending the process with SIGXFSZ.
_LIMIT = """
import resource, signal
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
resource.setrlimit(resource.RLIMIT_FSIZE, ({limit}, {limit}))
"""


# The close that fails: a library the child preloads (built once per run).
_CLOSE_FAILS_SOURCE = Path(__file__).resolve().parent / "close_fails.c"
_CLOSE_FAILS_VARIABLE = "KESTRIX_TEST_CLOSE_FAILS"
_close_fails_library: Path | None = None


def close_fails_library() -> Path:
    """The preloadable library that makes close() of one file fail (EIO),
    built from close_fails.c with the system's C compiler."""
    global _close_fails_library
    if _close_fails_library is None:
        compiler = shutil.which("cc") or shutil.which("gcc")
        assert compiler, "a C compiler builds the close that fails"
        folder = tempfile.mkdtemp(prefix="kestrix-close-fails-")
        atexit.register(shutil.rmtree, folder, True)
        library = Path(folder) / "close_fails.so"
        subprocess.run([compiler, "-shared", "-fPIC", "-O1", "-o", str(library), str(_CLOSE_FAILS_SOURCE), "-ldl"],
                       check=True, capture_output=True)
        _close_fails_library = library
    return _close_fails_library


@dataclass
class Outcome:
    value: str       # "value <repr>" or "raised <type> <message>"
    out: list[str]   # every line printed before it
    err: str         # what went to standard error


def run_call(call: str, *, setup: str = "", prepare: str = "", home: Path, timeout: float = 120,
             file_size_limit: int | None = None, close_fails_for: str | None = None) -> Outcome:
    """What `call` (one expression) gave, and what it printed. `setup` runs
    first (imports), then the `file_size_limit` in bytes is set when given,
    then `prepare` on the desktop (its name is `desk`). With
    `close_fails_for`, closing any file whose path holds that text fails
    with EIO after the file is closed. A crash or a hang fails the test."""
    limit = _LIMIT.format(limit=int(file_size_limit)) if file_size_limit is not None else ""
    code = _RUNNER.format(home=str(home), setup=textwrap.dedent(setup), call=call, limit=limit,
                          prepare=textwrap.indent(textwrap.dedent(prepare) or "pass", "    "))
    env = dict(os.environ, HOME=str(home), USERPROFILE=str(home))
    if close_fails_for is not None:
        preloaded = [str(close_fails_library())] + ([env["LD_PRELOAD"]] if env.get("LD_PRELOAD") else [])
        env.update(LD_PRELOAD=" ".join(preloaded), **{_CLOSE_FAILS_VARIABLE: close_fails_for})
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=timeout,
                          cwd=REPO, env=env)
    assert done.returncode == 0, f"{call}: exit {done.returncode}: {done.stderr[-2000:]}"
    printed = done.stdout.strip().splitlines()
    return Outcome(printed[-1], printed[:-1], done.stderr)


def outcome(call: str, **options) -> str:
    """What `call` gave: "value <repr>" or "raised <type> <message>"; the
    options are run_call's."""
    return run_call(call, **options).value
