"""Turn signature stub files into the module's thin function definitions.

A stub file is Python source made of function stubs (declared types as
string annotations, defaults, an optional docstring, body `...`) and, rarely,
a plain module-level assignment.  Each stub becomes a function with exactly
that signature, name, help text and defaults, whose body passes every
parameter, in order, to the C++ implementation registered under its name.
A stub without an implementation raises NotImplementedError when called.

Usage: gen_thin_defs.py OUT.py STUB.py [STUB.py ...]
"""
import ast
import sys
from pathlib import Path

HEADER = '''\
def _kx_impl_for(name):
    impl = _kx_impl.get(name)
    if impl is not None:
        return impl
    qualified = __name__ + "." + name

    def not_built(*args, **kwargs):
        raise NotImplementedError(qualified + " is not built yet")

    return not_built

'''


def thin_def(fn: ast.FunctionDef) -> str:
    args = fn.args
    if args.kwarg or args.posonlyargs:
        raise SystemExit(f"{fn.name}: stubs take plain, *args and keyword-only parameters only")
    # A *args parameter reaches the implementation as one tuple.
    varargs = [args.vararg.arg] if args.vararg else []
    names = [a.arg for a in args.args] + varargs + [a.arg for a in args.kwonlyargs]
    header = ast.FunctionDef(
        name=fn.name, args=fn.args, body=[ast.Pass()], decorator_list=[],
        returns=fn.returns, type_comment=None, lineno=fn.lineno)
    head = ast.unparse(header).rsplit("\n", 1)[0]  # drop the placeholder body
    doc = ast.get_docstring(fn, clean=False)
    lines = ["def _kx_make(_kx_f):", "    " + head]
    if doc is not None:
        lines.append("        " + repr(doc))
    lines.append(f"        return _kx_f({', '.join(names)})")
    lines.append(f"    {fn.name}.__qualname__ = {fn.name!r}")
    lines.append(f"    return {fn.name}")
    lines.append(f"{fn.name} = _kx_make(_kx_impl_for({fn.name!r}))")
    return "\n".join(lines) + "\n"


def generate(stub_paths):
    out = [HEADER]
    names = []
    for path in stub_paths:
        tree = ast.parse(Path(path).read_text(encoding="utf-8"), filename=str(path))
        for node in tree.body:
            if isinstance(node, ast.FunctionDef):
                if node.name in names:
                    raise SystemExit(f"{path}: {node.name} declared twice")
                names.append(node.name)
                out.append(thin_def(node))
            elif isinstance(node, ast.Assign):
                out.append(ast.unparse(node) + "\n")
            else:
                raise SystemExit(f"{path}:{node.lineno}: only function stubs and assignments belong here")
    out.append(
        "_kx_unknown = sorted(set(_kx_impl) - set(%r))\n"
        "if _kx_unknown:\n"
        "    raise ImportError('implementations without a declared signature: ' + ', '.join(_kx_unknown))\n"
        "del _kx_make, _kx_impl_for, _kx_unknown\n" % (names,))
    return "".join(out)


def main(out_path, *stubs):
    text = generate(stubs)
    p = Path(out_path)
    if not p.exists() or p.read_text(encoding="utf-8") != text:
        p.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
