import pytest

from kestrix import _platform, sim


@pytest.fixture
def desk():
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()
