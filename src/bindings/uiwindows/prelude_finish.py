

def _kx_own_qualnames(namespace):
    """Classes and functions made by the factory read as module-level names."""
    prefix = "_kx_define.<locals>."
    for value in list(namespace.values()):
        members = [value]
        if isinstance(value, type):
            members += [m.__func__ if isinstance(m, (staticmethod, classmethod)) else m for m in vars(value).values()]
        for member in members:
            qualname = getattr(member, "__qualname__", "")
            if isinstance(qualname, str) and qualname.startswith(prefix):
                member.__qualname__ = qualname[len(prefix):]


_kx_define(_kx_native)
_kx_own_qualnames(globals())
del _kx_define, _kx_own_qualnames, _kx_native
