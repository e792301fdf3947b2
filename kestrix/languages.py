"""Interface texts of the client by display language ("cn", "cn_t", "en")."""

MOMENTS = {
    "朋友圈": {"cn": "朋友圈", "cn_t": "朋友圈", "en": "Moments"},
    "刷新": {"cn": "刷新", "cn_t": "重新整理", "en": "Refresh"},
    "评论": {"cn": "评论", "cn_t": "評論", "en": "Comment"},
    "赞": {"cn": "赞", "cn_t": "讚", "en": "Like"},
    "取消": {"cn": "取消", "cn_t": "取消", "en": "Cancel"},
    "发送": {"cn": "发送", "cn_t": "傳送", "en": "Send"},
    "广告": {"cn": "广告", "cn_t": "廣告", "en": "Ad"},
    # The name of a post's picture pane: "包含3张图片".
    "re_图片数": {"cn": r"包含\d+张图片", "cn_t": r"包含\d+張圖片", "en": r"Contains \d+ images?"},
    # Between the names of the likes text.
    "分隔符_点赞": {"cn": "，", "cn_t": "，", "en": ", "},
}
