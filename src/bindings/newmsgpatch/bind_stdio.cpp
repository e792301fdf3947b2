// Standard output made safe for pipes: re-opened once as UTF-8, errors
// ignored, line-buffered and written through.
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"

namespace kx::newmsgpatch::bind {

namespace {

using namespace pyb::literals;

// Is the stream a terminal? One without `isatty` is not.
bool is_terminal(const pyb::object& stream) {
  pyb::object isatty = attr_or_none(stream, "isatty");
  return !isatty.is_none() && truthy(isatty());
}

// The stream that standard output replaces is flushed and kept: a wrapper
// that nobody else holds would close the shared buffer when collected.
void replace_stdout(pyb::module_& sys, const pyb::object& old) {
  pyb::object flush = attr_or_none(old, "flush");
  if (!flush.is_none()) flush();
  pyb::object wrapper = pyb::module_::import("io").attr("TextIOWrapper")(
      old.attr("buffer"), "encoding"_a = "utf-8", "errors"_a = "ignore", "line_buffering"_a = true,
      "write_through"_a = true);
  module_attr("_REPLACED_STDOUTS").attr("append")(old);
  sys.attr("stdout") = wrapper;
}

}  // namespace

void ensure_stdio_pipe_safe() {
  if (truthy(module_attr("_STDIO_FIXED"))) return;
  try {
    pyb::module_ sys = pyb::module_::import("sys");
    pyb::object out = sys.attr("stdout");
    if (pyb::hasattr(out, "buffer") && !is_terminal(out)) replace_stdout(sys, out);
    set_module_attr("_STDIO_FIXED", pyb::bool_(true));
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
  } catch (const PyHostFailure&) {
  }
}

void bind_stdio(pyb::module_& native) { native.def("ensure_stdio_pipe_safe", &ensure_stdio_pipe_safe); }

}  // namespace kx::newmsgpatch::bind
