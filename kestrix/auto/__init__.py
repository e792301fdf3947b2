"""kestrix.auto package."""
