"""kestrix.ui package."""
