import pytest

from kestrix import sim, uia
from kestrix.sim import scenes

E = sim.Element


@pytest.fixture
def page(desk):
    """A mini-program page: a header, a list of three items, a footer."""
    app = scenes.miniapp_window(desk, title="商品笔记", rect=(1000, 0, 1400, 900), content_height=3000)
    log = []
    p = app.page
    p.text("选择下载", (1010, 40, 1100, 70))
    p.group("list", (1010, 100, 1390, 700),
            E("ListItemControl", "item 1", rect=(1010, 100, 1390, 160), children=[E("TextControl", "甲", rect=(1020, 110, 1060, 130))]),
            E("ListItemControl", "item 2", rect=(1010, 170, 1390, 230), children=[E("TextControl", "乙", rect=(1020, 180, 1060, 200))]),
            E("ListItemControl", "item 3", rect=(1010, 240, 1390, 300), children=[E("TextControl", "甲", rect=(1020, 250, 1060, 270))]))
    p.button("下载保存", (1200, 800, 1300, 840), on_click=lambda e: log.append("save"))
    p.add(E("EditControl", "备注", rect=(1010, 850, 1390, 880), value=""))
    return app, log


def test_control_types_have_the_real_ids():
    expected = {"ButtonControl": 50000, "CheckBoxControl": 50002, "EditControl": 50004, "HyperlinkControl": 50005,
                "ImageControl": 50006, "ListItemControl": 50007, "ListControl": 50008, "MenuItemControl": 50011,
                "TextControl": 50020, "ToolBarControl": 50021, "CustomControl": 50025, "GroupControl": 50026,
                "DocumentControl": 50030, "WindowControl": 50032, "PaneControl": 50033, "TabControl": 50018}
    assert {name: getattr(uia.ControlType, name) for name in expected} == expected


def test_find_all_lists_every_descendant_in_tree_order(desk, page):
    app, _ = page
    root = uia.ControlFromHandle(app.hwnd)
    names = [c.Name for c in root.FindAll()]
    assert names == ["Page-Frame", "选择下载", "list", "item 1", "甲", "item 2", "乙", "item 3", "甲", "下载保存", "备注"]
    assert root.ClassName == "Chrome_WidgetWin_0" and root.Name == "商品笔记"
    assert [c.Name for c in root.GetChildren()] == ["Page-Frame"]
    assert uia.ControlFromHandle(424242) is None


@pytest.mark.parametrize("search, expected", [
    (lambda r: r.TextControl(Name="甲"), (1020, 110, 1060, 130)),
    (lambda r: r.TextControl(Name="甲", foundIndex=2), (1020, 250, 1060, 270)),
    (lambda r: r.ListItemControl(RegexName=r"item [23]"), (1010, 170, 1390, 230)),
    (lambda r: r.DocumentControl(searchDepth=1), (1000, 32, 1400, 900)),
    (lambda r: r.PaneControl(ClassName="Chrome_RenderWidgetHostHWND", searchDepth=1), None),
    (lambda r: r.TextControl(Name="甲", searchDepth=3), None),
    (lambda r: r.GroupControl(searchDepth=3, foundIndex=1).TextControl(Name="乙"), (1020, 180, 1060, 200)),
])
def test_searches(desk, page, search, expected):
    root = uia.ControlFromHandle(page[0].hwnd)
    control = search(root)
    if expected is None:
        assert not control.Exists(0)
    else:
        assert control.Exists(0) and tuple(control.BoundingRectangle) == expected


def test_progeny_parent_and_siblings(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    assert root.GetProgenyControl(4, 1, control_type="TextControl").Name == "乙"
    assert root.GetProgenyControl(4, 9) is None
    item = root.ListItemControl(Name="item 2")
    assert item.GetParentControl().Name == "list"
    assert item.GetNextSiblingControl().Name == "item 3"
    assert item.runtimeid == item.GetParentControl().GetChildren()[1].runtimeid


def test_exists_waits_on_the_virtual_clock(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    desk.clock.after(3.0, lambda: page[0].page.text("已完成", (1010, 720, 1100, 740)))
    assert not root.TextControl(Name="已完成").Exists(0)
    assert root.TextControl(Name="已完成").Exists(5)
    assert 3.0 <= desk.clock.elapsed < 3.6


@pytest.mark.parametrize("seconds, appears_after, found", [
    (0, None, False),    # asked now: no wait for the missing group, however long the search time-out
    (0, 1.0, False),
    (5, None, False),    # the group is waited for within the same five seconds
    (5, 1.0, True),
])
def test_a_search_below_a_missing_search_is_asked_within_the_same_time(desk, page, seconds, appears_after, found):
    root = uia.ControlFromHandle(page[0].hwnd)
    if appears_after is not None:
        desk.clock.after(appears_after, lambda: page[0].page.add(
            E("PaneControl", "弹窗", rect=(1010, 720, 1390, 800),
              children=[E("TextControl", "确定", rect=(1020, 730, 1060, 750))])))
    assert root.PaneControl(searchDepth=2).TextControl(Name="确定").Exists(seconds) is found
    assert desk.clock.elapsed <= 2 * seconds


def test_a_control_whose_element_left_the_tree_raises(desk, page):
    app, _ = page
    root = uia.ControlFromHandle(app.hwnd)
    item = root.ListItemControl(Name="item 1")
    assert item.Name == "item 1"
    item.Element.remove()
    with pytest.raises(uia.ElementNotAvailableError):
        item.BoundingRectangle
    assert not item.Exists(0) or item.Name != "item 1"
    desk.destroy(app)
    with pytest.raises(uia.ElementNotAvailableError):
        root.Name


def test_click_double_click_and_invoke(desk, page):
    app, log = page
    root = uia.ControlFromHandle(app.hwnd)
    button = root.ButtonControl(Name="下载保存")
    button.Click()
    button.DoubleClick()
    button.Invoke()
    assert log == ["save", "save", "save", "save"]
    assert desk.log.of("invoke")[0].target is button.Element
    with pytest.raises(RuntimeError):
        root.TextControl(Name="选择下载").Invoke()


def test_send_keys_and_shortcut_paste(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    edit = root.EditControl(Name="备注")
    edit.SendKeys("ok{Back}K")
    assert edit.GetValuePattern().Value == "oK"
    desk.app_copy("粘贴的字")
    edit.ShortcutPaste(click=True)
    assert edit.GetValuePattern().Value == "oK粘贴的字"
    assert desk.log.combos()[-1] == "Ctrl+V"


def test_wheel_scrolls_the_page_and_roll_into_view(desk, page):
    app, _ = page
    p = app.page
    far = p.text("底部", (1010, 2000, 1100, 2030))
    root = uia.ControlFromHandle(app.hwnd)
    doc = root.DocumentControl(Name="Page-Frame")
    doc.WheelDown(wheelTimes=2, interval=0.05, waitTime=0.1, ratioX=0.88, ratioY=0.5, api=True)
    assert p.offset == 2 * scenes.WHEEL_STEP_PX
    assert uia.RollIntoView(doc, root.TextControl(Name="底部"), bias=40)
    assert doc.BoundingRectangle.top + 40 < far.rect[1] and far.rect[3] < doc.BoundingRectangle.bottom
    doc.WheelUp(wheelTimes=100, interval=0, waitTime=0)
    assert p.offset == 0


def test_scroll_pattern(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    pattern = root.DocumentControl(Name="Page-Frame").GetScrollPattern()
    assert pattern and pattern.VerticallyScrollable
    assert pattern.Scroll(uia.ScrollAmount.NoAmount, uia.ScrollAmount.SmallIncrement) is True
    assert page[0].page.offset == 3 * scenes.WHEEL_STEP_PX
    assert root.TextControl(Name="选择下载").GetScrollPattern() is None


def test_press_and_release_mouse_hold_on_the_virtual_clock(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    item = root.ListItemControl(Name="item 2")
    held = []
    item.Element.on("on_mouse_up", lambda e: held.append(e.held))
    x, y = item.MoveCursorToInnerPos()
    uia.PressMouse(x, y, waitTime=3.0)
    uia.ReleaseMouse(waitTime=0.08)
    assert held == [pytest.approx(3.0)]
    assert desk.GetCursorPos() == (1200, 200)


def test_set_focus_then_enter_reaches_the_control(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    keys = []
    button = root.ButtonControl(Name="下载保存")
    button.Element.on("on_key", lambda e: keys.append(e.combo))
    button.SetFocus()
    button.SendKeys("{Enter}")
    assert keys == ["Enter"] and button.HasKeyboardFocus


def test_search_that_never_appears_times_out_with_lookup_error(desk, page):
    root = uia.ControlFromHandle(page[0].hwnd)
    uia.SetGlobalSearchTimeout(2)
    try:
        with pytest.raises(LookupError):
            root.ButtonControl(Name="不存在").Click()
    finally:
        uia.SetGlobalSearchTimeout(10)
