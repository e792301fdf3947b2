"""The package's logger `zolog` (Python logging, logger name "kestrix")."""

import logging

zolog = logging.getLogger("kestrix")
zolog.addHandler(logging.NullHandler())
