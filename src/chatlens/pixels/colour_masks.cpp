#include "chatlens/pixels/colour_masks.hpp"

#include <cmath>

#include <algorithm>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>

namespace kx::chatlens {
namespace {

constexpr std::uint8_t kOn = 255;
constexpr int kLanes = 16;  // 8-bit pixels in a vector register
constexpr float kWhiteLead = 10.0f;       // brighter than the background by more than this
constexpr std::uint8_t kWhiteMin = 242;
constexpr float kReceivedMinDistance = 7.0f, kReceivedMaxDistance = 90.0f;
constexpr float kNeutralMinDistance = 5.0f, kNeutralMaxDistance = 110.0f;
constexpr float kNeutralChannelSpread = 14.0f;

// A 0/255 mask of the pixels left of `x_end` that pass a colour test, in
// one pass whose rows OpenCV's threads share; pixels from `x_end` on are 0.
// `lanes` tests sixteen pixels at once in the vector registers (its blue,
// green and red planes, 0xFF where a pixel passes); `test(b, g, r)` the
// pixels of a row's end that fill no whole vector.  Both give the same answer.
template <class Test, class Lanes>
cv::Mat pixel_mask(const cv::Mat& bgr, int x_end, Test test, [[maybe_unused]] Lanes lanes) {
  cv::Mat mask(bgr.size(), CV_8U);
  const int end = std::clamp(x_end, 0, bgr.cols);
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const auto* p = bgr.ptr<std::uint8_t>(y);
      auto* out = mask.ptr<std::uint8_t>(y);
      int x = 0;
#if CV_SIMD128
      for (; x + kLanes <= end; x += kLanes) {
        cv::v_uint8x16 b, g, r;
        cv::v_load_deinterleave(p + 3 * x, b, g, r);
        cv::v_store(out + x, lanes(b, g, r));
      }
#endif
      for (; x < end; ++x) out[x] = test(p[3 * x], p[3 * x + 1], p[3 * x + 2]) ? kOn : 0;
      std::fill(out + end, out + bgr.cols, std::uint8_t{0});
    }
  });
  return mask;
}

#if CV_SIMD128
using U8 = cv::v_uint8x16;
using F32 = cv::v_float32x4;

U8 all(std::uint8_t v) { return cv::v_setall_u8(v); }

// Lanes of `a` above those of `b`, both unsigned.
U8 above(const U8& a, const U8& b) { return a > b; }

// The summed absolute difference of four pixels from the background, in
// float32 and in the scalar test's order: (|b| + |g|) + |r|.
F32 distance4(const cv::v_uint32x4& b, const cv::v_uint32x4& g, const cv::v_uint32x4& r, const BgrF& bg) {
  const F32 db = cv::v_cvt_f32(cv::v_reinterpret_as_s32(b)) - cv::v_setall_f32(bg.b);
  const F32 dg = cv::v_cvt_f32(cv::v_reinterpret_as_s32(g)) - cv::v_setall_f32(bg.g);
  const F32 dr = cv::v_cvt_f32(cv::v_reinterpret_as_s32(r)) - cv::v_setall_f32(bg.r);
  return (cv::v_abs(db) + cv::v_abs(dg)) + cv::v_abs(dr);
}

// A float32 lane mask (all bits set or none) narrowed to 8 bits: sixteen
// lanes from four vectors.
U8 narrow(const F32& a, const F32& b, const F32& c, const F32& d) {
  const cv::v_int16x8 lo = cv::v_pack(cv::v_reinterpret_as_s32(a), cv::v_reinterpret_as_s32(b));
  const cv::v_int16x8 hi = cv::v_pack(cv::v_reinterpret_as_s32(c), cv::v_reinterpret_as_s32(d));
  return cv::v_reinterpret_as_u8(cv::v_pack(lo, hi));
}

// Eight-bit lanes widened to four vectors of 32 bits.
void widen(const U8& v, cv::v_uint32x4 (&out)[4]) {
  cv::v_uint16x8 lo, hi;
  cv::v_expand(v, lo, hi);
  cv::v_expand(lo, out[0], out[1]);
  cv::v_expand(hi, out[2], out[3]);
}
#else
struct U8 {};
#endif

// The lowest 8-bit value above which a value `v` passes float(v) > limit
// (-1: every value; 255: none).
int whole_limit(float limit) { return limit < 0.0f ? -1 : static_cast<int>(std::min(255.0f, std::floor(limit))); }

}  // namespace

#if CV_SIMD128
cv::v_uint8x16 sent_green_lanes(const cv::v_uint8x16& b, const cv::v_uint8x16& g, const cv::v_uint8x16& r) {
  // red + 16 and blue + 16 wrap around in 8 bits, as in the scalar test.
  return above(g, all(150)) & above(g, cv::v_add_wrap(r, all(16))) & above(g, cv::v_add_wrap(b, all(16))) &
         above(all(215), r);
}

cv::v_uint8x16 sent_blue_lanes(const cv::v_uint8x16& b, const cv::v_uint8x16& g, const cv::v_uint8x16& r) {
  // b - r > 18 in signed arithmetic: b above r, and the difference (then
  // without wrap) above 18.
  return above(b, r) & above(cv::v_sub_wrap(b, r), all(18)) & above(b, all(195)) & above(g, all(175)) &
         above(r, all(140));
}
#endif

cv::Mat sent_green_mask(const cv::Mat& bgr) {
  return pixel_mask(bgr, bgr.cols, is_sent_green, [](const U8& b, const U8& g, const U8& r) {
#if CV_SIMD128
    return sent_green_lanes(b, g, r);
#else
    return U8{};
#endif
  });
}

cv::Mat sent_blue_mask(const cv::Mat& bgr) {
  return pixel_mask(bgr, bgr.cols, is_sent_blue, [](const U8& b, const U8& g, const U8& r) {
#if CV_SIMD128
    return sent_blue_lanes(b, g, r);
#else
    return U8{};
#endif
  });
}

WhiteMask white_bubble_mask(const cv::Mat& bgr, const BgrF& bg) {
  const float wb = bg.b + kWhiteLead, wg = bg.g + kWhiteLead, wr = bg.r + kWhiteLead;
  const auto test = [&](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    return float(b) > wb && float(g) > wg && float(r) > wr && b > kWhiteMin && g > kWhiteMin && r > kWhiteMin;
  };
  // Per channel both limits in one: above the larger of the two.
  const auto limit = [](float lead) {
    return static_cast<std::uint8_t>(std::max(whole_limit(lead), int(kWhiteMin)));
  };
  const std::uint8_t lb = limit(wb), lg = limit(wg), lr = limit(wr);
  WhiteMask m;
  m.mask = pixel_mask(bgr, bgr.cols, test, [&](const U8& b, const U8& g, const U8& r) {
#if CV_SIMD128
    return above(b, all(lb)) & above(g, all(lg)) & above(r, all(lr));
#else
    (void)lb, (void)lg, (void)lr;
    return U8{};
#endif
  });
  const auto white = static_cast<std::size_t>(cv::countNonZero(m.mask));
  // The mean of the 0/255 mask divided by 255, as the array library gives it.
  const double pixels = double(bgr.rows) * double(bgr.cols);
  m.share = (255.0 * double(white) / pixels) / 255.0;
  return m;
}

cv::Mat background_band_mask(const cv::Mat& bgr, const BgrF& bg, float above, float at_most, int x_end) {
  const auto test = [&](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const float d = background_distance(b, g, r, bg);
    return d > above && !(d > at_most);
  };
  return pixel_mask(bgr, x_end, test, [&](const U8& b, const U8& g, const U8& r) {
#if CV_SIMD128
    cv::v_uint32x4 bs[4], gs[4], rs[4];
    widen(b, bs);
    widen(g, gs);
    widen(r, rs);
    F32 pass[4];
    for (int i = 0; i < 4; ++i) {
      const F32 d = distance4(bs[i], gs[i], rs[i], bg);
      pass[i] = (d > cv::v_setall_f32(above)) & ~(d > cv::v_setall_f32(at_most));
    }
    return narrow(pass[0], pass[1], pass[2], pass[3]);
#else
    return U8{};
#endif
  });
}

cv::Mat received_bubble_mask(const cv::Mat& bgr, const BgrF& bg, int received_x_end) {
  return background_band_mask(bgr, bg, kReceivedMinDistance, kReceivedMaxDistance, received_x_end);
}

cv::Mat neutral_bubble_mask(const cv::Mat& region, const BgrF& bg) {
  cv::Mat mask = cv::Mat::zeros(region.size(), CV_8U);
  for (int y = 0; y < region.rows; ++y) {
    const auto* p = region.ptr<cv::Vec3b>(y);
    auto* out = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < region.cols; ++x) {
      const std::uint8_t b = p[x][0], g = p[x][1], r = p[x][2];
      const float d = background_distance(b, g, r, bg);
      const bool neutral = std::abs(float(r) - float(g)) < kNeutralChannelSpread &&
                           std::abs(float(g) - float(b)) < kNeutralChannelSpread;
      if (d > kNeutralMinDistance && d < kNeutralMaxDistance && neutral) out[x] = kOn;
    }
  }
  return mask;
}

}  // namespace kx::chatlens
