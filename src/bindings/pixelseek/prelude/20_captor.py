class ScreenCaptor:
    """线程安全截屏：DXCam → mss → PIL。"""

    def __init__(self):
        self._lock = threading.RLock()
        self._dxcam = None
        self._dxcam_failed = False
        self._mss = None
        self._mss_failed = False
        self._preferred = None

    def __del__(self):
        # A captor lives as long as its thread; its mss grabber's display
        # connection goes with it.
        native = globals().get("_native")
        if native is not None:
            native.release_backends(self)

    def set_preferred(self, backend):
        _native.set_preferred(self, backend)

    def backend_status(self):
        return _native.backend_status(self)

    def active_backend(self):
        return _native.active_backend(self)

    def _probe(self, name):
        return _native.probe(name)

    def _ensure_dxcam(self):
        return _native.ensure_dxcam(self)

    def _ensure_mss(self):
        return _native.ensure_mss(self)

    def capture(self, region=None, *, prefer=None):
        """截取屏幕区域。region=(x, y, w, h)。"""
        return _native.capture(self, region, prefer)

    def _backend_order(self, prefer):
        return _native.backend_order(self, prefer)

    @staticmethod
    def _normalize_region(region):
        """统一为 (x, y, w, h)。region=None 时取虚拟全屏。"""
        return _native.normalize_region(region)

    def _capture_dxcam(self, x, y, w, h):
        return _native.capture_dxcam(self, x, y, w, h)

    def _capture_mss(self, x, y, w, h):
        return _native.capture_mss(self, x, y, w, h)

    def _capture_pil(self, x, y, w, h):
        return _native.capture_pil(x, y, w, h)


# One captor per live thread: a thread's captor (and the back-end objects it
# created) is released when the thread ends, so a thread that later receives
# the same identifier starts with a fresh captor.
_CAPTORS = threading.local()
_CAPTOR_LOCK = threading.Lock()


def get_captor():
    return _native.get_captor()


def capture_region(x, y, w, h, *, prefer=None):
    return _native.capture_region(x, y, w, h, prefer)


def capture_bgr(x, y, w, h, *, prefer=None):
    return _native.capture_bgr(x, y, w, h, prefer)
