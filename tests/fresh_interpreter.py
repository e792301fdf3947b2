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
with sim.installed(sim.Desktop()) as desk:
{prepare}
    try:
        print("value", repr({call}))
    except Exception as error:
        print("raised", type(error).__name__, error)
"""


def outcome(call: str, *, setup: str = "", prepare: str = "", home: Path, timeout: float = 120) -> str:
    """What `call` (one expression) gave: "value <repr>" or "raised <type>
    <message>". `setup` runs first (imports), `prepare` on the desktop (its
    name is `desk`). A crash or a hang fails the test."""
    code = _RUNNER.format(home=str(home), setup=textwrap.dedent(setup), call=call,
                          prepare=textwrap.indent(textwrap.dedent(prepare) or "pass", "    "))
    env = dict(os.environ, HOME=str(home), USERPROFILE=str(home))
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=timeout,
                          cwd=REPO, env=env)
    assert done.returncode == 0, f"{call}: exit {done.returncode}: {done.stderr[-2000:]}"
    return done.stdout.strip().splitlines()[-1]
