// Interface texts and class names of the client's Moments window and
// built-in browser. The Chinese texts of the Moments window are keys of the
// host's language table; the browser's are searched as they stand.
#pragma once

#include <string_view>

namespace kx::uiwindows::texts {

// Moments window and post (keys of the language table).
inline constexpr std::u32string_view kRefresh = U"刷新";
inline constexpr std::u32string_view kMomentsList = U"朋友圈";
inline constexpr std::u32string_view kComment = U"评论";
inline constexpr std::u32string_view kPictureCount = U"re_图片数";
inline constexpr std::u32string_view kAdvert = U"广告";
inline constexpr std::u32string_view kLikeSeparator = U"分隔符_点赞";
inline constexpr std::u32string_view kLike = U"赞";
inline constexpr std::u32string_view kTakeBack = U"取消";
inline constexpr std::u32string_view kSend = U"发送";
inline constexpr std::u32string_view kActionToastClass = U"SnsLikeToastWnd";
inline constexpr std::u32string_view kCommentFailed = U"评论失败";
inline constexpr std::u32string_view kPictureFailed = U"下载朋友圈图片失败: ";

// Built-in browser.
inline constexpr std::u32string_view kBrowserClass = U"Chrome_WidgetWin_0";
inline constexpr std::u32string_view kBrowserTitle = U"微信";
inline constexpr std::u32string_view kMore = U"更多";
inline constexpr std::u32string_view kClose = U"关闭";
inline constexpr std::u32string_view kAddressBar = U"地址和搜索栏";
inline constexpr std::u32string_view kForwardItem = U"转发给朋友";

// Keys.
inline constexpr std::u32string_view kEsc = U"{Esc}";
inline constexpr std::u32string_view kEscUpper = U"{ESC}";
inline constexpr std::u32string_view kEnter = U"{Enter}";

}  // namespace kx::uiwindows::texts
