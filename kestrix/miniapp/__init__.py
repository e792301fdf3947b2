"""kestrix.miniapp package."""
