"""The reflected classes and structs of a target, written for the targets that link it: bases, flags, headers.

Generated code of one target needs facts about types of the targets it links: which classes are components (their
references are instanced), which names are structs, and which header defines a type a header only declared ahead.
"""

import os
import re
from dataclasses import dataclass

import cpp
import model

INDEX_NAME = "Classes.txt"
_OBJECT_POINTER = re.compile(r"^(?:class\s+)?(U\w+)\s*\*$|^TObjectPtr<\s*(?:class\s+)?(U\w+)\s*>$")
_TYPE_NAME = re.compile(r"\b[UAIF][A-Z]\w*\b")
_STRUCT_VALUE = re.compile(r"^(?:struct\s+)?(F\w+)$")
# Structs the object system reflects without a USTRUCT declaration.
BASE_STRUCTURES = {"FVector", "FVector2D", "FVector4", "FRotator", "FQuat", "FTransform", "FLinearColor", "FColor",
                    "FIntPoint", "FIntVector", "FBox", "FBox2D", "FBoxSphereBounds", "FPlane", "FMatrix",
                    "FRandomStream", "FSoftObjectPath", "FSoftClassPath"}


@dataclass
class ClassEntry:
    super_name: str
    header: str
    flags: set


def entries(headers):
    """The classes, structs and native interfaces these headers define."""
    found = {}
    for header in headers:
        path = os.path.abspath(header.path)
        for decl in header.of(model.ReflectedType):
            found[decl.name] = ClassEntry(decl.super_name or "-", path, set(decl.flags))
            if decl.native_name:
                found[decl.native_name] = ClassEntry("-", path, set())
    return found


def write(headers):
    lines = [f"{name}\t{e.super_name}\t{e.header}\t{' '.join(sorted(e.flags))}\n"
             for name, e in entries(headers).items()]
    return "".join(lines)


def read(directories):
    classes = {}
    for directory in directories:
        try:
            with open(os.path.join(directory, INDEX_NAME), encoding="utf-8") as f:
                for line in f:
                    words = line.rstrip("\n").split("\t")
                    if len(words) == 4:
                        classes[words[0]] = ClassEntry(words[1], words[2], set(words[3].split()))
        except FileNotFoundError:
            continue
    return classes


def apply_instancing(headers, classes):
    """Object references to classes instanced by default (components) are instanced references."""
    for decl in (d for h in headers for d in h.of(model.ReflectedType)):
        for prop in decl.properties:
            match = _OBJECT_POINTER.match(prop.type_text.strip())
            if match and _instanced_by_default(match.group(1) or match.group(2), classes):
                prop.flags += [f for f in ("CPF_ExportObject", "CPF_InstancedReference") if f not in prop.flags]
        if any("CPF_InstancedReference" in p.flags for p in decl.properties):
            flag = "STRUCT_HasInstancedReference" if decl.kind == "struct" else "CLASS_HasInstancedReference"
            if flag not in decl.flags:
                decl.flags.append(flag)


def apply_struct_defaults(headers, classes):
    """Functions and delegate signatures passing a struct (a parameter or the return value) have defaults,
    as the engine's tool marks them."""
    functions = [f for h in headers for d in h.of(model.ReflectedType) for f in d.functions]
    for function in functions + [d for h in headers for d in h.of(model.Delegate)]:
        types = [p.value_type for p in function.params]
        if function.return_type:
            types.append(cpp.value_type(function.return_type))
        if any(_is_struct(t, classes) for t in types) and "FUNC_HasDefaults" not in function.flags:
            function.flags.append("FUNC_HasDefaults")


def _is_struct(type_text, classes):
    match = _STRUCT_VALUE.match(type_text.strip())
    if not match:
        return False
    entry = classes.get(match.group(1))
    return match.group(1) in BASE_STRUCTURES or (entry is not None and "STRUCT_Native" in entry.flags)


def referenced_headers(headers, classes):
    """Headers defining the classes that members and parameters name, beyond the headers themselves.

    A header may only declare such a class ahead; describing the member needs the class complete.
    """
    own = {os.path.abspath(h.path) for h in headers}
    found = set()
    for decl in (d for h in headers for d in h.of(model.ReflectedType)):
        types = [p.type_text for p in decl.properties]
        types += [p.type_text for f in decl.functions for p in f.params]
        types += [f.return_type for f in decl.functions if f.return_type]
        for name in (n for t in types for n in _TYPE_NAME.findall(t)):
            entry = classes.get(name)
            if entry and entry.header not in own:
                found.add(entry.header)
    for delegate in (d for h in headers for d in h.of(model.Delegate)):
        for name in (n for p in delegate.params for n in _TYPE_NAME.findall(p.type_text)):
            entry = classes.get(name)
            if entry and entry.header not in own:
                found.add(entry.header)
    return sorted(found)


def _instanced_by_default(name, classes):
    seen = set()
    while name in classes and name not in seen:
        seen.add(name)
        entry = classes[name]
        if "CLASS_DefaultToInstanced" in entry.flags:
            return True
        name = entry.super_name
    return False
