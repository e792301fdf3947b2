"""Fixtures of the pro-note tests. The module fixes its address-bar display
names from the home folder when it loads, so one home is prepared before
the import and emptied between tests."""
from __future__ import annotations

import pytest

from module_loading import use_emptied_home
from pro_module import MAX, PRO_HOME


@pytest.fixture
def home(monkeypatch):
    """The module's home, its standard folders empty."""
    return use_emptied_home(monkeypatch, PRO_HOME)


@pytest.fixture
def gmx(monkeypatch):
    """The module with its debug output on and short archive waits."""
    monkeypatch.setattr(MAX, "DEBUG_GOODSMEMO_MAX", True)
    monkeypatch.setattr(MAX, "ZIP_DOWNLOAD_TIMEOUT", 30.0)
    return MAX
