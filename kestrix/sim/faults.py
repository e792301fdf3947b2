"""Failure injection: make a named platform call raise or return a value."""

from __future__ import annotations

import functools

_RAISE = object()


class Win32Error(RuntimeError):
    """A failed platform call, shaped like pywin32's error:
    (winerror, funcname, strerror)."""

    def __init__(self, winerror: int, funcname: str, strerror: str):
        super().__init__(winerror, funcname, strerror)
        self.winerror = winerror
        self.funcname = funcname
        self.strerror = strerror

    def __str__(self):
        return f"({self.winerror}, '{self.funcname}', '{self.strerror}')"


ERROR_INVALID_WINDOW_HANDLE = 1400
ERROR_ACCESS_DENIED = 5
ERROR_CLIPBOARD_NOT_OPEN = 1418
ERROR_INJECTED = 0x20000000 | 1  # an application-defined code


class Fault:
    def __init__(self, name, *, error, result, times, when):
        self.name = name
        self.error = error
        self.result = result
        self.remaining = times
        self.when = when
        self.hits = 0

    def matches(self, args) -> bool:
        if self.remaining is not None and self.remaining <= 0:
            return False
        return self.when is None or bool(self.when(*args))

    def fire(self):
        self.hits += 1
        if self.remaining is not None:
            self.remaining -= 1
        if self.result is _RAISE:
            error = self.error
            if error is None or error is True:
                error = Win32Error(ERROR_INJECTED, self.name, "injected failure")
            elif isinstance(error, type):
                error = error(f"injected failure of {self.name}")
            raise error
        return self.result


class Faults:
    """Registry of injected failures, looked up by call name.

    `inject("GetWindowRect")` makes every call raise a Win32Error;
    `inject("FindWindow", returns=0)` makes it answer 0;
    `inject("GetClipboardData", returns=None, times=1)` once;
    `when=lambda hwnd, *rest: hwnd == w.hwnd` limits it to some arguments.
    UI Automation operations are named "uia.<Operation>" (their first
    argument is the element). The most recently injected fault wins.
    """

    def __init__(self):
        self._faults: list[Fault] = []

    def inject(self, name: str, *, raises=None, returns=_RAISE, times: int | None = None, when=None) -> Fault:
        if raises is not None and returns is not _RAISE:
            raise ValueError("inject either raises= or returns=, not both")
        fault = Fault(name, error=raises, result=returns, times=times, when=when)
        self._faults.append(fault)
        return fault

    def clear(self, name: str | None = None) -> None:
        self._faults = [f for f in self._faults if name is not None and f.name != name]

    def check(self, name: str, args):
        """(True, value) when a fault fires (or it raises), else (False, None)."""
        for fault in reversed(self._faults):
            if fault.name == name and fault.matches(args):
                return True, fault.fire()
        return False, None


def platform_call(fn):
    """Marks a desktop method as a platform call subject to injection."""
    name = fn.__name__

    @functools.wraps(fn)
    def call(self, *args, **kwargs):
        fired, value = self.faults.check(name, args)
        if fired:
            return value
        return fn(self, *args, **kwargs)

    call.platform_call = True
    return call
