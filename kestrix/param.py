"""Settings of the package (`ZoParam`) and the result type of its
operations (`ZoResponse`)."""

from __future__ import annotations

import os


class _HomeFolder:
    """A folder under the user's home, read when asked (so that a home set
    after import counts). Assigning the attribute on the class replaces it."""

    def __init__(self, *parts: str):
        self.parts = parts

    def __get__(self, obj, owner) -> str:
        return os.path.join(os.path.expanduser("~"), *self.parts)


class ZoParam:
    # Display language of the client: "cn", "cn_t" or "en".
    LANGUAGE = "cn"
    # Most messages one new-message poll delivers.
    GET_NEXT_MAX_DELIVER_PER_ROUND = 30
    # Length to which a chat's delivered-message history is trimmed.
    GET_NEXT_DELIVERED_HISTORY_MAX = 100
    # Where saved media land unless a caller names a folder.
    DEFAULT_SAVE_PATH = _HomeFolder("Downloads", "kestrix")


class ZoResponse:
    """The outcome of an operation: true for success, false for failure."""

    __slots__ = ("status", "msg", "data")

    def __init__(self, status: str, msg: str = "", data=None):
        self.status = status
        self.msg = msg
        self.data = data

    @classmethod
    def success(cls, data=None, msg: str = "success") -> "ZoResponse":
        return cls("成功", msg, data)

    @classmethod
    def failure(cls, msg: str = "failure", data=None) -> "ZoResponse":
        return cls("失败", msg, data)

    def __bool__(self) -> bool:
        return self.status == "成功"

    def __eq__(self, other):
        if not isinstance(other, ZoResponse):
            return NotImplemented
        return (self.status, self.msg, self.data) == (other.status, other.msg, other.data)

    def __repr__(self):
        return f"<ZoResponse [{self.status}] {self.msg}>"
