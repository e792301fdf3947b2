"""新消息轮询补丁：按视口位置交付好友新消息，每个会话首轮静默建立基线。

宿主 ``DeskPilot.im_client()`` 创建客户端后调用::

    from kestrix.auto.newmsgpatch import apply_deskpilot_get_next_patches
    client = apply_deskpilot_get_next_patches(client)

独立聊天窗口轮询::

    from kestrix.auto.newmsgpatch import deskpilot_poll_listen_chat_messages
    res = deskpilot_poll_listen_chat_messages(chat_api, callback=on_msg)
    # {"chat_name": ..., "chat_type": ..., "msg": [...]}
"""

# Set-up of the module's namespace. Every operation runs in `_native`; the
# functions here give the module its state, the exact signatures of its
# functions and the replacement methods that the patches install.

import functools
import io
import sys
import weakref
from typing import Any

# Clients already patched, held weakly: a client is known as patched by its
# own marker, so a new client that reuses a collected one's identity number
# is patched all the same.
_PATCHED_CLIENTS = weakref.WeakSet()
# True once standard output was made safe for pipes.
_STDIO_FIXED = False
# Standard-output streams that the guard replaced, kept so that their
# finalisers never close the buffer the new stream shares.
_REPLACED_STDOUTS = []
