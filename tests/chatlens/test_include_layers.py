"""The analyser's concern folders form layers: the include graph has no cycle
and no include reaches up past the order written in src/chatlens/README.md."""
from __future__ import annotations

import importlib.util
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
_spec = importlib.util.spec_from_file_location("include_layers", ROOT / "tools" / "include_layers.py")
include_layers = importlib.util.module_from_spec(_spec)
sys.modules[_spec.name] = include_layers  # dataclasses look their module up
_spec.loader.exec_module(include_layers)


def test_analyser_folders_form_layers():
    assert include_layers.findings(ROOT / "src" / "chatlens") == []


ORDER_ABC = "## Layers\n\n1. `a`\n2. `b` `c`\n"


def make_module(tmp_path: Path, includes: dict[str, list[str]], readme: str = ORDER_ABC) -> Path:
    """A module folder `m` whose folder X holds x.hpp including "m/<Y>/y.hpp" for each listed Y."""
    module = tmp_path / "m"
    for folder, targets in includes.items():
        (module / folder).mkdir(parents=True)
        lines = ["#pragma once", "#include <vector>", '#include "common/geom.hpp"']
        lines += [f'#include "m/{t}/{t}.hpp"' for t in targets]
        (module / folder / f"{folder}.hpp").write_text("\n".join(lines) + "\n", encoding="utf-8")
    (module / "README.md").write_text(readme, encoding="utf-8")
    return module


@pytest.mark.parametrize(
    ("includes", "readme", "expected"),
    [
        # includes within a layer and downwards only
        ({"a": [], "b": ["a", "c"], "c": ["a"]}, ORDER_ABC, []),
        # two folders that include each other, though the order allows both
        ({"a": [], "b": ["c"], "c": ["b"]}, ORDER_ABC,
         ["folders include each other: b -> c -> b", "  b -> c: b/b.hpp", "  c -> b: c/c.hpp"]),
        # a cycle through three folders, no pair among them mutual
        ({"a": ["b"], "b": ["c"], "c": ["a"]}, "## Layers\n\n1. `a` `b` `c`\n",
         ["folders include each other: a -> b -> c -> a",
          "  a -> b: a/a.hpp", "  b -> c: b/b.hpp", "  c -> a: c/c.hpp"]),
        # an include that reaches up a layer, without a cycle
        ({"a": ["b"], "b": [], "c": []}, ORDER_ABC, ["a (layer 1) includes the higher b (layer 2): a/a.hpp"]),
        # a folder the order does not place, and a placed folder that is gone
        ({"a": [], "b": [], "d": []}, ORDER_ABC,
         ["folder d has no place in the layer order of README.md",
          "the layer order names c, which is no folder of m"]),
    ],
)
def test_findings_name_each_fault(tmp_path, includes, readme, expected):
    assert include_layers.findings(make_module(tmp_path, includes, readme)) == expected


def test_a_readme_without_an_order_fails(tmp_path):
    module = make_module(tmp_path, {"a": []}, readme="# m\n\n1. `a` is listed outside the layer section\n")
    assert include_layers.findings(module) == [f"{module / 'README.md'} writes no layer order under '## Layers'"]


def test_the_script_exits_with_failure_on_a_cycle(tmp_path, capsys):
    module = make_module(tmp_path, {"a": [], "b": ["c"], "c": ["b"]})
    assert include_layers.main(["include_layers.py", str(module)]) == 1
    assert "folders include each other: b -> c -> b" in capsys.readouterr().out
    assert include_layers.main(["include_layers.py", str(ROOT / "src" / "chatlens")]) == 0


def test_a_finding_names_what_the_including_file_uses(tmp_path):
    module = make_module(tmp_path, {"a": [], "b": [], "c": []})
    (module / "b" / "b.hpp").write_text(
        "#pragma once\nnamespace m {\n// A rule that a lower layer needs.\nbool shared_rule(int x);\n"
        "inline int unused_helper() { return 1; }\nstruct Rows {\n  int count;\n};\n}\n", encoding="utf-8")
    (module / "a" / "a.cpp").write_text(
        '#include "m/b/b.hpp"\nint f(m::Rows r) { return m::shared_rule(r.count) ? 1 : 0; }  // not unused_helper\n',
        encoding="utf-8")
    assert include_layers.findings(module) == ["a (layer 1) includes the higher b (layer 2): a/a.cpp (uses Rows, shared_rule)"]
