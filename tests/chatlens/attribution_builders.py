"""Small builders of items, OCR lines and cards for the attribution and file-card tests."""
from __future__ import annotations

import inspect

import pytest

import kestrix.chatlens as cl

TEXT_CLASS = "Vodizu::ChatTextItemView"


def item(name="", side="left", rect=(0, 100, 200, 140), kind="message", **extras):
    """A PseudoItem; `extras` keywords become its extras map."""
    return cl.PseudoItem(name=name, class_name=TEXT_CLASS, side=side, rect=tuple(rect), kind=kind,
                         extras=dict(extras))


def row(sender, rect=(0, 60, 120, 80)):
    """A left sender row as the label passes build it."""
    return item(sender + " ", rect=rect, kind="sender", role="sender_label", sender=sender)


def box(text, x1, y1, x2, y2):
    return cl.OcrBox(text=text, score=0.95, x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2))


def senders(items):
    return [it.extras.get("sender", "") for it in items]


def bound(name: str) -> bool:
    """Whether the module function has its implementation in this build."""
    fn = getattr(cl, name)
    try:
        fn(**{p: None for p in inspect.signature(fn).parameters})
    except NotImplementedError:
        return False
    except Exception:
        return True
    return True


def needs_binding(name: str, owner: str):
    """Marks a test of a function whose binding another concern registers."""
    return pytest.mark.xfail(not bound(name), raises=NotImplementedError, strict=True,
                             reason=f"{name} is bound by {owner}, not wired into this build yet")
