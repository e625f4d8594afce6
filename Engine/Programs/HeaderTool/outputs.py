"""Writes generated files only when their content changes, so the build's restat skips their dependents."""

import os
import re
import tempfile

# The same rule the build uses at configure time to know a header's outputs; both must agree.
_GENERATED_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"[^"]+\.generated\.h"', re.MULTILINE)


def includes_generated_header(source):
    return _GENERATED_INCLUDE.search(source) is not None


def write_if_changed(path, content):
    """Returns True when the file was (re)written."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == content:
                return False
    except FileNotFoundError:
        pass
    directory = os.path.dirname(path)
    os.makedirs(directory, exist_ok=True)
    # Readers in a parallel build see the old file or the new one, never half of one.
    fd, temporary = tempfile.mkstemp(dir=directory, prefix=".tmp-")
    with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
        f.write(content)
    os.replace(temporary, path)
    return True


def remove_stale(directory, keep):
    """Deletes generated files of headers that are no longer reflected."""
    if not os.path.isdir(directory):
        return
    for name in os.listdir(directory):
        if name.endswith((".generated.h", ".gen.cpp")) and name not in keep:
            os.remove(os.path.join(directory, name))


def touch(path):
    with open(path, "w", encoding="utf-8"):
        pass
