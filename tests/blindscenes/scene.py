"""Rendering a scene from its seed: the plan, the chat or session list, the
view onto it, its truth, and the JPEG round trip where one is drawn."""
from __future__ import annotations

import io
import random

from PIL import Image

from .chat import build_chat, view_offset
from .context import ChatContext
from .layout import paint_blocks
from .look import chat_look
from .model import BlindScene
from .plan import plan_scene
from .sessions import session_list
from .truth import ViewTruth


def jpeg_round_trip(image: Image.Image, quality: int) -> Image.Image:
    buffer = io.BytesIO()
    image.save(buffer, "JPEG", quality=quality)
    buffer.seek(0)
    with Image.open(buffer) as decoded:
        return decoded.convert("RGB")


def render_blind(seed: int) -> BlindScene:
    """The scene of `seed`: the same seed gives the same pixels and truth."""
    plan = plan_scene(seed)
    rng = random.Random(f"blindscenes-draw-{seed}")
    if plan.kind == "session":
        blocks, background = session_list(plan, rng)
        offset = 0
        avatars = True
    else:
        look = chat_look(plan, rng)
        ctx = ChatContext(look, rng, group=plan.kind == "group")
        blocks, content_height = build_chat(ctx, plan)
        offset = view_offset(plan, content_height, rng)
        background = look.background
        avatars = look.avatars
    image = Image.new("RGB", (plan.width, plan.height), background)
    paint_blocks(image, blocks, offset)
    view = ViewTruth(blocks, offset, plan.height, plan.origin).collect()
    if plan.jpeg is not None:
        image = jpeg_round_trip(image, plan.jpeg)
    info = {"kind": plan.kind, "scale": plan.scale, "font": plan.family, "palette": plan.palette,
            "jpeg": plan.jpeg, "avatars": avatars, "width": plan.width, "height": plan.height}
    return BlindScene(f"blind-{seed}", image, plan.origin, tuple(view.truth), tuple(view.rows), info,
                      tuple(view.dropped))
