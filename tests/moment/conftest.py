import os

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes

from moment_support import MainWindow


@pytest.fixture
def home(tmp_path, monkeypatch):
    monkeypatch.setenv("HOME", os.environ.get("HOME", ""))
    monkeypatch.setenv("USERPROFILE", os.environ.get("USERPROFILE", ""))
    return scenes.prepare_home(tmp_path / "home")


@pytest.fixture
def desk(home):
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


@pytest.fixture
def main():
    return MainWindow()


@pytest.fixture
def feed_of(desk, tmp_path):
    """feed_of(posts, **options): the Moments window showing those posts,
    pictures written under tmp_path/pictures."""
    pictures = tmp_path / "pictures"
    pictures.mkdir()

    def make(posts, **options):
        return scenes.moments_window(desk, posts, picture_dir=pictures, **options)

    return make
