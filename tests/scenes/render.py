"""One entry point for every kind of scene."""
from __future__ import annotations

from .chat import render_chat
from .model import ChatScene, RenderedScene, Scene, SessionListScene
from .sessions import render_session_list


def render(scene: Scene) -> RenderedScene:
    """Render a chat or session-list scene into its image and truth."""
    if isinstance(scene, ChatScene):
        return render_chat(scene)
    if isinstance(scene, SessionListScene):
        return render_session_list(scene)
    raise TypeError(f"not a scene: {scene!r}")
