"""Fixtures of the automation modules' tests: a temporary home and a fresh
simulated desktop on the virtual clock. A conftest imports them by name."""
from __future__ import annotations

import os

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes


@pytest.fixture
def home(tmp_path, monkeypatch):
    """A temporary home with Desktop, Downloads, Documents ... as HOME."""
    monkeypatch.setenv("HOME", os.environ.get("HOME", ""))
    monkeypatch.setenv("USERPROFILE", os.environ.get("USERPROFILE", ""))
    return scenes.prepare_home(tmp_path / "home")


@pytest.fixture
def desk(home):
    """A fresh simulated desktop, installed for the test, over the home."""
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


def import_with_home(module_name: str, home: str):
    """Imports a module that reads the home folder at load with `home` as
    the home (prepared with the standard folders); the environment is left
    as it was."""
    import importlib

    saved = {name: os.environ.get(name) for name in ("HOME", "USERPROFILE")}
    scenes.prepare_home(home)
    try:
        return importlib.import_module(module_name)
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


def lines(capsys) -> list[str]:
    """The lines printed so far."""
    return capsys.readouterr().out.splitlines()
