// The fixed numbers and the log texts of new-message polling.
#pragma once

namespace kx::newmsgpatch {

inline constexpr long kChatKeyLength = 160;          // characters of a chat name kept in its key
inline constexpr char kUnknownChat[] = "__unknown__";  // key of a chat without a usable name
inline constexpr long kColdStartPick = 999;          // pick limit of a chat's first (baseline) poll
inline constexpr long kDefaultPick = 30;             // pick limit of a collection asked for none
inline constexpr long kDefaultMaxDeliver = 30;       // messages per poll when the setting is unreadable
inline constexpr long kDefaultHistoryMax = 100;      // delivered-history length when the setting is absent
inline constexpr double kListExistsWait = 0;         // the message list is tested without waiting

// Message attributes that the sidebar's strict marking leaves alone.
inline constexpr const char* kUnmarkedAttrs[] = {"self", "system", "time", "base"};

// Debug log texts (%-style, arguments apart).
namespace log_text {
inline constexpr char kBaselineMarked[] = "DeskPilot GetNewMessage 冷启动基线 chat=%r 视口 %s 条已标记，本轮不输出";
inline constexpr char kBaselineEmpty[] = "DeskPilot GetNewMessage 冷启动基线 chat=%r 无视口待标记消息";
inline constexpr char kMarked[] = "DeskPilot GetNewMessage 已标记位置交付 %s 条 chat=%r";
inline constexpr char kSidebarDelivered[] = "DeskPilot GetNext 侧栏未读直接交付 %s/%s chat=%r";
inline constexpr char kSyncSkipped[] = "DeskPilot GetNext 侧栏读后同步跳过：%s 条未 callback chat=%r";
}  // namespace log_text

}  // namespace kx::newmsgpatch
