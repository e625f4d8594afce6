#!/usr/bin/env python3
"""Reflection code generator: reads a target's headers and writes <Base>.generated.h files and <Target>.gen.cpp.

Usage: HeaderTool.py --target <Name> --output-dir <Dir> --headers <list file> [--manifest <file>] [--stamp <file>]
                     [--dependency <output dir of a linked reflected target>]...
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generated_header  # noqa: E402
import generated_source  # noqa: E402
import class_index  # noqa: E402
import outputs  # noqa: E402
from header_parser import parse_header  # noqa: E402
from tokenizer import HeaderError  # noqa: E402

_REFLECTION_WORDS = re.compile(
    r"\b(UCLASS|USTRUCT|UENUM|UINTERFACE|UPROPERTY|UFUNCTION|GENERATED_\w*BODY|DECLARE_DYNAMIC_\w+)\b")


def read_source(path):
    """The text of a header; None when it is gone (the build re-configures before it is needed again)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise HeaderError(path, line, f"byte {error.start} is not UTF-8; headers are read as UTF-8") from None


def read_headers(paths):
    """Parses every header that uses reflection; returns (reflected headers, errors)."""
    reflected, errors, owners = [], [], {}
    for path in paths:
        try:
            source = read_source(path)
        except HeaderError as error:
            errors.append(error)
            continue
        if source is None:
            continue
        wants_output = outputs.includes_generated_header(source)
        if not wants_output and not _REFLECTION_WORDS.search(source):
            continue
        try:
            header = parse_header(path, source)
        except HeaderError as error:
            errors.append(error)
            continue
        if not wants_output:
            continue
        if header.base in owners:
            errors.append(HeaderError(path, 1, f"another reflected header of this target is also named"
                                               f" {header.base}.h: {owners[header.base]}"))
            continue
        owners[header.base] = path
        reflected.append(header)
    return reflected, errors


def generate(target, output_dir, header_paths, dependency_dirs=()):
    """Writes the generated files; returns the errors found (nothing is written when there are any)."""
    headers, errors = read_headers(header_paths)
    if errors:
        return errors
    classes = {**class_index.read(dependency_dirs), **class_index.entries(headers)}
    class_index.apply_instancing(headers, classes)
    class_index.apply_struct_defaults(headers, classes)
    outputs.write_if_changed(os.path.join(output_dir, class_index.INDEX_NAME), class_index.write(headers))
    written = {class_index.INDEX_NAME}
    for header in headers:
        name = f"{header.base}.generated.h"
        outputs.write_if_changed(os.path.join(output_dir, name), generated_header.generate(header, target))
        written.add(name)
    gen_cpp = f"{target}.gen.cpp"
    extra_includes = class_index.referenced_headers(headers, classes)
    outputs.write_if_changed(os.path.join(output_dir, gen_cpp),
                             generated_source.generate(headers, target, extra_includes))
    written.add(gen_cpp)
    outputs.remove_stale(output_dir, written)
    return []


def update_manifest(path, header_paths):
    """Keeps the configure-time list of reflected headers true; a change makes the next build re-configure."""
    reflected = []
    for header in header_paths:
        try:
            source = read_source(header)
        except HeaderError:
            continue
        if source is not None and outputs.includes_generated_header(source):
            reflected.append(header + "\n")
    outputs.write_if_changed(path, "".join(reflected))


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the reflection code of a target's headers.")
    parser.add_argument("--target", required=True)
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--headers", required=True, help="file naming one header per line")
    parser.add_argument("--manifest", help="configure-time list of reflected headers, rewritten when it is stale")
    parser.add_argument("--stamp", help="touched after a successful run")
    parser.add_argument("--dependency", action="append", default=[],
                        help="output directory of a reflected target this one links, for its class index")
    args = parser.parse_args(argv)
    with open(args.headers, encoding="utf-8") as f:
        header_paths = [line.strip() for line in f if line.strip()]
    errors = generate(args.target, args.output_dir, header_paths, args.dependency)
    if args.manifest:
        update_manifest(args.manifest, header_paths)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        return 1
    if args.stamp:
        outputs.touch(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
