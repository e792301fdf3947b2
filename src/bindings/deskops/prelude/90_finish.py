_kx_define(_kx_native)


def _kx_own_qualnames(namespace):
    """Names defined in the factory read as module-level names."""
    prefix = "_kx_define.<locals>."
    for value in list(namespace.values()):
        qualname = getattr(value, "__qualname__", "")
        if isinstance(qualname, str) and qualname.startswith(prefix):
            value.__qualname__ = qualname[len(prefix):]


_kx_own_qualnames(globals())
del _kx_define, _kx_own_qualnames, _kx_native
