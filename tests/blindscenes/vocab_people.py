"""Names: members' nicknames, companies, group titles."""
from __future__ import annotations

import random

SURNAMES = ("王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕"
            "苏卢蒋蔡贾丁魏薛叶余潘杜戴夏钟汪田任姜范方石姚谭廖邹熊金陆郝孔白崔康毛邱秦江史顾侯邵孟")
GIVEN_NAMES = (
    "芳", "建国", "小雨", "伟", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛",
    "明", "超", "秀英", "霞", "平", "刚", "桂英", "晓东", "婷婷", "思远", "子涵", "一鸣", "雨桐",
    "浩然", "佳琪", "梓萱", "俊杰", "欣怡", "文博", "嘉怡", "志强", "海燕", "红梅", "国栋", "春燕",
    "立新", "振华", "丹丹", "晨", "宇航", "雪", "倩", "鹏飞", "敏", "亮", "晓燕", "冬梅", "建华",
    "玉兰", "小龙", "慧", "凯", "琳", "斌", "萍", "永红", "家豪", "若曦", "子轩", "诗雨", "天佑",
)
DIVISIONS = ("市场部", "销售部", "财务部", "行政", "人事部", "技术部", "客服", "采购部", "仓储",
               "设计组", "运营", "品控", "华东区", "售后")
ROLES = ("采购", "财务", "客服", "主管", "经理", "老师", "司机", "设计", "前台", "店长", "会计", "物流")
LATIN_FIRST = ("Daniel", "Amy", "Kevin", "Lucy", "Jack", "Tom", "Grace", "Eric", "Vivian", "Leo",
               "Cathy", "Frank", "Sunny", "Tony", "Iris", "Ben", "Helen", "Jason", "Mia", "Oscar",
               "Rachel", "Steven", "Coco", "Alan", "Nina")
LATIN_LAST = ("Chen", "Wong", "Liu", "Zhang", "Li", "Lin", "Huang", "Wu", "Zhou", "Xu", "Ho", "Tan", "Lee")
PET_PREFIXES = ("阿", "小", "老", "大")
DECORATIONS = ("🌸", "🍀", "🐱", "☀", "★", "~", "♪", "😊", "🌙", "_")
NICK_WORDS = ("快乐的鱼", "向日葵", "追风少年", "一只猫", "晴天", "木子", "橙子", "北方的狼", "南风",
              "小太阳", "柠檬茶", "Momo", "喵喵", "阿甘", "山川", "云朵")

COMPANIES = (
    "华远贸易有限公司", "远景科技", "星河传媒有限公司", "蓝海物流", "恒信建材", "瑞丰食品", "金桥电子",
    "启明教育", "新锐设计工作室", "宏达机械", "博远咨询", "天成医药", "顺安货运", "绿源农业",
    "云帆网络科技有限公司", "惠民百货", "嘉禾置业", "青禾文化", "东方汇通", "智联家居",
)
GROUP_NAMES = (
    "三季度项目组", "家人群", "华东区销售群", "采购对接群", "周末羽毛球", "2024届家长群", "产品研发部",
    "小区业主群", "客户服务群", "年会筹备组", "老同学", "装修交流群", "相亲相爱一家人", "供应商沟通群",
    "市场推广小组", "跑步打卡", "售后问题处理", "新品发布会",
)
MIN_NICK = 2
MAX_NICK = 24


def chinese_name(rng: random.Random) -> str:
    return rng.choice(SURNAMES) + rng.choice(GIVEN_NAMES)


def _with_role(rng: random.Random) -> str:
    form = rng.randrange(4)
    if form == 0:
        return f"{rng.choice(DIVISIONS)}-{chinese_name(rng)}"
    if form == 1:
        return f"小{rng.choice(SURNAMES)}（{rng.choice(ROLES)}）"
    if form == 2:
        return f"{chinese_name(rng)}({rng.choice(ROLES)})"
    return f"{rng.choice(SURNAMES)}{rng.choice(ROLES)}"


def _latin(rng: random.Random) -> str:
    first, last = rng.choice(LATIN_FIRST), rng.choice(LATIN_LAST)
    form = rng.randrange(4)
    if form == 0:
        return f"{first}.{last}"
    if form == 1:
        return f"{first} {last}"
    if form == 2:
        return f"{first}{last}{rng.choice(('2024', '88', '007', '1990', ''))}"
    return first


def _mixed(rng: random.Random) -> str:
    form = rng.randrange(5)
    if form == 0:
        return rng.choice(LATIN_FIRST) + rng.choice(SURNAMES)
    if form == 1:
        return rng.choice(PET_PREFIXES) + rng.choice(GIVEN_NAMES)[-1] + rng.choice(DECORATIONS)
    if form == 2:
        return rng.choice(NICK_WORDS) + rng.choice(DECORATIONS)
    if form == 3:
        return f"{rng.choice(LATIN_FIRST)}_{chinese_name(rng)}"
    return rng.choice(NICK_WORDS)


def short_company(rng: random.Random) -> str:
    """A company's name without its legal form (every name here starts with four telling characters)."""
    return rng.choice(COMPANIES)[:4]


def _long(rng: random.Random) -> str:
    company = short_company(rng)
    return f"{company}-{rng.choice(DIVISIONS)}-{chinese_name(rng)}"


NICK_FORMS = ((chinese_name, 5), (_with_role, 2), (_latin, 2), (_mixed, 2), (_long, 1))


def nickname(rng: random.Random) -> str:
    """A member's nickname, 2 to 24 characters."""
    while True:
        maker = rng.choices([f for f, _ in NICK_FORMS], [w for _, w in NICK_FORMS])[0]
        name = maker(rng)
        if MIN_NICK <= len(name) <= MAX_NICK:
            return name
