"""Helpers shared by the header tool tests."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from header_parser import parse_header  # noqa: E402
from tokenizer import HeaderError  # noqa: E402
import model  # noqa: E402

PRELUDE = '#pragma once\n#include "CoreMinimal.h"\n#include "Sample.generated.h"\n'


def parse(body, prelude=PRELUDE, path="Sample.h"):
    """Parses a header (Sample.h unless named) whose text is the include prelude followed by body."""
    base = os.path.splitext(os.path.basename(path))[0]
    return parse_header(path, prelude.replace("Sample.generated.h", f"{base}.generated.h") + body)


def only(header, cls=model.ReflectedType):
    found = header.of(cls)
    assert len(found) == 1, found
    return found[0]


def error_of(test, body, prelude=PRELUDE):
    """The HeaderError the header raises; fails the test when it parses."""
    with test.assertRaises(HeaderError) as caught:
        parse(body, prelude)
    return caught.exception


def line_of(body, needle, prelude=PRELUDE):
    """The 1-based line of the first occurrence of needle in the parsed text."""
    text = prelude + body
    return text[:text.index(needle)].count("\n") + 1
