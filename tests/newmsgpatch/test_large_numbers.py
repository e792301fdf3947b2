"""Numbers beyond 64 bits from the host's settings and methods and from
callers are taken by value, as Python compares them: a pick limit of 10**20
picks everything, a history ring of 2**63 keeps everything, and a last own
index of ±10**20 lies after or before every message."""
import pytest

from kestrix.param import ZoParam

from .test_polling import texts


@pytest.fixture
def polled(nmp, chat):
    nmp._patch_chatbox(chat)
    chat.get_new_msgs()          # the baseline
    return chat


@pytest.mark.parametrize("limit, expected", [(10 ** 20, ["a", "b", "c"]), (2 ** 63, ["a", "b", "c"]),
                                             (-(10 ** 20), ["a"])])
def test_a_pick_limit_beyond_64_bits_is_compared_by_value(polled, monkeypatch, limit, expected):
    monkeypatch.setattr(ZoParam, "GET_NEXT_MAX_DELIVER_PER_ROUND", limit)
    polled.say("a", "b", "c")
    assert texts(polled.get_new_msgs()) == expected


@pytest.mark.parametrize("cap", [2 ** 63, 10 ** 30])
def test_a_history_ring_beyond_64_bits_keeps_every_message(polled, monkeypatch, cap):
    monkeypatch.setattr(ZoParam, "GET_NEXT_DELIVERED_HISTORY_MAX", cap, raising=False)
    polled.say("a", "b")
    assert texts(polled.get_new_msgs()) == ["a", "b"]
    assert len(polled.rings["张三"]) == len(polled.delivered_keys["张三"])
    polled.say("c")
    assert texts(polled.get_new_msgs()) == ["c"]


@pytest.mark.parametrize("last_own, expected", [(10 ** 20, []), (-(10 ** 20), ["早上好", "a"])])
def test_a_last_own_index_beyond_64_bits_is_compared_by_value(nmp, chat, monkeypatch, last_own, expected):
    chat.say("a")
    monkeypatch.setattr(chat, "_get_viewport_last_self_index", lambda items: last_own)
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == expected


@pytest.mark.parametrize("max_pick, expected", [(10 ** 20, ["a", "b"]), (-(10 ** 20), ["a"])])
def test_a_pick_argument_beyond_64_bits_is_compared_by_value(nmp, chat, max_pick, expected):
    chat.say("a", "b")
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat, max_pick=max_pick)) == expected


def test_a_pick_argument_that_is_no_whole_number_is_a_type_error_naming_it(nmp, chat):
    with pytest.raises(TypeError, match="max_pick must be int, not float"):
        nmp._deskpilot_collect_new_friend_msgs(chat, max_pick=2.5)
