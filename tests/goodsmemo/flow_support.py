"""Helpers of the download-flow tests."""

from __future__ import annotations

import os


def files_under(folder) -> list[str]:
    """Every file below `folder`, as paths relative to it, sorted."""
    found = []
    for root, _dirs, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, n), folder) for n in names]
    return sorted(found)
