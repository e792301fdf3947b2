from desk_fixtures import desk, home  # noqa: F401 - fixtures
