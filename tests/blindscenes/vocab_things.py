"""Everything else with words: file names and sizes, time rows, notices,
video durations, captions printed in pictures, session-list lines."""
from __future__ import annotations

import random

from .vocab_people import DIVISIONS, short_company
from .vocab_talk import clock

FIXED_FILES = ("2024年Q3销售报表.xlsx", "合同扫描件.pdf", "产品介绍.pptx", "会议纪要(终版).docx", "IMG_2043.zip",
               "员工手册2024.pdf", "客户名单.xls", "安装说明.txt", "carton_size_v3.pdf", "报价单.xlsx")
FILE_TOPICS = ("销售报表", "采购合同", "项目方案", "培训课件", "对账单", "设计稿", "发货明细", "年度预算",
               "会议纪要", "招聘需求", "验收报告", "产品手册", "照片", "工资条", "库存盘点")
FILE_TAILS = ("", "(终版)", "_v2", "_0312", "-修改", "(1)", "_最终版", "2024")
EXTENSIONS = ("xlsx", "pdf", "docx", "pptx", "zip", "xls", "doc", "rar", "txt", "mp4", "dwg")
WEEKDAYS = ("星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日")
CAPTIONS = ("新品上市", "限时特价", "到手价", "2024春季新款", "已售1.2万件", "扫码领券", "买一送一",
            "包邮到家", "今日秒杀", "会员专享")
PREVIEW_TAGS = ("[图片]", "[语音]", "[视频]", "[动画表情]", "[链接] 活动报名表", "[位置]")


def file_name(rng: random.Random) -> str:
    if rng.random() < 0.3:
        return rng.choice(FIXED_FILES)
    prefix = rng.choice(("", short_company(rng), rng.choice(DIVISIONS), "2024年"))
    return f"{prefix}{rng.choice(FILE_TOPICS)}{rng.choice(FILE_TAILS)}.{rng.choice(EXTENSIONS)}"


def file_size(rng: random.Random) -> str:
    form = rng.randrange(5)
    if form == 0:
        return f"{rng.uniform(0.1, 30):.1f}M"
    if form == 1:
        return f"{rng.randint(12, 999)}K"
    if form == 2:
        return f"{rng.uniform(10, 999):.1f}KB"
    if form == 3:
        return f"{rng.uniform(1, 80):.1f} MB"
    return f"{rng.uniform(1, 9):.2f}MB"


def time_row(rng: random.Random) -> str:
    hour, minute = rng.randint(0, 23), rng.randint(0, 59)
    month, day = rng.randint(1, 12), rng.randint(1, 28)
    forms = (f"{hour:02d}:{minute:02d}", f"{hour}:{minute:02d}", f"昨天 {hour:02d}:{minute:02d}",
             f"{rng.choice(WEEKDAYS)} {hour:02d}:{minute:02d}", f"{month}月{day}日 {hour:02d}:{minute:02d}",
             f"2024年{month}月{day}日 {hour:02d}:{minute:02d}", f"上午 {rng.randint(6, 11)}:{minute:02d}",
             f"下午 {rng.randint(1, 6)}:{minute:02d}", f"晚上 {rng.randint(7, 11)}:{minute:02d}")
    return rng.choice(forms)


def notice(rng: random.Random, names: list[str], group_title: str, private: bool) -> str:
    one = rng.choice(names)
    other = rng.choice([n for n in names if n != one] or [one])
    forms = [f"{one} 撤回了一条消息", "你撤回了一条消息", f"你已添加了{one}，现在可以开始聊天了。", f"{one} 拍了拍 你"]
    if not private:
        forms += [f"{one} 邀请 {other} 加入了群聊", f"{one} 修改群名为“{group_title}”", f"{one} 拍了拍 {other}"]
    return rng.choice(forms)


def duration(rng: random.Random) -> str:
    seconds = rng.choice((rng.randint(3, 59), rng.randint(60, 600), rng.randint(600, 3600)))
    minutes, rest = divmod(seconds, 60)
    return f"{minutes:02d}:{rest:02d}" if rng.random() < 0.2 else f"{minutes}:{rest:02d}"


def caption(rng: random.Random) -> str:
    if rng.random() < 0.5:
        return f"¥{rng.randint(9, 999)}.{rng.choice(('00', '90', '99', '50'))}"
    text = rng.choice(CAPTIONS)
    return f"{text} ¥{rng.randint(9, 399)}" if text == "到手价" else text


def session_time(rng: random.Random) -> str:
    return rng.choice((clock(rng), "昨天", rng.choice(WEEKDAYS),
                       f"24/{rng.randint(1, 12):02d}/{rng.randint(1, 28):02d}", f"{rng.randint(1, 12)}月{rng.randint(1, 28)}日"))


def preview_tag(rng: random.Random) -> str:
    return rng.choice(PREVIEW_TAGS)
