"""Calls made in a fresh interpreter, so that a crash there (a signal)
cannot take the test run down: each call runs on a simulated desktop of its
own, over a home of its own, and the repr of its value (or the type and text
of the error it raised) comes back."""
from __future__ import annotations

import os
import subprocess
import sys
import textwrap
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


def outcome(call: str, *, setup: str = "", prepare: str = "", home: Path, timeout: float = 120,
            file_size_limit: int | None = None) -> str:
    """What `call` (one expression) gave: "value <repr>" or "raised <type>
    <message>". `setup` runs first (imports), then the `file_size_limit` in
    bytes is set when given, then `prepare` on the desktop (its name is
    `desk`). A crash or a hang fails the test."""
    limit = _LIMIT.format(limit=int(file_size_limit)) if file_size_limit is not None else ""
    code = _RUNNER.format(home=str(home), setup=textwrap.dedent(setup), call=call, limit=limit,
                          prepare=textwrap.indent(textwrap.dedent(prepare) or "pass", "    "))
    env = dict(os.environ, HOME=str(home), USERPROFILE=str(home))
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=timeout,
                          cwd=REPO, env=env)
    assert done.returncode == 0, f"{call}: exit {done.returncode}: {done.stderr[-2000:]}"
    return done.stdout.strip().splitlines()[-1]
