"""A second chat-screenshot renderer, drawn apart from the first: scenes of a
desktop chat client's message list (and session list) with their ground truth."""
from .model import BlindRow, BlindScene, BlindTruth
from .plan import BLIND_SEEDS
from .scene import render_blind

__all__ = ["BLIND_SEEDS", "BlindRow", "BlindScene", "BlindTruth", "render_blind"]
