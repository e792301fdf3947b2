"""Fixtures of the goodsmemo tests.

The module fixes its address-bar display names when it loads, from the home
folder of that moment, so one home is prepared before the first import and
emptied between tests; tests that need other settings at load run the import
in a subprocess."""
from __future__ import annotations

import pytest

from module_loading import use_emptied_home

from goodsmemo_support import GM, HOME


@pytest.fixture
def home(monkeypatch):
    """The module's home, with its standard folders empty."""
    return use_emptied_home(monkeypatch, HOME)


@pytest.fixture
def gm(home, monkeypatch):
    """The module, its switches off and its learnt names forgotten."""
    monkeypatch.setattr(GM, "DEBUG_GOODSMEMO_V2", False)
    monkeypatch.setattr(GM, "DEBUG_SELECT_DOWNLOAD", False)
    GM._reset_learnt_author_names()
    return GM


@pytest.fixture
def lines(gm, monkeypatch, capsys):
    """Turns both debug switches on; `lines()` gives what was printed since."""
    monkeypatch.setattr(gm, "DEBUG_GOODSMEMO_V2", True)
    monkeypatch.setattr(gm, "DEBUG_SELECT_DOWNLOAD", True)
    capsys.readouterr()
    return lambda: capsys.readouterr().out.splitlines()
