// The analyser's word lists.
#include "chatlens/setup/words.hpp"

#include <utility>

namespace kx::chatlens::k {
namespace {

// `base` followed by `extra`, for a set that extends another one.
std::vector<py::Text> extended(const TextSet& base, std::vector<py::Text> extra) {
  std::vector<py::Text> out = base.items();
  for (auto& word : extra) out.push_back(std::move(word));
  return out;
}

}  // namespace

const std::vector<py::Text> MUTE_HINTS{U"消息免打扰", U"免打扰"};

const std::vector<py::Text> MEDIA_HINTS{
    U"图片", U"视频", U"文件", U"语音", U"位置", U"链接", U"名片",
    U"聊天记录", U"笔记", U"小程序", U"视频号", U"动画表情", U"音乐",
};

const std::vector<py::Text> SESSION_HINTS{U"置顶聊天", U"消息免打扰", U"[条]", U"条]"};

const std::vector<py::Text> SYSTEM_HINTS{
    U"撤回了一条消息", U"展开全部", U"重新编辑", U"拍了拍", U"加入了群聊", U"加入群聊",
    U"移出了群聊", U"修改群名为", U"成为新群主", U"你已添加了", U"以上是打招呼的内容",
    U"发起了群聊", U"企业通讯录", U"外部群聊", U"外部群", U"邀请你加入", U"添加到企业",
};

// Interface words, address parts, notice words and common body phrases.
const std::vector<py::Text> SENDER_REJECT_HINTS{
    U"失败", U"点击", U"重试", U"聊天记录", U"邀请", U"加入了", U"修改群名", U"移出了",
    U"有限公司", U"街道", U"路", U"号", U"省", U"市", U"区", U"县", U"镇", U"村",
    U"发个", U"可以去", U"方便的话", U"有没有", U"安排", U"操作", U"培训", U"指挥",
    U"跑偏", U"采集成功", U"下载", U"加载", U"位置]", U"[位置", U"[图片", U"[视频",
    U"语音", U"转账", U"小程序", U"笔记", U"合并", U"外部群聊", U"企业通讯录",
};

const TextSet SENDER_SINGLE_CHAR_REJECT{
    U"好", U"嗯", U"是", U"行", U"对", U"在", U"哦", U"啊", U"也", U"飞", U"小", U"y", U"Y", U"节",
};

const TextSet VALID_SHORT_REPLY{
    U"好", U"嗯", U"是", U"行", U"对", U"在", U"哦", U"啊", U"也", U"ok", U"OK", U"Ok", U"A", U"a",
};

// Defined after VALID_SHORT_REPLY in this file, so it is built from it.
const TextSet COMMON_SHORT_REPLIES{extended(
    VALID_SHORT_REPLY,
    {U"好的", U"收到", U"嗯嗯", U"是的", U"对的", U"行了", U"明白", U"了解", U"可以", U"没问题",
     U"也可以的", U"可以的"})};

const TextSet FILE_NAME_FRAGMENTS{
    U"新建", U"未命名", U"未名", U"演示", U"工作表", U"文档", U"文件", U"水印", U"文稿",
    U"pptx", U"xlsx", U"docx", U"pdf", U"ppt", U"doc", U"mp4", U"txt",
};

}  // namespace kx::chatlens::k
