"""Standard output made safe for pipes, once per process."""
import gc
import io
import sys

import pytest


@pytest.fixture
def unfixed(nmp, monkeypatch):
    monkeypatch.setattr(nmp, "_STDIO_FIXED", False)
    monkeypatch.setattr(nmp, "_REPLACED_STDOUTS", [])
    return nmp


class Terminal(io.StringIO):
    buffer = io.BytesIO()

    def isatty(self):
        return True


class NoIsatty:
    buffer = io.BytesIO()

    def write(self, text):
        return len(text)


def test_a_piped_stdout_becomes_utf8_line_buffered(unfixed, monkeypatch):
    buffer = io.BytesIO()
    monkeypatch.setattr(sys, "stdout", io.TextIOWrapper(buffer, encoding="ascii"))
    unfixed.ensure_stdio_pipe_safe()
    out = sys.stdout
    assert (out.encoding, out.errors, out.line_buffering, out.write_through) == ("utf-8", "ignore", True, True)
    assert out.buffer is buffer and unfixed._STDIO_FIXED is True
    print("你好\ud800")
    assert buffer.getvalue() == "你好\n".encode()
    unfixed.ensure_stdio_pipe_safe()
    assert sys.stdout is out


def test_the_replaced_wrapper_does_not_close_the_shared_buffer(unfixed, monkeypatch):
    # the logger's wrapper over a pipe: nobody else holds it once replaced
    buffer = io.BytesIO()
    monkeypatch.setattr(sys, "stdout", io.TextIOWrapper(buffer, encoding="utf-8"))
    sys.stdout.write("之前 ")
    unfixed.ensure_stdio_pipe_safe()
    gc.collect()
    print("之后")
    assert buffer.getvalue() == "之前 之后\n".encode()


@pytest.mark.parametrize("stream", [Terminal(), NoIsatty(), io.StringIO()], ids=["terminal", "no isatty", "no buffer"])
def test_streams_left_in_place_still_count_as_fixed(unfixed, monkeypatch, stream):
    monkeypatch.setattr(sys, "stdout", stream)
    unfixed.ensure_stdio_pipe_safe()
    assert (sys.stdout is stream) is not isinstance(stream, NoIsatty)
    assert unfixed._STDIO_FIXED is True


def test_a_failing_replacement_is_retried_at_the_next_poll(unfixed, monkeypatch, main_window):
    class Broken(io.StringIO):
        buffer = object()   # no binary stream behind it

    monkeypatch.setattr(sys, "stdout", Broken())
    assert unfixed.ensure_stdio_pipe_safe() is None
    assert unfixed._STDIO_FIXED is False
    pipe = io.BytesIO()
    monkeypatch.setattr(sys, "stdout", io.TextIOWrapper(pipe))
    from .fake_host import Client

    client = unfixed.apply_deskpilot_get_next_patches(Client(main_window))
    assert unfixed._STDIO_FIXED is True and sys.stdout.buffer is pipe
