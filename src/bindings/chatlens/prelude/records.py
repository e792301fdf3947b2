@dataclass
class OcrBox:
    text: "str"
    score: "float"
    x1: "float"
    y1: "float"
    x2: "float"
    y2: "float"

    @property
    def cx(self) -> "float":
        return (self.x1 + self.x2) * 0.5

    @property
    def cy(self) -> "float":
        return (self.y1 + self.y2) * 0.5

    @property
    def w(self) -> "float":
        d = self.x2 - self.x1
        return d if d > 0.0 else 0.0

    @property
    def h(self) -> "float":
        d = self.y2 - self.y1
        return d if d > 0.0 else 0.0


@dataclass(frozen=True)
class QuoteBarInfo:
    """引用块左侧竖线（微信/企业微信通用）。"""

    bar_x_local: "int"
    quote_y2_local: "int"
    score: "float"


@dataclass
class PseudoItem:
    name: "str"
    class_name: "str"
    aid: "str" = ""
    side: "str" = ""
    rect: "tuple[int, int, int, int]" = (0, 0, 0, 0)
    selected: "bool" = False
    kind: "str" = ""
    extras: "dict[str, Any]" = field(default_factory=dict)
