"""Words the scene generator draws from: nicknames of every shape the client
shows, message texts, file names, times, notices and session-list rows.

Nicknames take the shapes the client allows: plain Chinese names, names
with a remark in parentheses, masked phone numbers, English names with a
space; in group chats a suffix names the member's company (a short name
or a full "…有限公司") or marks an external contact (" @ 微信").
The classic draw's times keep to the client's 24-hour forms (no 上午/下午,
no years); the wide draw adds the 12-hour forms, with or without a blank
after the part of the day, and dates with their year.
"""
from __future__ import annotations

import random

CHINESE_NAMES = ("王芳", "李强", "陈静", "赵磊", "张伟", "刘洋", "小周", "钱多多", "孙丽", "周杰", "吴敏",
                 "郑浩", "阿强", "小马", "林晓", "黄磊", "何琳", "罗晨")
REMARKS = ("财务", "仓库", "销售", "客服", "设计", "采购", "老板", "技术")
ENGLISH_NAMES = ("Amy Chen", "Lucy Wang", "Tom Li", "Kevin Zhang", "Grace Liu", "Jack Ma", "Anna", "Bob")
PHONE_PREFIXES = ("139", "138", "186", "135", "177", "152")
SHORT_COMPANIES = ("某某新材料", "星河科技", "华远贸易", "蓝海物流", "启明电子")
LONG_COMPANIES = ("星河科技有限公司", "华远贸易有限公司", "某某新材料科技有限公司", "蓝海国际物流有限公司",
                  "启明电子股份有限公司")
EXTERNAL_SUFFIX = "微信"
OWN_NAMES = ("李明", "陈晨", "王磊", "小林")

SENTENCES = (
    "在吗？明天上午的会议改到十点了", "收到，我会准时到", "好的，我整理一下马上发你", "报表收到了，数据没问题",
    "这批货下午三点前可以出库吗", "可以，仓库已经在备货了", "我这边下午也可以帮忙核对数量", "出库单请发我邮箱",
    "我再补充一下，包装要用加厚纸箱", "明白，我跟仓库说一下", "样品今天能寄出吗", "今天下午就寄",
    "那我明天早上去前台取", "合同的盖章版已经寄出", "这个地址对吗", "价格没问题，明天下单",
    "颜色再深一点会更好", "我让工厂再调一版", "发票已经开好了，稍后快递给你", "会议纪要我已经发到群里了",
    "周五之前能给个初稿吗", "客户那边确认了，按原计划走", "OK 那就按这个版本提交", "SF1234567890 请注意查收",
    "PPT 第3页的数据需要更新", "这周的周报记得提交", "下周一开始执行新的报销流程", "麻烦帮我看一下这个报价",
    "我在路上，十分钟后到", "今天的物流单号发群里了", "明天下午三点前发给我", "第二版方案已经上传到共享盘了",
    "这个问题我来跟进", "老板说先别动，等通知", "尺寸是 120x80cm，重量 35kg", "我们这边没问题",
    "已经转账了，请查收", "质检报告明天出来", "帮我订一下周四去上海的高铁票", "需要开专票还是普票",
)
CLAUSES = (
    "另外麻烦把上周的销售报表再发我一份", "我要核对一下第三季度华东区的数据", "还有华南区的退货明细也一起发我",
    "今天下午三点的评审会我们换到三楼的大会议室", "投影仪已经调试好了", "大家记得带上电脑",
    "评审材料我已经放到共享盘里了", "有问题可以直接在文档里批注", "我晚上统一整理",
    "这批货的包装要换成加厚纸箱", "运输途中破损的我们负责补发", "客户那边要求月底前全部到货",
    "合同第5条的付款方式需要再确认一下", "首付款30%在签约后七个工作日内支付", "尾款在验收合格后支付",
    "仓库的库存盘点明天早上八点开始", "请各组负责人提前安排好人手", "盘点结果周三之前汇总给我",
    "新版本的App已经提交审核", "预计两到三天可以上线", "上线之后请大家帮忙测试一下支付流程",
)
ONE_CHAR_REPLIES = ("好", "嗯", "哦", "行", "对", "是", "收", "1", "2", "A", "OK", "？")
SHORT_REPLIES = ("好的", "收到", "可以", "没事", "谢谢", "明白", "嗯嗯", "对的", "行吧", "OK的", "好滴", "收到了")
# Terse replies people type: one letter or digit, marks alone, a bracketed
# laugh or an emoji code the client shows as text.
TERSE_REPLIES = ("K", "N", "Y", "x", "I", "Q", "6", "?", "？？", "。", "!!!", "...", "(笑)", "（笑）", "[微笑]",
                 "[OK]", "[捂脸]")
MENTION_TAILS = ("明天上午九点开会，请准时参加", "这个需要你确认一下", "报价单发你了", "看一下群公告",
                 "下午的会议改到四点", "麻烦回复一下")
FILE_STEMS = ("报价单2024", "合同扫描件", "第三季度销售报表", "产品说明书", "会议纪要", "发货清单", "设计稿终版",
              "员工通讯录", "项目计划书", "质检报告（华东区）", "培训视频", "照片合集")
FILE_TYPES = ("pdf", "docx", "xlsx", "pptx", "zip", "rar", "csv", "txt", "mp4", "7z")
WEEKDAYS = ("星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日")
GROUP_TITLES = ("项目群", "采购部通知", "华远贸易客户群", "客户服务群", "产品研发组", "周末羽毛球", "行政通知群",
                "华东区销售", "某某新材料对接群", "家人群")
SESSION_PREVIEWS = ("今天的物流单号发群里了", "[图片]", "[文件] 报价单2024.xlsx", "[语音]", "[视频]", "合同已经寄出",
                    "好的，周末见", "下周一开始执行新的报销流程", "收到", "[链接] 第三季度总结",
                    "明天上午十点开会")


def clock(rng: random.Random) -> str:
    return f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}"


def _day(rng: random.Random) -> str:
    """A day as the client names it: "" (today), 昨天, a weekday or a date without its year."""
    form = rng.randrange(4)
    if form == 0:
        return ""
    if form == 1:
        return "昨天"
    if form == 2:
        return rng.choice(WEEKDAYS)
    return f"{rng.randint(1, 12)}月{rng.randint(1, 28)}日"


def chat_time(rng: random.Random) -> str:
    """A time row in one of the client's 24-hour forms: the day, then the clock."""
    day = _day(rng)
    return f"{day} {clock(rng)}" if day else clock(rng)


def _year_date(rng: random.Random) -> str:
    return f"{rng.randint(2019, 2025)}年{rng.randint(1, 12)}月{rng.randint(1, 28)}日"


# The parts of the day a 12-hour clock names, by the hour they begin at.
DAY_PARTS = ((0, "凌晨"), (6, "上午"), (12, "中午"), (13, "下午"), (18, "晚上"))


def _twelve_hour_clock(rng: random.Random) -> str:
    """A clock in the 12-hour form: "上午 9:05", "下午 3:40", "晚上 11:20"."""
    hour = rng.randint(0, 23)
    part = [name for start, name in DAY_PARTS if hour >= start][-1]
    return f"{part} {(hour - 1) % 12 + 1}:{rng.randint(0, 59):02d}"


def _glued_twelve_hour_clock(rng: random.Random) -> str:
    """A 12-hour clock glued to its part of the day: "下午3:05", "上午9:12"."""
    return _twelve_hour_clock(rng).replace(" ", "")


def glued_chat_time(rng: random.Random) -> str:
    """A time row whose 12-hour clock is glued to its part of the day, alone,
    after a day ("昨天 下午3:05") or after a date with its year
    ("2026年3月10日 上午9:12")."""
    form = rng.randrange(3)
    clock_text = _glued_twelve_hour_clock(rng)
    if form == 0:
        return clock_text
    day = _year_date(rng) if form == 1 else (_day(rng) or "昨天")
    return f"{day} {clock_text}"


def wide_chat_time(rng: random.Random) -> str:
    """A time row in any of the client's forms: the 24-hour ones, a date with
    its year, a clock in the 12-hour form with or without its day."""
    form = rng.randrange(6)
    if form <= 2:
        return chat_time(rng)
    if form == 3:
        return f"{_year_date(rng)} {clock(rng)}"
    day = _day(rng) if form == 5 else ""
    return f"{day} {_twelve_hour_clock(rng)}" if day else _twelve_hour_clock(rng)


def session_time(rng: random.Random) -> str:
    """A session row's time: the clock today, else the day."""
    return _day(rng) or clock(rng)


LONG_GROUP_TITLES = ("华远贸易2024年度供应商对接沟通群", "某某新材料华东区客户服务与售后支持群",
                     "Global Sourcing Team Weekly Sync", "产品研发组（前端+后端+测试）")
LATIN_TITLES = ("Design Team", "HR-Support", "ops", "Lily", "Z", "QA 2024")
SHORT_TITLES = ("王", "阿杰", "妈")
PREVIEW_MARKS = ("[草稿]", "[有人@我]", "[@所有人]")
SESSION_COUNTED_PREVIEWS = ("[图片]", "[语音]", "好的", "明天见")


def wide_session_time(rng: random.Random) -> str:
    """A session row's time in every form the client shows: the clock today
    (24-hour, or 12-hour after the part of the day), 昨天, a weekday, a date
    without its year, or a date with its year (2024/3/10)."""
    form = rng.randrange(7)
    if form == 0:
        return clock(rng)
    if form == 1:
        return _twelve_hour_clock(rng)
    if form == 2:
        return "昨天" if rng.random() < 0.7 else f"昨天 {clock(rng)}"
    if form == 3:
        return rng.choice(WEEKDAYS)
    if form == 4:
        return f"{rng.randint(1, 12)}月{rng.randint(1, 28)}日"
    year = rng.choice((2022, 2023, 2024))
    if form == 5:
        return f"{year}/{rng.randint(1, 12)}/{rng.randint(1, 28)}"
    return f"{year % 100}/{rng.randint(1, 12)}/{rng.randint(1, 28)}"


def nickname(rng: random.Random) -> str:
    """A member's nickname in one of the shapes the client allows."""
    shape = rng.randrange(5)
    if shape == 0:
        return f"{rng.choice(CHINESE_NAMES)}（{rng.choice(REMARKS)}）"
    if shape == 1:
        return f"{rng.choice(PHONE_PREFIXES)}****{rng.randint(0, 9999):04d}"
    if shape == 2:
        return rng.choice(ENGLISH_NAMES)
    return rng.choice(CHINESE_NAMES)


def company_suffix(rng: random.Random) -> str:
    """An enterprise group's suffix: an external contact's 微信 or a company, short or long."""
    kind = rng.randrange(3)
    company = (EXTERNAL_SUFFIX if kind == 0 else rng.choice(SHORT_COMPANIES) if kind == 1
               else rng.choice(LONG_COMPANIES))
    return company


def sender_row(nick: str, suffix: str) -> str:
    """The nickname row as the client draws it: the nickname, " @ " and the suffix."""
    return f"{nick} @ {suffix}"


# Nicknames of the wide draw: Chinese names, names with a department or a
# role, Latin handles, mixtures, and long ones, 2 to 24 characters.
WIDE_CHINESE_NAMES = ("王芳", "李建国", "陈小雨", "欧阳娜娜", "张伟", "刘洋", "赵一鸣", "孙丽", "黄晓明",
                      "周杰", "吴敏", "郑浩", "何琳", "司马光明", "钱多多", "林晓")
DEPARTMENTS = ("市场部", "销售部", "采购", "财务", "技术支持", "华东区", "客服中心", "行政", "仓库")
LATIN_NICKNAMES = ("Daniel.Chen", "Amy Wong", "KevinLiu2024", "Jessica_Li", "Tony", "Mr.Zhang", "Sophia",
                   "Michael Johnson", "Lily.W", "Eric Huang", "Vivian", "JasonXu", "Bo")
MIXED_NICKNAMES = ("Jack王", "阿花Flower", "小李Leo", "Coco陈", "王Sir", "Linda刘", "老K", "Ivy（华远）",
                   "张三-Sales", "Amy王小美", "小周（采购）")
LONG_NICKNAMES = ("上海华远贸易-采购部王经理", "KevinLiu2024-华东区销售总监", "蓝海物流客服中心-小陈（夜班）",
                  "Christopher.Wang.SH", "星河科技市场部-刘洋（负责华南）", "Jessica_Li-海外事业部")
WIDE_COMPANIES = SHORT_COMPANIES + LONG_COMPANIES + ("远景科技", "星河传媒有限公司", "华远贸易有限公司")
NICKNAME_LENGTHS = (2, 24)
SUFFIXLESS_SHARE = 0.25        # of the nickname rows: the nickname alone
GLUED_SHARE = 0.15             # "nick@company", "nick@微信"


def wide_nickname(rng: random.Random) -> str:
    """A nickname of 2 to 24 characters in one of the wide draw's shapes."""
    shape = rng.random()
    if shape < 0.3:
        return rng.choice(WIDE_CHINESE_NAMES)
    if shape < 0.45:
        dept, name = rng.choice(DEPARTMENTS), rng.choice(WIDE_CHINESE_NAMES)
        return rng.choice((f"{dept}-{name}", f"{name}（{dept}）", f"【{dept}】{name}"))
    if shape < 0.63:
        return rng.choice(LATIN_NICKNAMES)
    if shape < 0.78:
        return rng.choice(MIXED_NICKNAMES)
    if shape < 0.88:
        return rng.choice(LONG_NICKNAMES)
    return nickname(rng)


# Nicknames of Latin letters, digits and CJK run together, and the long
# shapes a group's members give themselves (a shop, a role, a shift).
LATIN_DIGIT_CJK_NICKNAMES = ("Leo2023王", "A01-张伟", "小王88", "Amy_陈2号", "88号仓-老李", "Kevin王1990",
                             "VIP03刘姐", "3F前台Lily", "王5哥", "JD京东-小赵007")
LONG_SHOP_NICKNAMES = ("华远贸易上海分公司-采购部-王经理", "星河科技（深圳）有限公司市场部刘洋",
                       "蓝海物流24小时客服中心-小陈（夜班）", "Christopher.Wang-上海华远贸易-采购总监",
                       "KevinLiu2024-华东区销售总监（休假中）")


def crowded_nickname(rng: random.Random) -> str:
    """A nickname of a crowded group: the wide draw's shapes, more often a
    mixture of Latin letters, digits and CJK or a long one."""
    shape = rng.random()
    if shape < 0.3:
        return rng.choice(LATIN_DIGIT_CJK_NICKNAMES)
    if shape < 0.5:
        return rng.choice(LONG_SHOP_NICKNAMES + LONG_NICKNAMES)
    return wide_nickname(rng)


def wide_sender_row(rng: random.Random, nick: str) -> str:
    """A nickname row of the wide draw: the nickname alone, glued to its
    suffix ("nick@远景科技") or with the client's " @ " between them."""
    form = rng.random()
    if form < SUFFIXLESS_SHARE:
        return nick
    suffix = EXTERNAL_SUFFIX if rng.random() < 0.35 else rng.choice(WIDE_COMPANIES)
    if form < SUFFIXLESS_SHARE + GLUED_SHARE:
        return f"{nick}@{suffix}"
    return sender_row(nick, suffix)


def nickname_of(sender: str) -> str:
    """The nickname part of a nickname row (what a quote names as its author)."""
    return sender.split("@", 1)[0].strip()


def sentence(rng: random.Random) -> str:
    return rng.choice(SENTENCES)


def paragraph(rng: random.Random) -> str:
    """A long dense paragraph: several clauses run together."""
    clauses = rng.sample(CLAUSES, rng.randint(3, 6))
    return "，".join(clauses) + rng.choice(("。", "，谢谢", "", "！"))


def mention(rng: random.Random, names: list[str]) -> str:
    target = "所有人" if not names or rng.random() < 0.4 else rng.choice(names)
    return f"@{target} {rng.choice(MENTION_TAILS)}"


def file_name(rng: random.Random) -> str:
    return f"{rng.choice(FILE_STEMS)}.{rng.choice(FILE_TYPES)}"


def file_size(rng: random.Random) -> str:
    if rng.random() < 0.5:
        return f"{rng.uniform(1, 999):.1f}K"
    return f"{rng.uniform(1, 99):.1f}M"


def video_duration(rng: random.Random) -> str:
    seconds = rng.randint(3, 300)
    return f"{seconds // 60}:{seconds % 60:02d}"


# --- notices ------------------------------------------------------------------------
# What the client writes in a notice, by form; `who` and `other` are members'
# nicknames, `others` several of them.
GLUED_NOTICES = ("{who}邀请{other}加入了群聊", "“{who}”撤回了一条消息", "{who}修改群名为“{title}”",
                 "“{who}”邀请“{other}”加入了群聊")
LONG_NOTICES = ("“{who}”邀请{others}加入了群聊", "“{who}”通过扫描“{other}”分享的二维码加入群聊",
                "{who}开启了朋友验证，你还不是他（她）朋友。请先发送朋友验证请求，对方验证通过后，才能聊天。")
PRIVATE_NOTICES = ("你已添加了{who}，现在可以开始聊天了", "“{who}”撤回了一条消息", "以上是打招呼的内容")
RED_PACKET_NOTICES = ("{who}领取了你的红包", "你领取了{who}的红包")
NEW_MESSAGES_NOTICE = "以下为新消息"
RECALL_LINK = "重新编辑"
OWN_RECALL = "你撤回了一条消息"


def notice_text(rng: random.Random, form: str, names: list[str]) -> str:
    """A notice's text of `form` ("glued", "long", "private", "red_packet")
    naming members of `names`."""
    who = rng.choice(names)
    other = rng.choice([n for n in names if n != who] or names)
    others = "、".join(f"“{n}”" for n in rng.sample(names, min(len(names), rng.randint(2, 4))))
    pool = {"glued": GLUED_NOTICES, "long": LONG_NOTICES, "private": PRIVATE_NOTICES,
            "red_packet": RED_PACKET_NOTICES}[form]
    return rng.choice(pool).format(who=who, other=other, others=others, title=rng.choice(GROUP_TITLES))


# --- texts that look like another kind -----------------------------------------------
# Plain messages holding what a card also shows: a price or a sum of money,
# a link, a file's name; marks alone; and clauses of that kind to run into
# a long paragraph.
AMOUNT_TEXTS = ("这件￥128包邮", "一共¥3,560.00，麻烦尽快付款", "定金￥500已付，尾款¥1200发货前付清",
                "报销金额：¥86.50", "单价12.80元/件，500件起订", "运费¥15，满99包邮", "￥268", "已收到¥2000，谢谢")
LINK_TEXTS = ("https://www.example.com/order/20240518", "官网链接 www.huayuan-trade.cn 可以下载",
              "资料在这 http://pan.example.cn/s/1aBcD 提取码 8k2m", "www.xinghe-tech.com")
FILE_LIKE_TEXTS = ("报价单2024.xlsx 我发你邮箱了", "把合同扫描件.pdf 再传一次", "文件名改成 会议纪要_0518.docx",
                   "setup_v2.3.1.exe 装不上", "发货清单.csv", "照片在 photos.zip 里")
MARK_TEXTS = ("？？？", "！！！", "……", "[强][强][强]", "哈哈哈哈[捂脸]", "~~~", "。。。", "？！", "[OK][OK]")
CARD_LIKE_CLAUSES = ("首付款¥3,000在签约后七个工作日内支付", "运费￥25由我们承担", "报价单2024.xlsx 里第二页要改",
                     "链接是 https://www.example.com/p/8801", "每件12.80元，含税", "尾款￥18,600.00验收后付清")


def card_like_text(rng: random.Random) -> str:
    """A plain message that holds an amount, a link, a file's name or marks alone."""
    return rng.choice(rng.choice((AMOUNT_TEXTS, LINK_TEXTS, FILE_LIKE_TEXTS, MARK_TEXTS)))


def card_like_paragraph(rng: random.Random) -> str:
    """A long paragraph with a clause of an amount, a link or a file's name in it."""
    clauses = rng.sample(CLAUSES, rng.randint(2, 5))
    clauses.insert(rng.randint(0, len(clauses)), rng.choice(CARD_LIKE_CLAUSES))
    return "，".join(clauses) + rng.choice(("。", "，谢谢", "", "！"))


# Messages the sender broke into lines: a short first line (a greeting, a
# heading, a label ending in a colon), then clauses or numbered points on
# lines of their own, now and then a blank line between paragraphs.
LINED_HEADS = ("各位：", "通知", "大家好！", "@所有人", "温馨提示：", "【通知】", "Hi all,", "收到，", "补充两点：",
               "明天安排如下", "王总：", "注意！", "好的。", "地址：")
LINED_POINT_MARKS = ("1. ", "2. ", "3. ", "4. ")
BLANK_LINE_SHARE = 0.4
NUMBERED_SHARE = 0.35


def lined_message(rng: random.Random) -> str:
    """A message of 3 to 5 lines the sender broke: a short head line, then
    clauses or numbered points, blank lines now and then between them."""
    clauses = rng.sample(CLAUSES + SENTENCES, rng.randint(2, 4))
    if rng.random() < NUMBERED_SHARE:
        clauses = [f"{mark}{c}" for mark, c in zip(LINED_POINT_MARKS, clauses)]
    lines = [rng.choice(LINED_HEADS)]
    for clause in clauses:
        if rng.random() < BLANK_LINE_SHARE:
            lines.append("")
        lines.append(clause)
    return "\n".join(lines)


# --- short replies of digits and letters, and messages whose line ends short ------
# What people type to answer at once: a digit or a number ("1" for yes, "666"
# for well done, "88" for bye), a letter or two, a number with a mark; and
# amount clauses that stand among the clauses of a long message.
DIGIT_REPLIES = ("1", "2", "3", "0", "11", "22", "12", "88", "99", "666", "520", "111", "6666", "1?", "2!")
LETTER_REPLIES = ("ok", "OK", "Y", "N", "no", "yes", "hi", "Hi", "kk", "en")
MID_AMOUNT_CLAUSES = ("这批货一共¥3,560.00", "定金￥500已经转过去了", "运费¥15由买家承担", "单价12.80元含税",
                      "尾款￥18,600.00月底付清", "报销金额是¥86.50")


def digit_or_letter_reply(rng: random.Random) -> str:
    """A reply of digits or letters alone, now and then with a mark."""
    return rng.choice(DIGIT_REPLIES if rng.random() < 0.7 else LETTER_REPLIES)


def amount_in_middle_paragraph(rng: random.Random) -> str:
    """A long paragraph whose amount clause stands among its other clauses, never first or last."""
    clauses = rng.sample(CLAUSES, rng.randint(3, 5))
    clauses.insert(rng.randint(1, len(clauses) - 1), rng.choice(MID_AMOUNT_CLAUSES))
    return "，".join(clauses) + rng.choice(("。", "，谢谢", "！"))
