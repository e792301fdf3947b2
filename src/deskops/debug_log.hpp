// A module's debug print: lines go to a sink that the binding installs
// (standard output, behind the module's switch). The core only hands over
// the finished text, tag included.
#pragma once

#include <functional>
#include <string_view>

#include "common/pysem/text.hpp"

namespace kx::deskops {

using Text = kx::py::Text;
using LogSink = std::function<void(const Text&)>;

class DebugLog {
 public:
  void set_sink(LogSink sink) { sink_ = std::move(sink); }
  // Never throws: a failing print is ignored.
  void operator()(const Text& line) const;
  void operator()(std::string_view utf8) const { (*this)(kx::py::T(utf8)); }

 private:
  LogSink sink_;
};

// Joins pieces of UTF-8 or code-point text and numbers into one line.
Text cat(std::initializer_list<Text> parts);
Text num(long long value);
Text num(double value);  // Python's repr of a float ("3.0", "0.5")

}  // namespace kx::deskops
