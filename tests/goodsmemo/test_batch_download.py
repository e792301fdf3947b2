"""Notes over the 100 MB archive limit: photos downloaded in batches of 20
from the select page, each photo once and in page order."""

import pytest

from kestrix import sim
from kestrix.sim import scenes

VIDEOS_AT = (7, 22, 40)
EMPTY = {"texts": [], "images": [], "content": []}
WATCHDOG = 900.0  # virtual seconds a run may take at most


def items_of(photos=45, videos_at=VIDEOS_AT, hidden=()):
    kinds = ["photo"] * photos
    for at in videos_at:
        kinds.insert(at, "video")
    for at in hidden:
        kinds[at] = "hidden"
    return kinds


def photo_indices(kinds):
    return [i for i, k in enumerate(kinds) if k != "video"]


def note_of(kinds):
    return [("text", "多图笔记")] + [("video",) if k == "video" else ("image",) for k in kinds]


def above_primary():
    return sim.Desktop([sim.Monitor((0, 0, 1920, 1080), (0, 0, 1920, 1040), primary=True),
                        sim.Monitor((0, -1080, 1920, 0), (0, -1080, 1920, -40))])


@pytest.fixture
def high_desk():
    """A desktop with a second monitor above the primary one."""
    desktop = above_primary()
    with sim.installed(desktop):
        desktop.clock.after(WATCHDOG, _out_of_time)
        yield desktop


def _out_of_time():
    raise RuntimeError("virtual time ran out: the flow did not end")


def run_note(gm, desk, kinds, *, via="notice", **options):
    scenes.main_window(desk)
    opens = scenes.select_page_after(kinds, **options)
    after = scenes.notice_after(opens) if via == "notice" else opens
    scene = scenes.note_window(desk, note_of(kinds), rect=(100, -1080, 800, -40), after_confirm=after)
    record = gm.process_goodsmemo_miniapp()
    return scene, record


def downloaded_indices(record):
    return [int(p.read_bytes()[len(b"photo-"):]) for p in record["images"]]


@pytest.mark.parametrize("via", ["notice", "select_page"])
def test_forty_five_photos_come_in_three_batches_each_once_in_page_order(gm, high_desk, via):
    kinds = items_of()
    scene, record = run_note(gm, high_desk, kinds, via=via)
    page = scene.select_page
    assert [len(a) for a in page.archives] == [20, 20, 5]
    assert downloaded_indices(record) == photo_indices(kinds)
    assert not any(page.items[i]["kind"] == "video" for i in page.toggled)
    assert record["texts"] == ["多图笔记"] and len(record["images"]) == 45
    assert scene.window.destroyed


@pytest.mark.parametrize("options, expected", [
    ({"lost_confirmations": {1}}, "all"),                   # Save As missing once: the batch is tried again
    ({"lost_confirmations": {2}}, "all"),
    ({"notice_confirmations": {2}}, "all"),                # the notice mid-batch counts as a lost batch
    ({"ignored_clears": 1}, "all"),                        # a clear that did not take is clicked again
    ({"dead_clicks": {12: 1, 30: 1}}, "all"),               # a click that did not take is tried on a later screen
    ({"lost_confirmations": {1, 2}}, "none"),                  # lost twice: nothing later moves into its slots
    ({"lost_confirmations": {2, 3}}, "first"),
    ({"ignored_clears": -1}, "first"),                     # ticks that stay: no batch is downloaded twice
])
def test_batch_faults(gm, high_desk, options, expected):
    kinds = items_of()
    _, record = run_note(gm, high_desk, kinds, **options)
    photos = photo_indices(kinds)
    want = {"all": photos, "first": photos[:20], "none": []}[expected]
    assert downloaded_indices(record) == want


def test_photos_whose_thumbnail_is_not_exposed_are_ticked_by_their_box(gm, high_desk):
    kinds = items_of(hidden=(3, 25, 31))
    scene, record = run_note(gm, high_desk, kinds)
    assert downloaded_indices(record) == photo_indices(kinds)


def test_a_window_gone_in_the_middle_of_a_batch_ends_the_run(gm, high_desk):
    def gone(scene):
        scene.select_page = scenes.batch_select_page(high_desk, items_of(), app=scene.window)
        high_desk.clock.after(12.0, lambda: high_desk.destroy(scene.window))

    scenes.main_window(high_desk)
    scenes.note_window(high_desk, note_of(items_of()), rect=(100, -1080, 800, -40), after_confirm=gone)
    start = high_desk.clock.elapsed
    assert gm.process_goodsmemo_miniapp() == EMPTY
    assert high_desk.clock.elapsed - start < 200


def test_a_first_thumbnail_that_vanishes_before_the_long_press_log_does_not_end_the_download(gm, lines):
    """The flow logs the first photo's rectangle before pressing it; a read
    that fails there (the control went away) is written as unknown."""
    def run(fail_at=None):
        desk = sim.Desktop()
        with sim.installed(desk):
            page = scenes.batch_select_page(desk, ["photo"] * 5)
            thumb = page.items[0]["thumb"]
            reads = []

            def read(element):
                if element is thumb:
                    reads.append(len(reads) + 1)
                    return reads[-1] == fail_at
                return False

            before_press = []
            desk.faults.inject("uia.BoundingRectangle", when=read)
            desk.faults.inject("uia.MoveCursorToInnerPos", when=lambda e: e is thumb and before_press.append(len(reads)))
            media = gm._download_selective_media_batches(page.window.hwnd)
            return media, before_press[0]

    _, reads_before_press = run()
    # the press reads the rectangle twice itself; the log's read comes just before
    media, _ = run(fail_at=reads_before_press - 2)
    assert [p.read_bytes() for p in media] == [b"photo-%03d" % i for i in range(5)]
    assert "[Select] 首张素材 Rect=(?) 将在中心长按3秒" in lines()
