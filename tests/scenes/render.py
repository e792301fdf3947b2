"""One entry point for every kind of scene."""
from __future__ import annotations

import dataclasses
import io

from PIL import Image

from .chat import render_chat
from .model import ChatScene, RenderedScene, Scene, SessionListScene
from .sessions import render_session_list


def recompressed(shown: RenderedScene, quality: int | None) -> RenderedScene:
    """The scene as a JPEG of `quality` shows it once read back (Pillow's
    default 4:2:0 chroma subsampling); unchanged for None.  The truth stays."""
    if quality is None:
        return shown
    buffer = io.BytesIO()
    shown.image.save(buffer, format="JPEG", quality=quality)
    buffer.seek(0)
    with Image.open(buffer) as decoded:
        image = decoded.convert("RGB")
    return dataclasses.replace(shown, image=image)


def render(scene: Scene) -> RenderedScene:
    """Render a chat or session-list scene into its image and truth."""
    if isinstance(scene, ChatScene):
        return recompressed(render_chat(scene), scene.jpeg_quality)
    if isinstance(scene, SessionListScene):
        return recompressed(render_session_list(scene), scene.jpeg_quality)
    raise TypeError(f"not a scene: {scene!r}")
