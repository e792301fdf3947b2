#include "chatlens/context/step_trace.hpp"

#include <atomic>
#include <cstdlib>

namespace kx::chatlens {
namespace {

// Each analysis that traces gets its own number within the process.
std::atomic<long> next_analysis{1};

void append_json_string(std::string& out, const std::string& utf8) {
  out += '"';
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

void append_item(std::string& out, const PseudoItem& it) {
  out += "{\"name\": ";
  append_json_string(out, py::to_utf8(it.name));
  out += ", \"kind\": ";
  append_json_string(out, py::to_utf8(it.kind));
  out += ", \"side\": ";
  append_json_string(out, py::to_utf8(it.side));
  out += ", \"rect\": [" + std::to_string(it.rect.x1) + ", " + std::to_string(it.rect.y1) + ", " +
         std::to_string(it.rect.x2) + ", " + std::to_string(it.rect.y2) + "], \"sender\": ";
  append_json_string(out, py::to_utf8(it.extras.get_text("sender")));
  out += '}';
}

}  // namespace

std::unique_ptr<StepTrace> StepTrace::from_environment() {
  const char* path = std::getenv(kTraceVariable);
  if (!path || !*path) return nullptr;
  std::FILE* file = std::fopen(path, "a");
  if (!file) return nullptr;
  return std::make_unique<StepTrace>(file);
}

StepTrace::StepTrace(std::FILE* file) : file_(file), analysis_(next_analysis++) {}

StepTrace::~StepTrace() { std::fclose(file_); }

void StepTrace::write(const std::string& step, const Items& items) {
  std::string line = "{\"analysis\": " + std::to_string(analysis_) + ", \"step\": ";
  append_json_string(line, step);
  line += ", \"items\": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) line += ", ";
    append_item(line, items[i]);
  }
  line += "]}\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace kx::chatlens
