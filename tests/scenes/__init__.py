"""Scene maker: screenshots of the chat client's windows, with ground truth.

Describe a scene with `ChatScene` (entries `Time`, `Notice`, `Text`,
`Quote`, `Picture`, `Video`, `Voice`, `File`) or `SessionListScene` (rows
`SessionRow`, `StickyFold`), then `render` it: the result holds the RGB
image and a `Truth` per visible item (kind, side, sender, text, rect in
screen pixels).  A scene's `scale` and `font` set its display scale and its
face; a chat's `palette` its colours, `spacing` the gaps between entries;
`jpeg_quality` hands on the screenshot as a JPEG copy.  `library` has ready
scenes; `generator` draws random ones from a seed (the seed sets
`gen-tune`, `gen-study` and `gen-check`, scored by `set_scoring`);
`ocr_cache` runs the real OCR engine on a scene once.
"""
from .library import (LIBRARY, demo_scene, library_names, library_scene, render_demo_scene,
                      render_library_scene)
from .model import (ChatScene, File, Notice, Picture, Quote, RenderedScene, SessionListScene,
                    SessionRow, StickyFold, Text, Time, Truth, Video, Voice)
from .render import render

__all__ = [
    "ChatScene", "File", "LIBRARY", "Notice", "Picture", "Quote", "RenderedScene",
    "SessionListScene", "SessionRow", "StickyFold", "Text", "Time", "Truth", "Video", "Voice",
    "demo_scene", "library_names", "library_scene", "render", "render_demo_scene",
    "render_library_scene",
]
