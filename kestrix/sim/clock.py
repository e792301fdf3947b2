"""Virtual time: sleeping advances it at once and runs what was scheduled."""

from __future__ import annotations

import heapq
import itertools

# A fixed wall-clock start keeps scenes reproducible (2025-06-15 08:00 UTC).
DEFAULT_EPOCH = 1_749_974_400.0


class VirtualClock:
    """Wall, monotonic and performance time that only moves when slept on.

    `sleep(s)` runs, in time order, every event scheduled up to now + s (each
    sees the clock at its own due time) and then leaves the clock at
    now + s. `on_advance` hooks run before every advance (the desktop
    delivers its posted messages there).
    """

    def __init__(self, epoch: float = DEFAULT_EPOCH):
        self._epoch = float(epoch)
        self._elapsed = 0.0
        self._queue: list = []
        self._order = itertools.count()
        self.on_advance: list = []
        self.slept = 0.0  # total seconds slept, for assertions

    # -- reading -------------------------------------------------------------
    def time(self) -> float:
        return self._epoch + self._elapsed

    def monotonic(self) -> float:
        return 1000.0 + self._elapsed

    def perf_counter(self) -> float:
        return 500.0 + self._elapsed

    @property
    def elapsed(self) -> float:
        """Seconds since the clock started."""
        return self._elapsed

    # -- scheduling ------------------------------------------------------------
    def after(self, seconds: float, action) -> None:
        """Run `action()` once `seconds` of virtual time have passed."""
        heapq.heappush(self._queue, (self._elapsed + max(0.0, float(seconds)), next(self._order), action))

    def every(self, interval: float, action, *, start: float | None = None) -> None:
        """Run `action()` every `interval` seconds until it returns False."""
        interval = float(interval)
        if interval <= 0:
            raise ValueError("interval must be > 0")

        def tick():
            if action() is not False:
                self.after(interval, tick)

        self.after(interval if start is None else start, tick)

    # -- advancing -------------------------------------------------------------
    def sleep(self, seconds: float) -> None:
        seconds = float(seconds)
        if seconds != seconds:  # NaN: what time.sleep refuses too
            raise ValueError("sleep length must be a number")
        if seconds < 0:
            raise ValueError("sleep length must be non-negative")
        self.slept += seconds
        self.advance(seconds)

    def advance(self, seconds: float) -> None:
        for hook in list(self.on_advance):
            hook()
        target = self._elapsed + max(0.0, float(seconds))
        while self._queue and self._queue[0][0] <= target:
            due, _, action = heapq.heappop(self._queue)
            self._elapsed = max(self._elapsed, due)
            action()
            for hook in list(self.on_advance):
                hook()
        self._elapsed = target

    def run_pending(self) -> None:
        """Run what is due now without moving the clock."""
        self.advance(0.0)
