"""A host that exits while a daemon thread is still analysing: the process
ends normally, whatever the analysis was doing (inside the analysis, on
the pixel stage's helpers, or reading crops through the engine)."""
from __future__ import annotations

import subprocess
import sys
import textwrap

import pytest

from fresh_interpreter import REPO

_EXIT_WHILE_ANALYSING = """
import threading, time
import kestrix.chatlens as cl
from scenes.large_windows import render_large_window
from scenes.scoring import perfect_rows

shown = render_large_window("large_200_1")
rows = perfect_rows(shown)

class SlowEngine:
    def __call__(self, image, **kwargs):
        time.sleep(0.05)
        return [], 0.0

started = threading.Event()

def analyse_forever():
    while True:
        started.set()
        cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine={engine})

for _ in range(3):
    threading.Thread(target=analyse_forever, daemon=True).start()
started.wait()
time.sleep({delay})
print("exiting", flush=True)
"""


@pytest.mark.parametrize("engine, delay", [("None", 0.3), ("SlowEngine()", 0.5)])
def test_the_process_exits_cleanly_while_daemon_threads_analyse(engine, delay):
    code = textwrap.dedent(_EXIT_WHILE_ANALYSING.format(engine=engine, delay=delay))
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120,
                          cwd=REPO, env={"PYTHONPATH": f"{REPO}:{REPO / 'tests'}", "PATH": "/usr/bin:/bin"})
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.strip().endswith("exiting")
