#include "chatlens/core/page_look.hpp"

#include <algorithm>
#include <cstdio>

#include "chatlens/core/analysis_scope.hpp"

namespace kx::chatlens {
namespace {

// Two pixels of one drawn colour differ by a few levels on a clean
// screenshot (anti-aliasing at the edges aside); a noisy one (JPEG) spreads
// a flat colour by about this many of its standard deviations per channel.
constexpr float kCleanTolerance = 9.f;   // summed over the channels
constexpr float kNoiseSpreads = 3.f;     // per channel, of the measured spread

// Appends `"key": value` (with a separator after the first field).
void append_field(std::string& out, const char* key, const std::string& value) {
  if (out.size() > 1) out.append(", ");
  out.append("\"").append(key).append("\": ").append(value);
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string colour(const std::optional<BgrF>& c) {
  if (!c) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%.1f, %.1f, %.1f]", c->b, c->g, c->r);
  return buf;
}

std::string whole(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("null"); }

std::string span(const std::optional<ColumnSpan>& s) {
  if (!s) return "null";
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%d, %d]", s->x1, s->x2);
  return buf;
}

}  // namespace

float PageLook::colour_tolerance() const { return std::max(kCleanTolerance, 3.f * kNoiseSpreads * noise); }

std::string PageLook::json() const {
  std::string out = "{";
  append_field(out, "measured", measured ? "true" : "false");
  append_field(out, "background", colour(background));
  append_field(out, "noise", number(noise));
  append_field(out, "received_fill", colour(received_fill));
  append_field(out, "own_fill", colour(own_fill));
  append_field(out, "body_ink", colour(body_ink));
  append_field(out, "nickname_ink", colour(nickname_ink));
  append_field(out, "centre_ink", colour(centre_ink));
  append_field(out, "glyph_h", number(glyph_h));
  append_field(out, "line_pitch", number(line_pitch));
  append_field(out, "body_box_h", number(body_box_h));
  append_field(out, "nickname_box_h", number(nickname_box_h));
  append_field(out, "avatar_side", whole(avatar_side));
  append_field(out, "left_avatars", span(left_avatars));
  append_field(out, "right_avatars", span(right_avatars));
  append_field(out, "left_column_x", whole(left_column_x));
  append_field(out, "right_column_x", whole(right_column_x));
  append_field(out, "scale", number(scale));
  out.push_back('}');
  return out;
}

const PageLook& page_look() {
  static const PageLook unmeasured;
  const AnalysisScope* scope = AnalysisScope::open_on_thread();
  const PageLook* look = scope ? scope->look_in_force() : nullptr;
  return look ? *look : unmeasured;
}

}  // namespace kx::chatlens
