"""Small pieces of C++ text shared by the generated header and the generated source."""

import re


def text(value):
    """A TCHAR string literal holding value."""
    escaped = value.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
    return f'TEXT("{escaped}")'


def flags(names, none):
    return " | ".join(names) if names else none


def file_id(target, header_base):
    return f"FID_{_identifier(target)}_{_identifier(header_base)}_h"


def _identifier(name):
    return re.sub(r"\W", "_", name)


def value_type(type_text):
    """The member type that holds a value of a declared type: references and top-level const removed."""
    t = type_text.strip()
    is_ref = t.endswith("&")
    if is_ref:
        t = t[:-1].rstrip()
    if t.startswith("const ") and (is_ref or not t.endswith("*")):
        t = t[len("const "):].lstrip()
    return t


def parameter_list(params):
    return ", ".join(f"{p.type_text} {p.name}" for p in params)


def argument_list(params, prefix=""):
    return ", ".join(f"{prefix}{p.name}" for p in params)


def parms_struct_name(owner_prefixless, function_name):
    return f"{owner_prefixless}_event{function_name}_Parms"


def has_parms(function):
    return bool(function.params) or function.return_type is not None


def signature(function, qualified_name):
    """'Ret Name(params) const' of a member function."""
    ret = function.return_type or "void"
    const = " const" if function.is_const else ""
    return f"{ret} {qualified_name}({parameter_list(function.params)}){const}"


def execute_signature(function, qualified_name):
    """'Ret Name(UObject* O, params)' of an interface's static dispatcher."""
    const = "const " if function.is_const else ""
    params = "".join(f", {p.type_text} {p.name}" for p in function.params)
    return f"{function.return_type or 'void'} {qualified_name}({const}UObject* O{params})"


def delegate_statics(delegate):
    return f"Z_Construct_Delegate_{delegate.cpp_type.replace('::', '_')}_Statics"


def is_interface_base(name):
    return len(name) > 1 and name[0] == "I" and name[1].isupper()


def guarded(lines, guard):
    """Wraps lines in '#if guard' when the declaration sat inside one."""
    if not guard:
        return list(lines)
    return [f"#if {guard}", *lines, "#endif"]


def macro(name, lines):
    """A multi-line #define."""
    if not lines:
        return [f"#define {name}"]
    body = [f"#define {name} \\"]
    body += [f"\t{line} \\" for line in lines[:-1]]
    body.append(f"\t{lines[-1]}")
    return body
