# The module's functions and the factories of the replacement methods, built
# by one function so that they reach the native operations through a closure
# rather than a module name.


def _kx_define(_native):
    global apply_deskpilot_get_next_patches, deskpilot_poll_listen_chat_messages, ensure_stdio_pipe_safe
    global _deskpilot_chat_key, _deskpilot_bootstrapped_chats, _deskpilot_try_cold_bootstrap
    global _deskpilot_collect_new_friend_msgs, _mark_im_msgs_consumed, _mark_sidebar_unread_msgs
    global _patch_chatbox, _patch_main_wnd, _resolve_user_callback
    global _kx_replace_emit, _kx_replace_sidebar_delivery, _kx_replace_viewport, _kx_replace_sync
    global _kx_replace_poll, _kx_replace_main_poll, _kx_replace_client_poll, _kx_replace_client_new

    def apply_deskpilot_get_next_patches(im_client: Any) -> Any:
        """在 ``DeskPilot.im_client()`` 创建实例后调用；同一客户端只打一次补丁。"""
        return _native.apply_patches(im_client)

    def deskpilot_poll_listen_chat_messages(chat_api, *, fetch_sender=False, callback=None, use_profile_sender=False):
        """轮询一个聊天子窗口：首轮为基线；返回 {"chat_name", "chat_type", "msg"}。"""
        return _native.listen(chat_api, fetch_sender, callback, use_profile_sender)

    def ensure_stdio_pipe_safe():
        """标准输出为管道时改为 UTF-8、忽略错误、行缓冲（每进程一次）。"""
        _native.ensure_stdio_pipe_safe()

    def _deskpilot_chat_key(chat):
        return _native.chat_key(chat)

    def _deskpilot_bootstrapped_chats(chat):
        return _native.bootstrapped_chats(chat)

    def _deskpilot_try_cold_bootstrap(chat, *, max_pick=999):
        return _native.try_cold_bootstrap(chat, max_pick)

    def _deskpilot_collect_new_friend_msgs(chat, max_pick=30):
        return _native.collect_new_friend_msgs(chat, max_pick)

    def _mark_im_msgs_consumed(chat, msgs, *, quiet=False):
        _native.mark_consumed(chat, msgs, quiet)

    def _mark_sidebar_unread_msgs(chatbox, msgs):
        _native.mark_sidebar_unread(chatbox, msgs)

    def _patch_chatbox(chat):
        _native.patch_chatbox(chat)

    def _patch_main_wnd(api):
        _native.patch_main_wnd(api)

    def _resolve_user_callback(chatbox, callback):
        return _native.resolve_user_callback(chatbox, callback)

    # Replacement methods, one factory each. The host calls them as it called
    # its own methods; they close over the object and the replaced method.

    def _kx_replace_emit(chat, orig_emit):
        def _emit_msg_callback(msg, callback, fetch_sender, chat_type=None, chat_name=None, use_profile_sender=False,
                               *, dedupe_get_next_by_content=True):
            return _native.emit(chat, orig_emit, msg, callback, fetch_sender, chat_type, chat_name,
                                use_profile_sender, dedupe_get_next_by_content)

        return _emit_msg_callback

    def _kx_replace_sidebar_delivery(chat):
        def _deliver_sidebar_unread_pick_direct(pick, n_unread: int, *, callback, fetch_sender: bool, chat_name=None,
                                                expected_chat_type=None, use_profile_sender: bool = False):
            return _native.deliver_sidebar(chat, pick, n_unread, callback, fetch_sender, chat_name,
                                           expected_chat_type, use_profile_sender)

        return _deliver_sidebar_unread_pick_direct

    def _kx_replace_viewport(chat, orig_viewport):
        @functools.wraps(orig_viewport)
        def get_viewport_friend_msgs_for_unread(unread_count, *, chat_name=None, fetch_sender=False, callback=None,
                                                use_profile_sender=False, expected_chat_type=None,
                                                fast_after_sidebar_click=False):
            return _native.viewport_for_unread(chat, orig_viewport, unread_count, chat_name, fetch_sender, callback,
                                               use_profile_sender, expected_chat_type, fast_after_sidebar_click)

        return get_viewport_friend_msgs_for_unread

    def _kx_replace_sync(chat, orig_sync):
        @functools.wraps(orig_sync)
        def _sync_viewport_after_sidebar_delivery(chat_name=None, delivered_msgs=None):
            return _native.sync_after_delivery(chat, orig_sync, chat_name, delivered_msgs)

        return _sync_viewport_after_sidebar_delivery

    def _kx_replace_poll(chat, orig_get_new_msgs):
        @functools.wraps(orig_get_new_msgs)
        def get_new_msgs_deskpilot():
            return _native.poll_new_msgs(chat)

        return get_new_msgs_deskpilot

    def _kx_replace_main_poll(api, orig_sidebar):
        @functools.wraps(orig_sidebar)
        def _get_next_new_message(filter_mute=False, fetch_sender=False, callback=None, use_profile_sender=False):
            return _native.main_next_new_message(api, orig_sidebar, filter_mute, fetch_sender, callback,
                                                 use_profile_sender)

        return _get_next_new_message

    def _kx_replace_client_poll(api, orig_gnm):
        @functools.wraps(orig_gnm)
        def GetNextNewMessage(*args, callback=None, **kwargs):
            return _native.client_next_new_message(api, orig_gnm, args, kwargs, callback)

        return GetNextNewMessage

    def _kx_replace_client_new(orig_gnew):
        @functools.wraps(orig_gnew)
        def GetNewMessage(*args, **kwargs):
            return _native.client_new_message(orig_gnew, args, kwargs)

        return GetNewMessage
