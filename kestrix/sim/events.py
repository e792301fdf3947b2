"""What happened on the simulated desktop: events for handlers and the log."""

from __future__ import annotations

from dataclasses import dataclass, field


@dataclass
class Event:
    """One thing that happened: given to handlers and kept in the log.

    `kind` is one of "move", "down", "up", "click", "double_click",
    "right_click", "wheel", "key_down", "key_up", "message", "invoke",
    "scroll", "focus", "foreground", "clipboard", "close", "terminate".
    `target` is the element (or window) it went to; the other fields are
    filled as the kind needs: a screen point, a button, a wheel delta, a key
    name with the modifiers held ("Ctrl+C"), a message, a hold time.
    """

    kind: str
    time: float
    target: object = None
    x: int | None = None
    y: int | None = None
    button: str | None = None
    delta: int | None = None
    key: str | None = None
    vk: int | None = None
    char: str | None = None
    combo: str | None = None
    held: float | None = None
    message: int | None = None
    wparam: int | None = None
    lparam: int | None = None
    posted: bool | None = None
    horizontal: int | None = None
    vertical: int | None = None
    extra: dict = field(default_factory=dict)
    desktop: object = field(default=None, repr=False, compare=False)
    # The element that first received a bubbling event.
    origin: object = field(default=None, repr=False, compare=False)

    @property
    def target_name(self):
        return getattr(self.target, "name", None) if not hasattr(self.target, "title") else self.target.title


class InputLog:
    """The ordered record of input, messages and clipboard changes."""

    def __init__(self):
        self.events: list[Event] = []

    def add(self, event: Event) -> Event:
        self.events.append(event)
        return event

    def clear(self) -> None:
        self.events.clear()

    def of(self, *kinds: str) -> list[Event]:
        return [e for e in self.events if e.kind in kinds]

    def kinds(self) -> list[str]:
        return [e.kind for e in self.events]

    def combos(self) -> list[str]:
        """The key combinations pressed, in order ("Ctrl+C", "Enter", ...)."""
        return [e.combo for e in self.events if e.kind == "key_down" and e.combo]

    def clicks(self) -> list:
        """The targets of the clicks, in order."""
        return [e.target for e in self.events if e.kind == "click"]

    def messages(self, message: int | None = None) -> list[Event]:
        return [e for e in self.events if e.kind == "message" and (message is None or e.message == message)]

    def __len__(self):
        return len(self.events)

    def __iter__(self):
        return iter(self.events)
