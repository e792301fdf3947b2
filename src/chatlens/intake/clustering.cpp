#include "chatlens/intake/clustering.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "chatlens/intake/file_names.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/text/quote_text.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr double kNicknameRowGap = 8.0;       // px at 100 % below a nickname row that still joins it
constexpr double kStandaloneAtGap = 18.0;     // px at 100 % before a standalone "@" message
constexpr std::size_t kLongClusterText = 20;  // characters of the text above

// The current (last) cluster with what the rules ask of it, each computed
// at most once per state of the cluster.
class OpenCluster {
 public:
  explicit OpenCluster(const OcrBox& first) : lines_{first}, bottom_(first.y2) {}

  double bottom() const { return bottom_; }
  void append(const OcrBox& b) {
    lines_.push_back(b);
    bottom_ = std::max(bottom_, b.y2);
    text_.reset();
    nickname_row_.reset();
  }
  const Text& text() {
    if (!text_) text_ = py::strip(join_cluster_text(lines_));
    return *text_;
  }
  Boxes release() { return std::move(lines_); }
  // The cluster so far is a nickname row.
  bool is_nickname_row() {
    if (!nickname_row_) {
      SenderText st(text());
      nickname_row_ = st.wechat_name() || st.enterprise_name() || (st.label() && !py::startswith(text(), U"@"));
    }
    return *nickname_row_;
  }

 private:
  Boxes lines_;
  double bottom_;
  std::optional<Text> text_;
  std::optional<bool> nickname_row_;
};

bool reads_as_question_or_long(const Text& t) {
  return t.size() > kLongClusterText || py::contains(t, U"？") || py::contains(t, U"?");
}

bool is_standalone_at_line(const Text& line_text) {
  return py::startswith(line_text, U"@") && !py::contains(line_text, U"微信") &&
         looks_like_standalone_at_message(line_text);
}

// A nickname row starts a cluster of its own at any gap.
bool is_nickname_row_line(const Text& line_text) {
  if (py::startswith(line_text, U"@")) return false;
  SenderText st(line_text);
  return (st.label() || st.wechat_name() || st.enterprise_name()) && !st.body_mention();
}

bool starts_new_cluster(OpenCluster& cur, const OcrBox& line, double gap) {
  const Text line_text = py::strip(line.text);
  const PageLook& look = page_look();
  // A row the pixels drew as a nickname row is one line: what follows it
  // on a lower line is its message.
  if (gap > 0 && nickname_row_noted(cur.text())) return true;
  if (gap > look.px(kNicknameRowGap) && cur.is_nickname_row()) return true;
  if (gap > look.px(kStandaloneAtGap) && is_standalone_at_line(line_text) && reads_as_question_or_long(cur.text()))
    return true;
  return is_nickname_row_line(line_text);
}

bool is_size_part(const Text& p) { return is_file_size_token(p); }

}  // namespace

Clusters cluster_by_y(const Boxes& boxes, double merge_gap) {
  Boxes sorted = boxes;
  std::stable_sort(sorted.begin(), sorted.end(), [](const OcrBox& a, const OcrBox& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  Clusters clusters;
  std::optional<OpenCluster> cur;
  for (const auto& line : sorted) {
    if (cur) {
      const double gap = line.y1 - cur->bottom();
      if (!(gap > merge_gap) && !starts_new_cluster(*cur, line, gap)) {
        cur->append(line);
        continue;
      }
    }
    if (cur) clusters.push_back(cur->release());
    cur.emplace(line);
  }
  if (cur) clusters.push_back(cur->release());
  return clusters;
}

Text join_cluster_text(const Boxes& cluster) {
  std::vector<Text> parts;
  for (const auto& b : cluster) {
    Text p = py::strip(b.text);
    if (!p.empty()) parts.push_back(std::move(p));
  }
  if (parts.empty()) return U"";
  const Text joined = py::strip(py::join(U" ", parts));
  const bool has_size = std::any_of(parts.begin(), parts.end(), is_size_part);
  if (!has_size) return joined;
  const bool has_dot = std::any_of(parts.begin(), parts.end(), [](const Text& p) { return py::contains(p, U"."); });
  if (!has_dot) return joined;
  return py::strip(normalize_file_message_name(joined));
}

}  // namespace kx::chatlens
