import pytest

from kestrix.sim import scenes

from moment_support import MainWindow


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
