"""The seven automation modules under a seeded fuzz of wrong-typed and
out-of-range arguments (fuzz_automation.py): no signal, no SystemError, no
error but TypeError/ValueError or what a module documents, and no wait past
its bound when the time-outs are NaN or zero."""
from __future__ import annotations

import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SEED = 2026
CASES = 16  # per function; the whole flows twice


def test_automation_modules_survive_a_seeded_fuzz():
    done = subprocess.run([sys.executable, str(HERE / "fuzz_automation.py"), str(SEED), str(CASES)],
                          capture_output=True, text=True, timeout=900, cwd=HERE.parents[1])
    last = done.stdout.strip().splitlines()[-1:] or ["(nothing printed)"]
    assert done.returncode == 0, f"exit {done.returncode}\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}"
    summary = json.loads(last[0])
    assert summary["cases"] > 1000
    failures = summary["failures"]
    assert not failures, "\n".join(json.dumps(f, ensure_ascii=False) for f in failures)
