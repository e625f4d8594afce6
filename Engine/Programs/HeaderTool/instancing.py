"""Instanced references: object properties whose class is instanced by default (components) are references the
owner instances, as the engine's tool marks them. The classes of other targets come from their class indexes.
"""

import os
import re

import model

INDEX_NAME = "Classes.txt"
_OBJECT_POINTER = re.compile(r"^(?:class\s+)?(U\w+)\s*\*$|^TObjectPtr<\s*(?:class\s+)?(U\w+)\s*>$")


def class_index(headers):
    """'Name Super Flag...' lines for the classes of these headers, the index that dependents read."""
    lines = []
    for header in headers:
        for decl in header.of(model.ReflectedType):
            if decl.kind in ("class", "interface"):
                lines.append(" ".join([decl.name, decl.super_name or "-", *decl.flags]))
    return "".join(line + "\n" for line in lines)


def read_indexes(directories):
    classes = {}
    for directory in directories:
        try:
            with open(os.path.join(directory, INDEX_NAME), encoding="utf-8") as f:
                for line in f:
                    words = line.split()
                    if len(words) >= 2:
                        classes[words[0]] = (words[1], set(words[2:]))
        except FileNotFoundError:
            continue
    return classes


def apply(headers, dependency_classes):
    classes = dict(dependency_classes)
    for decl in (d for h in headers for d in h.of(model.ReflectedType)):
        if decl.kind in ("class", "interface"):
            classes[decl.name] = (decl.super_name or "-", set(decl.flags))
    for decl in (d for h in headers for d in h.of(model.ReflectedType)):
        for prop in decl.properties:
            match = _OBJECT_POINTER.match(prop.type_text.strip())
            if match and _instanced_by_default(match.group(1) or match.group(2), classes):
                prop.flags += [f for f in ("CPF_ExportObject", "CPF_InstancedReference") if f not in prop.flags]
        if any("CPF_InstancedReference" in p.flags for p in decl.properties):
            flag = "STRUCT_HasInstancedReference" if decl.kind == "struct" else "CLASS_HasInstancedReference"
            if flag not in decl.flags:
                decl.flags.append(flag)


def _instanced_by_default(name, classes):
    seen = set()
    while name in classes and name not in seen:
        seen.add(name)
        super_name, flags = classes[name]
        if "CLASS_DefaultToInstanced" in flags:
            return True
        name = super_name
    return False
