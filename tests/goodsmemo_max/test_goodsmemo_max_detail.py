"""Title and body from the detail page's controls."""
from __future__ import annotations

import pytest

from pro_module import MAX
from kestrix import sim, uia
from kestrix.sim import scenes


def page_of(desk, items):
    """A pro window whose page holds `items`: (control type, name) pairs,
    top to bottom."""
    window = scenes.miniapp_window(desk, title="产品笔记pro")
    left, top, right, _ = window.page.viewport
    for i, (kind, name) in enumerate(items):
        window.page.add(sim.Element(kind, name, rect=(left + 10, top + 10 + 40 * i, right - 10, top + 40 + 40 * i)))
    return window


T, B, I = "TextControl", "ButtonControl", "ImageControl"


@pytest.mark.parametrize("items, title, body", [
    ([(T, "热门推荐"), (T, "来自「小店」"), (T, "新款外套"), (T, "面料柔软……"), (T, "分享")], "新款外套", "面料柔软……"),
    ([(T, "首页文章"), (T, "反馈与投诉"), (T, "标题甲"), (T, "正文甲")], "标题甲", "正文甲"),
    ([(T, "反馈与投诉"), (T, "乙"), (T, "来自 小店"), (T, "标题丙"), (T, "正文丙")], "标题丙", "正文丙"),
    ([(T, "来自小店"), (T, "正文丁")], "来自小店", "正文丁"),
    ([(B, "来自「小店」"), (T, "首页卡片"), (T, "首页第二张")], "首页卡片", "首页第二张"),
    ([(T, "来自「小店」"), (B, "按钮标题"), (I, "图片名"), (T, "12:30"), (T, "只有标题")], "只有标题", ""),
    ([(T, "来自「小店」"), (T, "  两端空白的标题  "), (T, "正文")], "两端空白的标题", "正文"),
])
def test_title_and_body(desk, items, title, body):
    window = page_of(desk, items)
    assert MAX._extract_title_and_content(window.hwnd) == (title, body)


def test_anchor_logs(desk, capsys, gmx):
    window = page_of(desk, [(T, "x")] * 6 + [(T, "反馈与投诉"), (T, "标题"), (T, "正文")])
    controls = uia.ControlFromHandle(window.hwnd).FindAll()
    index = gmx._find_anchor_index(controls)
    assert controls[index].Name == "反馈与投诉"
    assert capsys.readouterr().out.splitlines() == [
        f"[GoodsMemoMax] 锚点'来自...'未找到, 改用备用锚点'反馈与投诉' index={index}"]
    gmx._extract_title_and_content(window.hwnd)
    out = capsys.readouterr().out.splitlines()
    assert out[-2:] == [f"[GoodsMemoMax] 提取标题(idx={index + 1}): 标题", f"[GoodsMemoMax] 提取内容(idx={index + 2}): 长度=2"]


def test_no_anchor_and_an_empty_tree(desk, capsys, gmx):
    window = page_of(desk, [(T, "首页")])
    assert gmx._extract_title_and_content(window.hwnd) == ("", "")
    assert capsys.readouterr().out.splitlines() == [
        "[GoodsMemoMax] 警告: 未找到锚点 '来自/反馈与投诉', 将从控件树起点遍历; 可能误抓首页内容",
        "[GoodsMemoMax] 警告: 未能提取到正文内容"]
    assert gmx._extract_title_and_content(0xBAD) == ("", "")
    assert capsys.readouterr().out == ""
