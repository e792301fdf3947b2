"""Small builders for the analyser's records in tests."""
import kestrix.chatlens as cl


def item(name="", rect=(0, 0, 0, 0), *, side="left", kind="message", class_name="Vodizu::ChatTextItemView",
         aid="", **extras):
    return cl.PseudoItem(name=name, class_name=class_name, aid=aid, side=side, rect=tuple(rect),
                         selected=False, kind=kind, extras=dict(extras))


def box(text, x1, y1, x2, y2, score=0.9):
    return cl.OcrBox(text=text, score=score, x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2))


def names(items):
    return [it.name for it in items]
