"""An analysis given a crop engine reads every crop with it: the module's
own engine is never asked, in either tree (a voice label read again in the
clean-up of the message list had gone to the module's engine)."""
import pytest

import kestrix.chatlens as cl
from scenes import render
from scenes.scoring import scoring_scene

SCENES = ("media_pairs", "media", "group", "short_replies", "voice_transcripts", "session_list")


class CountingEngine:
    def __init__(self, engine):
        self._engine = engine
        self.reads = 0

    def __call__(self, image, **options):
        self.reads += 1
        return self._engine(image, **options)


@pytest.fixture(scope="module")
def engine_scenes(scene_ocr):
    return [(scene, scene_ocr.rows(scene)) for scene in (render(scoring_scene(n)) for n in SCENES)]


@pytest.mark.parametrize("tree", ["pseudo", "flat"])
def test_the_given_engine_reads_every_crop(engine_scenes, tree, monkeypatch):
    real = cl._get_crop_ocr_engine()
    module_engine = CountingEngine(real)
    monkeypatch.setattr(cl, "_get_crop_ocr_engine", lambda: module_engine)
    given = CountingEngine(real)
    for scene, rows in engine_scenes:
        if tree == "pseudo":
            cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=given)
        else:
            cl.build_ocr_flat_tree(rows, origin=scene.origin, image_size=scene.image.size,
                                   image_obj=scene.image, ocr_engine=given)
    assert given.reads > 0
    assert module_engine.reads == 0
