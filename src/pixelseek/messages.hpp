// The module's user-facing texts, kept in one place so that the binding and
// the core raise exactly the same words.
#pragma once

#include <string_view>

namespace kx::pixelseek::msg {

// Libraries.
inline constexpr std::string_view kNeedOpenCv = "需要 opencv-python";
inline constexpr std::string_view kOpenCvMissing = "未安装 opencv-python，请执行: pip install opencv-python";
inline constexpr std::string_view kNumbaMissing = "numba 不可用";

// Capture back ends.
inline constexpr std::string_view kDxcamUnavailable = "dxcam 不可用";
inline constexpr std::string_view kMssUnavailable = "mss 不可用";
inline constexpr std::string_view kDxcamCreateNone = "dxcam.create 返回 None";
inline constexpr std::string_view kDxcamGrabNone = "dxcam.grab 返回 None";
inline constexpr std::string_view kEmptyGrab = "截图像素为空";
inline constexpr std::string_view kAllBackendsFailed = "截屏失败（DXCam/mss/PIL 均不可用）: ";
inline constexpr std::string_view kErrorSeparator = " | ";
inline constexpr std::string_view kUnknownBackend = "未知截屏后端: ";
inline constexpr std::string_view kRegionNeedsFour = "region 需 4 个数 (x,y,w,h)，收到: ";

// Colours and templates.
inline constexpr std::string_view kEmptyColour = "颜色为空";
inline constexpr std::string_view kBadColour = "颜色格式无效: ";
inline constexpr std::string_view kExpectHex = "（期望 RRGGBB）";
inline constexpr std::string_view kUnreadableTemplate = "无法读取模板图: ";

// Capability report.
inline constexpr std::string_view kDxcamWithoutNumba =
    "已装 DXCam 但未装 numba：高帧率多点找色会卡顿。找色已自动降级 mss；请执行 pip install numba 后恢复 DX "
    "高速配对。";
inline constexpr std::string_view kPolicyPaired = "dxcam+numba";
inline constexpr std::string_view kPolicyDowngraded = "mss(无numba降级)";
inline constexpr std::string_view kPolicyAuto = "auto";

}  // namespace kx::pixelseek::msg
