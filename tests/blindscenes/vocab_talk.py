"""What people write: ordinary chat sentences filled in from templates (work,
shopping, logistics, family, English, mixed), short replies and mentions."""
from __future__ import annotations

import random

WHEN = ("明天上午", "今天下午", "周五", "下周一", "晚上八点", "月底前", "十点半", "3月15号", "后天",
        "中午", "今晚", "周末", "下午两点", "这周三", "节后", "明早九点")
WHO = ("王总", "李经理", "张姐", "小刘", "老陈", "客户", "供应商", "财务", "老板", "我妈", "孩子他爸",
       "物业", "房东", "赵老师", "师傅", "对方")
PLACE = ("会议室", "公司楼下", "三楼前台", "仓库", "高铁站", "小区门口", "医院", "学校", "食堂",
         "地铁口", "机场", "展厅", "样板间", "菜市场", "奶奶家", "酒店大堂")
THING = ("合同", "报价单", "样品", "发票", "快递", "方案", "PPT", "设计稿", "周报", "采购清单",
         "对账单", "入职材料", "体检报告", "验收单", "预算表", "宣传册", "营业执照", "付款凭证")
GOODS = ("洗衣液", "猫粮", "运动鞋", "蓝牙耳机", "电饭煲", "羽绒服", "大米", "牛奶", "奶粉", "台灯",
         "行李箱", "保温杯", "床单", "充电宝", "茶叶", "键盘", "书包", "面膜")
FAMILY = ("孩子", "爸", "妈", "奶奶", "老公", "老婆", "姐", "弟弟", "宝宝")
DOMAINS = ("shop", "docs", "m.jd", "item.taobao", "pan.baidu", "meeting", "news.qq", "mp.weixin.qq")
DAYS = ("Monday", "Tuesday", "Friday", "tomorrow", "next week", "this afternoon")

WORK = (
    "{when}的会改到{place}了", "{thing}我已经发到邮箱了，麻烦查收一下", "{who}说{thing}还要再改一版",
    "请大家{when}之前把{thing}交上来", "{thing}签好了吗？", "我{when}去{place}拿{thing}",
    "收到，我马上处理", "这个{thing}的数据有问题，第{n}页对不上", "客户那边反馈说{thing}没问题了",
    "{when}要开项目例会，记得带电脑", "能不能帮我看一下这个{thing}", "{thing}已经提交审批了，等{who}签字",
    "{who}在{place}等你", "今天的{thing}我晚点再发", "{thing}第{n}版已经上传了", "我在{place}，马上到",
    "辛苦了，{thing}我看过了", "{who}问{thing}什么时候能好", "这事{when}再说吧", "打印{n}份{thing}带上",
)
SHOPPING = (
    "{goods}多少钱一件？", "这个{goods}还有货吗", "{goods}现在打几折", "价格是{price}，包邮",
    "我下单了，订单号{order}", "麻烦帮我改一下收货地址", "{goods}买两件能便宜点吗", "退货的话运费谁出？",
    "{goods}到了，质量挺好的", "活动价{price}，{when}截止", "有{goods}的优惠券吗", "{goods}要{n}个，发顺丰",
    "这款{goods}有没有别的颜色", "已付款{price}，请查收", "{goods}尺码偏大还是偏小？",
)
LOGISTICS = (
    "快递到{place}了，记得去拿", "{order}这单什么时候发货？", "物流显示{when}送达", "师傅说{when}上门取件",
    "货已经装车了，预计{date}到", "快递单号{tracking}", "{n}箱货到{place}了，来个人签收一下",
    "车堵在路上了，晚到半小时", "仓库说{goods}缺货，要等到{date}", "运费是{price}，到付",
)
HOME = (
    "{when}回家吃饭吗？", "{family}，我到{place}了", "记得带伞，{when}有雨", "{family}发烧了，我请个假",
    "周末去{place}玩吧", "晚饭吃什么", "{family}的药买了没", "我{when}去接{family}", "冰箱里有{goods}",
    "{family}说想吃饺子", "到家了吗？", "路上注意安全", "{when}家长会别忘了", "水电费交了{price}",
)
ENGLISH = (
    "See you at {clock}.", "Can you send me the file?", "Thanks a lot!", "Let's meet at the lobby.",
    "The meeting is moved to {day}.", "Please check the attachment.", "OK, got it.",
    "I'll call you later.", "Sounds good to me.", "Is the price negotiable?", "Happy birthday!",
    "Where are you now?", "Sorry, I was in a meeting.",
)
MIXED = (
    "这个PPT的第{n}页需要update一下", "明天的meeting取消了", "我们用Excel做个表吧", "{clock}的call别忘了",
    "这个case先follow一下", "发个location给我", "deadline是{date}", "wifi密码是{code}",
    "链接在这：{url}", "{date}之前付款，金额{price}", "会议号{meeting}，密码{code}", "KPI表格更新了",
    "今天加班到{clock}", "App里下单更便宜", "{thing}我放在群文件里了",
)
SENTENCE_FAMILIES = ((WORK, 5), (SHOPPING, 3), (LOGISTICS, 3), (HOME, 3), (ENGLISH, 1), (MIXED, 2))

SHORT_REPLIES = ("好", "嗯", "对", "ok", "OK", "1", "2", "收到", "好的", "👍", "是的", "可以", "666", "Y",
                 "嗯嗯", "好滴", "行", "没问题", "谢谢", "👌", "哈哈", "在", "稍等", "辛苦了", "来了")
MAX_SENTENCE = 60


def _digits(rng: random.Random, count: int) -> str:
    return str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(count - 1))


def price(rng: random.Random) -> str:
    amount = rng.choice((rng.randint(5, 99), rng.randint(100, 999), rng.randint(1000, 50000)))
    form = rng.randrange(4)
    if form == 0:
        return f"¥{amount}.{rng.randint(0, 99):02d}"
    if form == 1:
        return f"{amount}元"
    if form == 2:
        return f"{amount}块"
    return f"{amount:,}.00元"


def date(rng: random.Random) -> str:
    month, day = rng.randint(1, 12), rng.randint(1, 28)
    return rng.choice((f"2024-{month:02d}-{day:02d}", f"{month}月{day}日", f"{month}/{day}", f"{month}月{day}号"))


def clock(rng: random.Random) -> str:
    return f"{rng.randint(7, 22)}:{rng.choice(('00', '15', '30', '45', '20'))}"


def url(rng: random.Random) -> str:
    return f"https://{rng.choice(DOMAINS)}.com/{rng.choice(('item', 's', 'doc', 'j'))}/{_digits(rng, rng.randint(6, 10))}"


def _fill(template: str, rng: random.Random) -> str:
    slots = {
        "when": rng.choice(WHEN), "who": rng.choice(WHO), "place": rng.choice(PLACE),
        "thing": rng.choice(THING), "goods": rng.choice(GOODS), "family": rng.choice(FAMILY),
        "n": str(rng.randint(2, 12)), "price": price(rng), "date": date(rng), "clock": clock(rng),
        "order": _digits(rng, rng.randint(16, 19)), "tracking": "SF" + _digits(rng, 12),
        "url": url(rng), "day": rng.choice(DAYS), "code": _digits(rng, rng.randint(4, 8)),
        "meeting": f"{_digits(rng, 3)} {_digits(rng, 3)} {_digits(rng, 3)}",
    }
    return template.format(**slots)


def topic(rng: random.Random) -> tuple[str, ...]:
    """One family of sentences (work, shopping, …), drawn by its weight."""
    return rng.choices([f for f, _ in SENTENCE_FAMILIES], [w for _, w in SENTENCE_FAMILIES])[0]


def sentence(rng: random.Random, max_length: int = MAX_SENTENCE, family: tuple[str, ...] | None = None) -> str:
    """An ordinary chat sentence of at most `max_length` characters."""
    while True:
        text = _fill(rng.choice(family or topic(rng)), rng)
        if len(text) <= max_length:
            return text


def short_reply(rng: random.Random) -> str:
    return rng.choice(SHORT_REPLIES)


def mention(rng: random.Random, name: str) -> str:
    ask = rng.choice(("明天几点开会？", "{thing}发我一下", "你看下这个", "在吗？", "{when}有空吗",
                      "这个你跟进一下", "收到请回复"))
    return f"@{name} " + _fill(ask, rng)
