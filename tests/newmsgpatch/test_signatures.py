"""The module's functions keep their documented names, parameters, defaults
and keyword-only markers."""
import inspect
from typing import Any

import pytest

P = inspect.Parameter
POS, KW, VAR, VARKW = P.POSITIONAL_OR_KEYWORD, P.KEYWORD_ONLY, P.VAR_POSITIONAL, P.VAR_KEYWORD
EMPTY = P.empty


def params(*rows):
    return [P(name, kind, default=default) for name, kind, default in rows]


FUNCTIONS = {
    "apply_deskpilot_get_next_patches": [P("im_client", POS, annotation=Any)],
    "deskpilot_poll_listen_chat_messages": params(("chat_api", POS, EMPTY), ("fetch_sender", KW, False),
                                                  ("callback", KW, None), ("use_profile_sender", KW, False)),
    "ensure_stdio_pipe_safe": [],
    "_deskpilot_chat_key": params(("chat", POS, EMPTY)),
    "_deskpilot_bootstrapped_chats": params(("chat", POS, EMPTY)),
    "_deskpilot_try_cold_bootstrap": params(("chat", POS, EMPTY), ("max_pick", KW, 999)),
    "_deskpilot_collect_new_friend_msgs": params(("chat", POS, EMPTY), ("max_pick", POS, 30)),
    "_mark_im_msgs_consumed": params(("chat", POS, EMPTY), ("msgs", POS, EMPTY), ("quiet", KW, False)),
    "_mark_sidebar_unread_msgs": params(("chatbox", POS, EMPTY), ("msgs", POS, EMPTY)),
    "_patch_chatbox": params(("chat", POS, EMPTY)),
    "_patch_main_wnd": params(("api", POS, EMPTY)),
    "_resolve_user_callback": params(("chatbox", POS, EMPTY), ("callback", POS, EMPTY)),
}


@pytest.mark.parametrize("name", FUNCTIONS)
def test_function_signature(nmp, name):
    fn = getattr(nmp, name)
    assert list(inspect.signature(fn).parameters.values()) == FUNCTIONS[name]
    assert fn.__module__ == "kestrix.auto.newmsgpatch" and fn.__qualname__ == name


def test_entry_point_annotations_and_module_state(nmp):
    sig = inspect.signature(nmp.apply_deskpilot_get_next_patches)
    assert sig.parameters["im_client"].annotation is Any and sig.return_annotation is Any
    assert len(nmp._PATCHED_CLIENTS) >= 0 and isinstance(nmp._STDIO_FIXED, bool)
    for name in ("functools", "io", "sys"):
        assert inspect.ismodule(getattr(nmp, name))


REPLACEMENTS = {
    "_emit_msg_callback": params(("msg", POS, EMPTY), ("callback", POS, EMPTY), ("fetch_sender", POS, EMPTY),
                                 ("chat_type", POS, None), ("chat_name", POS, None), ("use_profile_sender", POS, False),
                                 ("dedupe_get_next_by_content", KW, True)),
    "_deliver_sidebar_unread_pick_direct": [
        P("pick", POS), P("n_unread", POS, annotation=int), P("callback", KW), P("fetch_sender", KW, annotation=bool),
        P("chat_name", KW, default=None), P("expected_chat_type", KW, default=None),
        P("use_profile_sender", KW, default=False, annotation=bool)],
    "get_viewport_friend_msgs_for_unread": params(
        ("unread_count", POS, EMPTY), ("chat_name", KW, None), ("fetch_sender", KW, False), ("callback", KW, None),
        ("use_profile_sender", KW, False), ("expected_chat_type", KW, None), ("fast_after_sidebar_click", KW, False)),
    "_sync_viewport_after_sidebar_delivery": params(("chat_name", POS, None), ("delivered_msgs", POS, None)),
    "get_new_msgs": [],
    "_get_next_new_message": params(("filter_mute", POS, False), ("fetch_sender", POS, False), ("callback", POS, None),
                                    ("use_profile_sender", POS, False)),
    "GetNextNewMessage": params(("args", VAR, EMPTY), ("callback", KW, None), ("kwargs", VARKW, EMPTY)),
    "GetNewMessage": params(("args", VAR, EMPTY), ("kwargs", VARKW, EMPTY)),
}


@pytest.mark.parametrize("name", REPLACEMENTS)
def test_replacement_signature(nmp, client, name):
    nmp.apply_deskpilot_get_next_patches(client)
    owner = next(o for o in (client, client._api, client._api._chat_api) if name in vars(o))
    replacement = vars(owner)[name]
    assert list(inspect.signature(replacement, follow_wrapped=False).parameters.values()) == REPLACEMENTS[name]
