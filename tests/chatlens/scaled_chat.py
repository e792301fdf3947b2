"""A chat scene drawn at a display scale: every size of `scenes.style` (fonts,
paddings, gaps, avatars) times the scale, as the client draws at 125 % to
175 %, and the view as much wider."""
from __future__ import annotations

import contextlib
from dataclasses import replace
from typing import Iterator

from scenes import ChatScene, RenderedScene, render, style


def _scaled_sizes(scale: float) -> dict[str, int]:
    return {name: max(1, round(value * scale)) for name, value in vars(style).items()
            if name.isupper() and type(value) is int}


@contextlib.contextmanager
def _style_at(scale: float) -> Iterator[None]:
    sizes = _scaled_sizes(scale)
    kept = {name: getattr(style, name) for name in sizes}
    for name, value in sizes.items():
        setattr(style, name, value)
    try:
        yield
    finally:
        for name, value in kept.items():
            setattr(style, name, value)


def render_scaled(scene: ChatScene, scale: float) -> RenderedScene:
    with _style_at(scale):
        return render(replace(scene, width=round(scene.width * scale)))


def analysed_scaled(scene: ChatScene, scale: float) -> tuple[RenderedScene, list]:
    """The scene at `scale` and the items of its pseudo tree from perfect rows."""
    import kestrix.chatlens as cl
    from scenes.scoring import perfect_rows

    shown = render_scaled(scene, scale)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]
