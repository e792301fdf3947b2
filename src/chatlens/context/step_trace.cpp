/*
 * Builds one JSON line per step in memory and hands it to the file in a single write. Between two
 * lines, crop reads on the thread add their notes to crop_reads_, whose address the constructor
 * installs; a line reports those notes, clears them and restarts the clock. Once the file has
 * failed, later lines are dropped.
 */
#include "chatlens/context/step_trace.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kx::chatlens {
namespace {

// Each analysis that traces gets its own number within the process.
std::atomic<long> next_analysis{1};

void append_size(std::string& out, int width, int height) {
  // Two 32-bit numbers of at most 11 characters, four characters of punctuation and the terminator
  // take 27 bytes, so the text is never cut.
  char text[32];
  std::snprintf(text, sizeof text, "[%d, %d]", width, height);
  out += text;
}

std::string milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", ms);
  return text;
}

// {"count": k, "engine_ms": t, "reads": [...]}
void append_crop_reads(std::string& out, const CropReadNotes& reads) {
  // Summed in a pass of its own because the total is printed before the list. A read made ahead
  // adds the time spent waiting for it.
  double total = 0.0;
  for (const NotedCropRead& r : reads) total += r.ms;
  out += "{\"count\": " + std::to_string(reads.size()) + ", \"engine_ms\": " + milliseconds(total) +
         ", \"reads\": [";
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (i) out += ", ";
    out += "{\"crop\": ";
    append_size(out, reads[i].crop_width, reads[i].crop_height);
    out += ", \"input\": ";
    append_size(out, reads[i].input_width, reads[i].input_height);
    out += ", \"ms\": " + milliseconds(reads[i].ms);
    // Both texts close the read's object, so no brace follows.
    out += reads[i].read_ahead ? ", \"read_ahead\": true}" : ", \"read_ahead\": false}";
  }
  out += "]}";
}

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

// The trace's one word on a write that failed: the disk's reason.
void report_stop(const kx::files::CheckedFile& file) {
  std::fprintf(stderr, "%s: %s; the trace stops here\n", kTraceVariable, file.error().c_str());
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
  auto file = std::make_unique<kx::files::CheckedFile>(path, kx::files::OpenAs::appended);
  if (!file->ok()) return nullptr;
  return std::make_unique<StepTrace>(std::move(file));
}

// crop_reads_ is declared before notes_before_, so it exists when its address is installed. The
// thread keeps that address, so the trace must stay in place while it is open.
StepTrace::StepTrace(std::unique_ptr<kx::files::CheckedFile> file)
    : file_(std::move(file)), analysis_(next_analysis++), step_started_(Clock::now()),
      notes_before_(set_crop_read_notes(&crop_reads_)) {}

StepTrace::~StepTrace() {
  // Puts the earlier notes back only if this trace's are still the open ones; otherwise it would
  // displace notes opened later, or those of another thread.
  if (open_crop_read_notes() == &crop_reads_) set_crop_read_notes(notes_before_);
  // ok() is tested first so that a failure already reported by write_line is not reported again.
  if (file_->ok() && !file_->close()) report_stop(*file_);
}

void StepTrace::write_look(const PageLook& look) { write_line("look", {}, look.json()); }

void StepTrace::write(const std::string& step, const Items& items) { write_line(step, items, {}); }

void StepTrace::write_line(const std::string& step, const Items& items, const std::string& look) {
  if (!file_->ok()) {  // stopped: a line did not fit
    // Reads are still being noted after the trace has stopped; without this the vector would grow
    // until the analysis ends.
    crop_reads_.clear();
    return;
  }
  std::string line = "{\"analysis\": " + std::to_string(analysis_) + ", \"step\": ";
  append_json_string(line, step);
  // Taken before the items are turned into text, so a long list does not lengthen the step it
  // reports.
  const Clock::time_point now = Clock::now();
  line += ", \"ms\": " + milliseconds(std::chrono::duration<double, std::milli>(now - step_started_).count());
  line += ", \"crop_reads\": ";
  append_crop_reads(line, crop_reads_);
  line += ", \"items\": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) line += ", ";
    append_item(line, items[i]);
  }
  line += "]";
  // The look is already JSON, so it goes in unquoted; write() passes it empty and the field is
  // left out.
  if (!look.empty()) line.append(", \"look\": ").append(look);
  line += "}\n";
  if (!file_->write(line)) report_stop(*file_);
  crop_reads_.clear();
  step_started_ = Clock::now();  // the line's own writing is no step's time
}

}  // namespace kx::chatlens
