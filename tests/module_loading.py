"""Loading a module that reads the home folder at load, and reading what
the modules printed."""
from __future__ import annotations

import os
import shutil

from kestrix.sim import scenes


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


def use_emptied_home(monkeypatch, home: str) -> str:
    """Makes `home` (the one a module was loaded with) the test's home again,
    its standard folders emptied."""
    monkeypatch.setenv("HOME", home)
    monkeypatch.setenv("USERPROFILE", home)
    for entry in os.listdir(home):
        shutil.rmtree(os.path.join(home, entry))
    return scenes.prepare_home(home)
