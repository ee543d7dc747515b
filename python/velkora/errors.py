"""The exceptions of velkora: each carries the library's code and the
message the library reported for the failed call."""


class Error(Exception):
    """A call into the library failed.

    ``message`` says what failed, ``code`` is the library's result code (0
    when it gave none), ``reason`` the message the library reported (empty
    when it reported none) and ``source`` the library source that reported
    it (for example ``PProj/File``).
    """

    def __init__(self, message: str, code: int = 0, reason: str = "", source: str = ""):
        super().__init__(f"{message} ({reason})" if reason else message)
        self.message = message
        self.code = code
        self.reason = reason
        self.source = source


class ProjectError(Error):
    """A project database refused a call."""


class CatalogueError(Error):
    """A catalogue (or its source, or its index) refused a call."""


class NotFoundError(CatalogueError, LookupError):
    """No such product (or record) in the catalogue."""


class TextError(Error):
    """A text table (or its source) refused a call."""


class FlowError(Error):
    """A device has no flow data, or not the data asked for."""


class SelectionError(Error):
    """A selection by duty could not run."""


class OutputError(Error):
    """A diagram, drawing, document or DXF file could not be made."""
