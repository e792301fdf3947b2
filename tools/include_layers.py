"""Check that a module's concern folders form layers.

    python3 tools/include_layers.py [src/chatlens]

The folder include graph is read off the sources: folder A depends on folder
B when a file under A includes "chatlens/B/...".  The module's README.md
writes the intended order down under "## Layers", one numbered line per
layer from the bottom up, each naming its folders in backticks:

    1. `core` `setup` — records, engines, patterns and tuning

A file may include headers of its own layer or of a layer below.  The check
fails (exit status 1) on

- a cycle of folders that include each other, whatever the written order;
- an include that reaches up to a higher layer;
- a folder that the order does not place, or a placed folder that is gone.

Each finding names the including files and, after each, the names it uses
of the headers it includes from there, so a new back edge is found where it
was made and shows what has to move down.
"""
from __future__ import annotations

import re
import sys
from collections import defaultdict
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"(([^"/]+)/([^"/]+)/[^"]+)"', re.MULTILINE)
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"', re.DOTALL)
# What a header declares at namespace level (declarations are not indented):
# functions, types, aliases and constants.
DECLARED = re.compile(
    r"^(?![ \t]|namespace\b)(?:template\s*<[^>]*>\s*)?(?:(?:struct|class|enum(?:\s+class)?)\s+(\w+)|using\s+(\w+)\s*="
    r"|(?:inline\s+|constexpr\s+|static\s+|const\s+)*[\w:<>,*& \t]+?[ \t*&](\w+)[ \t]*(?:\(|=|\{|;|\[))",
    re.MULTILINE)
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {"auto", "bool", "char", "const", "double", "float", "for", "if", "int", "long", "operator", "return",
            "void", "while"}
LAYER_LINE = re.compile(r"^\s*\d+\.\s+((?:`[\w-]+`[\s,]*)+)")
FOLDER_NAME = re.compile(r"`([\w-]+)`")
SOURCE_SUFFIXES = (".hpp", ".cpp", ".h")


@dataclass
class FolderGraph:
    """Edges between the concern folders of one module, with the files that make each."""

    folders: list[str]
    edges: dict[tuple[str, str], list[str]] = field(default_factory=dict)

    def targets(self, folder: str) -> list[str]:
        return sorted(b for (a, b) in self.edges if a == folder)


def folder_graph(module_dir: Path) -> FolderGraph:
    """The include edges between the folders directly under `module_dir`."""
    module = module_dir.name
    folders = sorted(p.name for p in module_dir.iterdir() if p.is_dir())
    edges: dict[tuple[str, str], list[str]] = defaultdict(list)
    for folder in folders:
        for path in sorted((module_dir / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            text = path.read_text(encoding="utf-8")
            used_from: dict[str, set[str]] = defaultdict(set)
            for header, top, target in INCLUDE.findall(text):
                if top == module and target != folder:
                    used_from[target] |= names_used(text, module_dir.parent / header)
            for target, names in used_from.items():
                where = f"{folder}/{path.relative_to(module_dir / folder)}"
                edges[(folder, target)].append(where + (f" (uses {', '.join(sorted(names))})" if names else ""))
    return FolderGraph(folders, dict(edges))


def names_used(text: str, header: Path) -> set[str]:
    """The names `header` declares that `text` uses (none when the header is missing)."""
    if not header.is_file():
        return set()
    declared = COMMENT_OR_STRING.sub(" ", header.read_text(encoding="utf-8"))
    names = {a or b or c for a, b, c in DECLARED.findall(declared)} - KEYWORDS
    return names & set(IDENTIFIER.findall(COMMENT_OR_STRING.sub(" ", text)))


def cycles(graph: FolderGraph) -> list[list[str]]:
    """Each group of folders that reach one another (Tarjan), as one cycle through them."""
    index: dict[str, int] = {}
    low: dict[str, int] = {}
    stack: list[str] = []
    on_stack: set[str] = set()
    groups: list[list[str]] = []

    def visit(v: str) -> None:
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in graph.targets(v):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for folder in graph.folders:
        if folder not in index:
            visit(folder)
    return [cycle_through(graph, group) for group in sorted(groups)]


def cycle_through(graph: FolderGraph, group: list[str]) -> list[str]:
    """A shortest cycle from the group's first folder back to itself, inside the group."""
    start, members = group[0], set(group)
    paths = {start: [start]}
    frontier = [start]
    while frontier:
        nxt = []
        for v in frontier:
            for w in graph.targets(v):
                if w == start:
                    return paths[v] + [start]
                if w in members and w not in paths:
                    paths[w] = paths[v] + [w]
                    nxt.append(w)
        frontier = nxt
    return group


def layer_order(readme: Path) -> list[list[str]]:
    """The layers written under "## Layers" in the README, bottom first."""
    layers: list[list[str]] = []
    in_section = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            continue
        match = LAYER_LINE.match(line) if in_section else None
        if match:
            layers.append(FOLDER_NAME.findall(match.group(1)))
    return layers


def findings(module_dir: Path) -> list[str]:
    """Every cycle, upward include and unplaced folder, one message each."""
    graph = folder_graph(module_dir)
    out = []
    for cycle in cycles(graph):
        out.append("folders include each other: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            out.append(f"  {a} -> {b}: " + ", ".join(graph.edges[(a, b)]))
    readme = module_dir / "README.md"
    layers = layer_order(readme) if readme.is_file() else []
    if not layers:
        return out + [f"{readme} writes no layer order under '## Layers'"]
    rank = {folder: i for i, layer in enumerate(layers) for folder in layer}
    for folder in graph.folders:
        if folder not in rank:
            out.append(f"folder {folder} has no place in the layer order of {readme.name}")
    for folder in sorted(set(rank) - set(graph.folders)):
        out.append(f"the layer order names {folder}, which is no folder of {module_dir.name}")
    for (a, b), files in sorted(graph.edges.items()):
        if a in rank and b in rank and rank[b] > rank[a]:
            out.append(f"{a} (layer {rank[a] + 1}) includes the higher {b} (layer {rank[b] + 1}): " + ", ".join(files))
    return out


def main(argv: list[str]) -> int:
    module_dir = Path(argv[1]) if len(argv) > 1 else ROOT / "src" / "chatlens"
    problems = findings(module_dir)
    for line in problems:
        print(line)
    if problems:
        return 1
    graph = folder_graph(module_dir)
    print(f"{module_dir.name}: {len(graph.folders)} folders, {len(graph.edges)} folder edges, no cycle, no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
