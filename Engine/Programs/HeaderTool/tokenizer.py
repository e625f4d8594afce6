"""Splits C++ header text into the tokens the header parser needs."""

from dataclasses import dataclass


class HeaderError(Exception):
    """A fault in a scanned header; printed as 'file:line: error: message'."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: error: {message}")
        self.path = path
        self.line = line
        self.message = message


@dataclass
class Token:
    kind: str  # 'ident', 'number', 'string', 'char', 'punct', 'pp'
    text: str
    line: int
    start: int  # offsets into the source, so expressions can be re-read verbatim
    end: int

    def is_(self, text):
        return self.text == text and self.kind in ("ident", "punct")


_STRING_PREFIXES = ("u8", "u", "U", "L")
_TWO_CHAR_PUNCT = ("::", "->", "...", "##")


def tokenize(source, path="<header>"):
    tokens = []
    i = 0
    line = 1
    n = len(source)
    at_line_start = True
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
            continue
        if source.startswith("/*", i):
            close = source.find("*/", i + 2)
            if close < 0:
                raise HeaderError(path, line, "unterminated comment")
            line += source.count("\n", i, close)
            i = close + 2
            continue
        if c == "#" and at_line_start:
            start, start_line = i, line
            text = []
            while i < n and source[i] != "\n":
                if source.startswith("\\\n", i):
                    line += 1
                    i += 2
                    continue
                if source.startswith("//", i):
                    while i < n and source[i] != "\n":
                        i += 1
                    break
                if source.startswith("/*", i):
                    close = source.find("*/", i + 2)
                    if close < 0:
                        raise HeaderError(path, line, "unterminated comment")
                    line += source.count("\n", i, close)
                    i = close + 2
                    text.append(" ")
                    continue
                text.append(source[i])
                i += 1
            tokens.append(Token("pp", "".join(text).strip(), start_line, start, i))
            continue
        at_line_start = False
        start = i
        if c.isalpha() or c == "_":
            while i < n and (source[i].isalnum() or source[i] == "_"):
                i += 1
            word = source[start:i]
            if i < n and source[i] in "\"'" and word in _STRING_PREFIXES:
                i, line = _skip_quoted(source, i, line, path)
                tokens.append(Token("string" if source[start + len(word)] == '"' else "char",
                                    source[start:i], line, start, i))
                continue
            if word == "R" and i < n and source[i] == '"':
                i, line = _skip_raw_string(source, i, line, path)
                tokens.append(Token("string", source[start:i], line, start, i))
                continue
            tokens.append(Token("ident", word, line, start, i))
            continue
        if c.isdigit() or (c == "." and i + 1 < n and source[i + 1].isdigit()):
            while i < n:
                ch = source[i]
                if ch.isalnum() or ch in "._'":
                    i += 1
                elif ch in "+-" and source[i - 1] in "eEpP" and not source[start:i].lower().startswith("0x"):
                    i += 1
                else:
                    break
            tokens.append(Token("number", source[start:i], line, start, i))
            continue
        if c in "\"'":
            first_line = line
            i, line = _skip_quoted(source, i, line, path)
            tokens.append(Token("string" if c == '"' else "char", source[start:i], first_line, start, i))
            continue
        for punct in _TWO_CHAR_PUNCT:
            if source.startswith(punct, i):
                i += len(punct)
                break
        else:
            i += 1
        tokens.append(Token("punct", source[start:i], line, start, i))
    return tokens


def _skip_quoted(source, i, line, path):
    quote = source[i]
    i += 1
    while i < len(source):
        c = source[i]
        if c == "\\":
            i += 2
            continue
        if c == quote:
            return i + 1, line
        if c == "\n":
            break
        i += 1
    raise HeaderError(path, line, "unterminated string or character literal")


def _skip_raw_string(source, i, line, path):
    open_paren = source.find("(", i)
    if open_paren < 0:
        raise HeaderError(path, line, "malformed raw string literal")
    terminator = ")" + source[i + 1:open_paren] + '"'
    close = source.find(terminator, open_paren)
    if close < 0:
        raise HeaderError(path, line, "unterminated raw string literal")
    return close + len(terminator), line + source.count("\n", i, close)


def unquote(text):
    """The value of a plain string literal; other token text is returned as written."""
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        body = text[1:-1]
        out = []
        k = 0
        while k < len(body):
            if body[k] == "\\" and k + 1 < len(body):
                nxt = body[k + 1]
                out.append({"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}.get(nxt, nxt))
                k += 2
            else:
                out.append(body[k])
                k += 1
        return "".join(out)
    return text
