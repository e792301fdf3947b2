"""Write src/common/pysem/unicode_tables.cpp from this Python's own str and re.

The C++ text and regex layer must answer exactly as Python does, so its
character tables are not transcribed from the Unicode data files but read
off the running interpreter: str.isspace, str.isdecimal, str.lower and so on
for every code point, plus the simple case mappings and the extra case
equivalences that the re module uses for IGNORECASE.

Regenerate (with the Python whose behaviour the tables must follow, 3.11):

    python3 tools/gen_unicode_tables.py

The script also checks the assumptions that the regex translation makes
about the Unicode properties of PCRE2 (\\d is Nd, \\w is L or N plus "_")
and stops with an error if this Python's tables break one of them.
"""
from __future__ import annotations

import sys
import unicodedata
from pathlib import Path

import _sre
import re._casefix as casefix

MAX_CP = 0x110000
OUT = Path(__file__).resolve().parent.parent / "src" / "common" / "pysem" / "unicode_tables.cpp"


def ranges_of(pred) -> list[tuple[int, int]]:
    out: list[tuple[int, int]] = []
    start = None
    for cp in range(MAX_CP + 1):
        hit = cp < MAX_CP and pred(cp)
        if hit and start is None:
            start = cp
        elif not hit and start is not None:
            out.append((start, cp - 1))
            start = None
    return out


def decimal_runs() -> list[tuple[int, int, int]]:
    """Runs of consecutive code points whose decimal values count up by one."""
    runs: list[list[int]] = []
    for cp in range(MAX_CP):
        v = unicodedata.decimal(chr(cp), -1)
        if v < 0:
            continue
        if runs and runs[-1][1] == cp - 1 and runs[-1][2] + (cp - runs[-1][0]) == v:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp, v])
    return [tuple(r) for r in runs]


def full_map(method) -> list[tuple[int, tuple[int, ...]]]:
    out = []
    for cp in range(MAX_CP):
        mapped = method(chr(cp))
        if mapped != chr(cp):
            assert 1 <= len(mapped) <= 3, (hex(cp), mapped)
            out.append((cp, tuple(ord(c) for c in mapped)))
    return out


def is_final_sigma(text: str) -> bool:
    return text.lower()[-1] == "\u03c2"


def check_regex_assumptions() -> None:
    cps = [cp for cp in range(MAX_CP) if not 0xD800 <= cp <= 0xDFFF]
    cat = [unicodedata.category(chr(cp)) for cp in cps]
    decimal_is_nd = all(chr(cp).isdecimal() == (c == "Nd") for cp, c in zip(cps, cat))
    alnum_is_ln = all(chr(cp).isalnum() == (c[0] in "LN") for cp, c in zip(cps, cat))
    lower_keeps_classes = all(
        chr(_sre.unicode_tolower(cp)).isalnum() == chr(cp).isalnum()
        and chr(_sre.unicode_tolower(cp)).isdecimal() == chr(cp).isdecimal()
        and chr(_sre.unicode_tolower(cp)).isspace() == chr(cp).isspace()
        for cp in cps)
    if not (decimal_is_nd and alnum_is_ln and lower_keeps_classes):
        sys.exit("regex translation assumptions broken: "
                 f"decimal==Nd {decimal_is_nd}, alnum==L|N {alnum_is_ln}, "
                 f"lower keeps classes {lower_keeps_classes}")


def snake(name: str) -> str:
    return "".join("_" + ch.lower() if ch.isupper() and i else ch.lower() for i, ch in enumerate(name))


def fmt_rows(items: list[str], per_line: int) -> str:
    rows = [", ".join(items[i:i + per_line]) for i in range(0, len(items), per_line)]
    return ",\n    ".join(rows)


def emit_ranges(name: str, ranges) -> str:
    items = [f"{{0x{lo:X}, 0x{hi:X}}}" for lo, hi in ranges]
    return (f"const Range k{name}[] = {{\n    {fmt_rows(items, 6)}}};\n"
            f"std::span<const Range> {snake(name)}() {{ return k{name}; }}\n")


def emit_full_map(name: str, entries) -> str:
    def one(cp, to):
        padded = list(to) + [0] * (3 - len(to))
        return f"{{0x{cp:X}, {{0x{padded[0]:X}, 0x{padded[1]:X}, 0x{padded[2]:X}}}}}"
    items = [one(cp, to) for cp, to in entries]
    return (f"const FullCase k{name}[] = {{\n    {fmt_rows(items, 3)}}};\n"
            f"std::span<const FullCase> {snake(name)}() {{ return k{name}; }}\n")


def emit_pairs(name: str, entries) -> str:
    items = [f"{{0x{a:X}, 0x{b:X}}}" for a, b in entries]
    return (f"const CodePair k{name}[] = {{\n    {fmt_rows(items, 6)}}};\n"
            f"std::span<const CodePair> {snake(name)}() {{ return k{name}; }}\n")


def main() -> None:
    check_regex_assumptions()
    parts: list[str] = []
    parts.append(emit_ranges("SpaceRanges", ranges_of(lambda c: chr(c).isspace())))
    parts.append(emit_ranges("DigitRanges", ranges_of(lambda c: chr(c).isdigit())))
    parts.append(emit_ranges("AlphaRanges", ranges_of(lambda c: chr(c).isalpha())))
    parts.append(emit_ranges("AlnumRanges", ranges_of(lambda c: chr(c).isalnum())))
    parts.append(emit_ranges("PrintableRanges", ranges_of(lambda c: chr(c).isprintable())))
    # str.isidentifier: which code points may start a name, which may follow.
    parts.append(emit_ranges("IdentifierStartRanges", ranges_of(lambda c: chr(c).isidentifier())))
    parts.append(emit_ranges("IdentifierContinueRanges", ranges_of(lambda c: ("a" + chr(c)).isidentifier())))
    runs = decimal_runs()
    run_items = [f"{{0x{lo:X}, 0x{hi:X}, {v}}}" for lo, hi, v in runs]
    parts.append(f"const DecimalRun kDecimalRuns[] = {{\n    {fmt_rows(run_items, 4)}}};\n"
                 "std::span<const DecimalRun> decimal_runs() { return kDecimalRuns; }\n")
    parts.append(emit_full_map("LowerFull", full_map(str.lower)))
    parts.append(emit_full_map("UpperFull", full_map(str.upper)))
    # Final sigma: which code points the backward/forward scan of str.lower
    # skips (case-ignorable) and which stop it as cased letters.
    ignorable = ranges_of(lambda c: is_final_sigma("A" + chr(c) + "\u03a3")
                          and not is_final_sigma(chr(c) + "\u03a3"))
    parts.append(emit_ranges("CaseIgnorableRanges", ignorable))
    parts.append(emit_ranges("CasedRanges", ranges_of(lambda c: is_final_sigma(chr(c) + "\u03a3"))))
    # The re module's own case rules for IGNORECASE.
    parts.append(emit_pairs("SreLower", [(c, _sre.unicode_tolower(c)) for c in range(MAX_CP)
                                         if _sre.unicode_tolower(c) != c]))
    parts.append(emit_ranges("SreCasedRanges", ranges_of(_sre.unicode_iscased)))
    upper_astral = []
    for c in range(0x10000, MAX_CP):
        up = chr(c).upper()
        if up != chr(c):
            assert len(up) == 1
            upper_astral.append((c, ord(up)))
    parts.append(emit_pairs("SreUpperAstral", upper_astral))
    extra = []
    for lo, others in sorted(casefix._EXTRA_CASES.items()):
        assert len(others) <= 2
        extra.append((lo, tuple(others) + (0,) * (2 - len(others))))
    extra_items = [f"{{0x{lo:X}, {{0x{o[0]:X}, 0x{o[1]:X}}}}}" for lo, o in extra]
    parts.append(f"const ExtraCase kSreExtraCases[] = {{\n    {fmt_rows(extra_items, 4)}}};\n"
                 "std::span<const ExtraCase> sre_extra_cases() { return kSreExtraCases; }\n")

    header = (
        "// Generated by tools/gen_unicode_tables.py from Python "
        f"{sys.version.split()[0]} (Unicode {unicodedata.unidata_version}); do not edit.\n"
        "// Regenerate: python3 tools/gen_unicode_tables.py\n"
        "// clang-format off\n"
        '#include "common/pysem/unicode_tables.hpp"\n\n'
        "namespace kx::py::tables {\n"
        "namespace {\n")
    # Arrays live in an anonymous namespace; the accessors are the interface.
    body = "\n".join(parts)
    arrays = [ln for ln in body.splitlines(keepends=True)]
    decls, funcs = [], []
    for ln in arrays:
        (funcs if ln.startswith("std::span") else decls).append(ln)
    text = header + "".join(decls) + "}  // namespace\n\n" + "".join(funcs) + "\n}  // namespace kx::py::tables\n"
    OUT.write_text(text, encoding="utf-8")
    print(f"wrote {OUT} ({len(text)} bytes)")


if __name__ == "__main__":
    main()
