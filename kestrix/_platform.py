"""The desktop backend in force, and the clock every wait goes through.

Every module of the package (the C++ ones through their binding bridge, the
Python ones directly) reaches windows, input, the clipboard, processes,
monitors and the clock through `current()`. On this machine the backend is a
simulated desktop (`kestrix.sim.install(desktop)`); a Windows backend would
install itself here the same way.

Without an installed backend the default one answers only what is safe to
read from this machine: the clock (the real one) and, when an X display is
running, the monitors and system metrics of that display (read through mss).
Every other call raises `NoDesktopError`: nothing real is ever clicked,
typed, copied or terminated by accident.
"""

from __future__ import annotations

import threading
import time as _time

__all__ = [
    "NoDesktopError",
    "current",
    "install",
    "uninstall",
    "installed",
    "time",
    "monotonic",
    "perf_counter",
    "sleep",
]

NO_DESKTOP_MESSAGE = (
    "no desktop backend installed: kestrix runs against a simulated desktop on this machine"
)

# System metrics that the default backend answers from the X display.
SM_CXSCREEN, SM_CYSCREEN = 0, 1
SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN = 76, 77
SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN = 78, 79
SM_CMONITORS = 80


_X_CONNECT_TRIES = 3


class NoDesktopError(RuntimeError):
    """A desktop call made while no desktop backend is installed."""

    def __init__(self, message: str = NO_DESKTOP_MESSAGE):
        super().__init__(message)


class HostDisplay:
    """The default backend: the real clock and the X display's geometry."""

    is_simulated = False

    def __getattr__(self, name):
        if name.startswith("__"):
            raise AttributeError(name)

        def refuse(*_args, **_kwargs):
            raise NoDesktopError()

        return refuse

    # -- clock -------------------------------------------------------------
    def time(self) -> float:
        return _time.time()

    def monotonic(self) -> float:
        return _time.monotonic()

    def perf_counter(self) -> float:
        return _time.perf_counter()

    def sleep(self, seconds: float) -> None:
        if seconds > 0:
            _time.sleep(seconds)

    # -- display geometry ----------------------------------------------------
    def _x_monitors(self):
        """mss's monitor list: [virtual screen, monitor 1, ...]."""
        try:
            import mss
        except ImportError as exc:  # pragma: no cover - mss is a dependency
            raise NoDesktopError(f"{NO_DESKTOP_MESSAGE} (mss unavailable: {exc})") from exc
        grabber_type = getattr(mss, "MSS", None) or mss.mss
        error = None
        for _ in range(_X_CONNECT_TRIES):  # an X server may refuse a connection now and then
            try:
                with grabber_type() as grabber:
                    return [dict(m) for m in grabber.monitors]
            except Exception as exc:
                error = exc
        raise NoDesktopError(f"{NO_DESKTOP_MESSAGE} (no X display: {error})") from error

    def GetSystemMetrics(self, index: int) -> int:
        monitors = self._x_monitors()
        virtual = monitors[0]
        primary = monitors[1] if len(monitors) > 1 else virtual
        table = {
            SM_CXSCREEN: primary["width"],
            SM_CYSCREEN: primary["height"],
            SM_XVIRTUALSCREEN: virtual["left"],
            SM_YVIRTUALSCREEN: virtual["top"],
            SM_CXVIRTUALSCREEN: virtual["width"],
            SM_CYVIRTUALSCREEN: virtual["height"],
            SM_CMONITORS: max(1, len(monitors) - 1),
        }
        return int(table.get(int(index), 0))

    def EnumDisplayMonitors(self):
        return list(range(1, len(self._x_monitors())))

    def GetMonitorInfo(self, monitor: int):
        monitors = self._x_monitors()
        if not 1 <= int(monitor) < len(monitors):
            raise NoDesktopError(f"{NO_DESKTOP_MESSAGE} (no monitor {monitor})")
        m = monitors[int(monitor)]
        rect = (m["left"], m["top"], m["left"] + m["width"], m["top"] + m["height"])
        return {"Monitor": rect, "Work": rect, "Flags": 1 if int(monitor) == 1 else 0}


_lock = threading.Lock()
_default = HostDisplay()
_backend = _default


def current():
    """The backend in force (the default one when none is installed)."""
    return _backend


def installed() -> bool:
    """Whether a backend other than the default one is installed."""
    return _backend is not _default


def install(backend):
    """Install `backend` as the desktop of the whole process; returns the
    previous one. `None` restores the default."""
    global _backend
    with _lock:
        previous = _backend
        _backend = _default if backend is None else backend
    return previous


def uninstall() -> None:
    install(None)


# The clock, for Python-side modules: always the backend's.
def time() -> float:
    return _backend.time()


def monotonic() -> float:
    return _backend.monotonic()


def perf_counter() -> float:
    return _backend.perf_counter()


def sleep(seconds: float) -> None:
    _backend.sleep(seconds)
