"""The public entry points under a seeded fuzz of malformed rows, odd images
and extreme numbers: no crash, no hang, no error but TypeError/ValueError."""
import subprocess
import sys
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
CASES = 3000  # a few hundred per entry point


@pytest.mark.parametrize("seed", [17, 2026])
def test_entry_points_survive_a_seeded_fuzz(seed):
    done = subprocess.run([sys.executable, "-W", "error", str(HERE / "fuzz_entry_points.py"), str(seed), str(CASES)],
                          capture_output=True, text=True, timeout=300, cwd=HERE.parents[1])
    last = done.stdout.strip().splitlines()[-1:] or ["(nothing printed)"]
    assert done.returncode == 0, f"exit {done.returncode} at {last[0]}\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}"
    assert last == ["all cases done"]
