"""The pro-note module, imported once with a home of its own: it fixes its
address-bar display names from the home folder when it loads."""
from __future__ import annotations

import atexit
import shutil
import tempfile

from module_loading import import_with_home

PRO_HOME = tempfile.mkdtemp(prefix="kx-goodsmemo-max-home-")
atexit.register(shutil.rmtree, PRO_HOME, True)
MAX = import_with_home("kestrix.miniapp.goodsmemo_max", PRO_HOME)
