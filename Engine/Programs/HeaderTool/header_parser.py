"""Reads one header into a model.Header: the reflected types, their members and the dynamic delegates."""

import os
import re

import model
import macro_keywords
from tokenizer import HeaderError, tokenize, unquote

BODY_MACROS = {
    "GENERATED_BODY": None,  # access after the macro: private in classes, unchanged in structs
    "GENERATED_UCLASS_BODY": "public",
    "GENERATED_USTRUCT_BODY": "public",
    "GENERATED_UINTERFACE_BODY": "public",
    "GENERATED_IINTERFACE_BODY": "public",
}
EDITOR_GUARDS = ("WITH_EDITOR", "WITH_EDITORONLY_DATA")
_DELEGATE_MACRO = re.compile(
    r"DECLARE_DYNAMIC_(MULTICAST_)?DELEGATE(_RetVal)?(?:_(One|Two|Three|Four|Five|Six|Seven|Eight|Nine)Params?)?$")
_PARAM_COUNTS = {None: 0, "One": 1, "Two": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7, "Eight": 8,
                 "Nine": 9}
_FUNCTION_PREFIXES = ("virtual", "static", "inline", "FORCEINLINE", "FORCENOINLINE", "explicit", "constexpr")
_CLOSERS = {"(": ")", "[": "]", "{": "}"}


def parse_header(path, source=None):
    if source is None:
        with open(path, encoding="utf-8") as f:
            source = f.read()
    return _Parser(path, source).parse()


class _Parser:
    def __init__(self, path, source):
        self.path = path
        self.source = source
        self.tokens = tokenize(source, path)
        self.i = 0
        self.guards = []  # one entry per open #if: the editor macro it tests, or None
        self.header = model.Header(path=path, base=os.path.splitext(os.path.basename(path))[0])
        self.pending_interfaces = {}  # native I-class name -> its UINTERFACE

    # ---- token access -------------------------------------------------------------------------------------
    def error(self, message, token=None):
        token = token or self.peek() or (self.tokens[-1] if self.tokens else None)
        raise HeaderError(self.path, token.line if token else 1, message)

    def peek(self, k=0):
        j = self.i + k
        return self.tokens[j] if j < len(self.tokens) else None

    def next(self):
        token = self.peek()
        if token is None:
            self.error("unexpected end of file")
        self.i += 1
        return token

    def at(self, text, k=0):
        token = self.peek(k)
        return token is not None and token.is_(text)

    def expect(self, text, what=None):
        token = self.peek()
        if token is None or not token.is_(text):
            found = f"'{token.text}'" if token else "end of file"
            self.error(f"expected '{text}'{' ' + what if what else ''}, found {found}")
        return self.next()

    def expect_ident(self, what):
        token = self.peek()
        if token is None or token.kind != "ident":
            self.error(f"expected {what}")
        return self.next()

    def text_of(self, tokens):
        return self.source[tokens[0].start:tokens[-1].end] if tokens else ""

    def balanced(self):
        """Consumes a bracketed group starting at the current token; returns the tokens inside it."""
        opener = self.next()
        closer = _CLOSERS[opener.text]
        depth = 1
        inside = []
        while True:
            token = self.next()
            if token.kind == "pp":
                self.preprocessor(token)
                continue
            if token.is_(opener.text):
                depth += 1
            elif token.is_(closer):
                depth -= 1
                if depth == 0:
                    return inside
            inside.append(token)

    # ---- preprocessor -------------------------------------------------------------------------------------
    def preprocessor(self, token):
        words = token.text[1:].strip().split(None, 1)
        directive = words[0] if words else ""
        rest = words[1].strip() if len(words) > 1 else ""
        if directive == "include":
            self.include(token, rest)
        elif directive in ("if", "ifdef", "ifndef"):
            if directive == "if" and rest == "0":
                self.skip_disabled_block()
                return
            self.guards.append(rest if directive == "if" and rest in EDITOR_GUARDS else None)
        elif directive in ("else", "elif"):
            if self.guards and self.guards[-1] is not None:
                self.guards[-1] = "!" + self.guards[-1]
        elif directive == "endif":
            if self.guards:
                self.guards.pop()

    def skip_disabled_block(self):
        depth = 1
        while depth:
            token = self.next()
            if token.kind != "pp":
                continue
            directive = token.text[1:].strip().split(None, 1)[0] if len(token.text) > 1 else ""
            if directive.startswith("if"):
                depth += 1
            elif directive == "endif":
                depth -= 1
            elif directive in ("else", "elif") and depth == 1:
                self.guards.append(None)
                return

    def include(self, token, rest):
        name = rest.strip('"<>')
        if self.header.generated_include_line is not None:
            self.error(f"'{name}' is included after \"{self.header.base}.generated.h\", which must be the last"
                       f" include", token)
        if name.endswith(".generated.h"):
            if name != f"{self.header.base}.generated.h":
                self.error(f"a header may only include its own \"{self.header.base}.generated.h\", not"
                           f" \"{name}\"", token)
            self.header.generated_include_line = token.line

    def guard(self, token):
        live = [g for g in self.guards if g is not None]
        if not live:
            return None
        if len(live) > 1 or live[0].startswith("!"):
            self.error("a reflected member may only sit inside one #if WITH_EDITOR or #if WITH_EDITORONLY_DATA",
                       token)
        return live[0]

    # ---- file scope ---------------------------------------------------------------------------------------
    def parse(self):
        while self.peek() is not None:
            token = self.peek()
            if token.kind == "pp":
                self.next()
                self.preprocessor(token)
                continue
            if token.kind == "ident":
                handler = {
                    "UCLASS": self.parse_class,
                    "USTRUCT": self.parse_struct,
                    "UENUM": self.parse_enum,
                    "UINTERFACE": self.parse_interface,
                }.get(token.text)
                if handler:
                    self.header.types.append(handler())
                    continue
                if _DELEGATE_MACRO.match(token.text):
                    self.header.types.append(self.parse_delegate())
                    continue
                if token.text in ("UPROPERTY", "UFUNCTION") or token.text in BODY_MACROS:
                    self.error(f"{token.text} outside a UCLASS, USTRUCT or UINTERFACE")
                if token.text in ("class", "struct") and self.native_interface_ahead():
                    self.parse_native_interface()
                    continue
            self.next()
        for name, interface in self.pending_interfaces.items():
            raise HeaderError(self.path, interface.line,
                              f"UINTERFACE {interface.name} needs its native interface class {name} in this header")
        if self.header.types and self.header.generated_include_line is None:
            self.error(f"this header declares reflected types but does not include \"{self.header.base}.generated.h\"",
                       self.tokens[0])
        return self.header

    def native_interface_ahead(self):
        k = 1
        if self.peek(k) and self.peek(k).text.endswith("_API"):
            k += 1
        name = self.peek(k)
        return (name is not None and name.text in self.pending_interfaces
                and (self.at(":", k + 1) or self.at("{", k + 1)))

    def specifier_list(self):
        """Reads 'MACRO(...)' and returns its specifiers."""
        self.next()
        if not self.at("("):
            self.error("expected '(' after the macro name")
        return self.specifier_items(self.balanced())

    def specifier_items(self, tokens):
        items = []
        for part in _split(tokens, ","):
            if not part:
                continue
            key = part[0]
            if key.kind not in ("ident", "string"):
                raise HeaderError(self.path, key.line, f"unexpected '{key.text}' in a specifier list")
            value = None
            if len(part) > 1:
                if not part[1].is_("=") or len(part) < 3:
                    raise HeaderError(self.path, part[1].line, f"expected '=' after '{key.text}'")
                rest = part[2:]
                if rest[0].is_("(") and _group_end(rest) == len(rest) - 1:
                    value = self.specifier_items(rest[1:-1])
                elif len(rest) == 1:
                    value = unquote(rest[0].text)
                else:
                    value = self.text_of(rest)
            items.append(model.Specifier(unquote(key.text), value, key.line))
        return items

    def api_and_name(self, what):
        api = None
        if self.peek() and self.peek().kind == "ident" and self.peek().text.endswith("_API"):
            api = self.next().text
        return api, self.expect_ident(what)

    def base_list(self):
        """Reads ': public A, public B' up to the opening brace; returns the base names."""
        bases = []
        if not self.at(":"):
            return bases
        self.next()
        while not self.at("{"):
            part = []
            while not self.at(",") and not self.at("{"):
                part.append(self.next())
            if self.at(","):
                self.next()
            words = [t for t in part if t.text not in ("public", "protected", "private", "virtual")]
            if not words:
                self.error("expected a base class name")
            bases.append(self.text_of(words))
        return bases

    def check_prefix(self, token, prefixes, macro):
        if not token.text.startswith(prefixes) or len(token.text) < 2:
            raise HeaderError(self.path, token.line,
                              f"{macro} type '{token.text}' must start with {' or '.join(prefixes)}")

    def parse_class(self):
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.CLASS, keywords, self.path, "UCLASS")
        self.expect("class", "after UCLASS(...)")
        api, name = self.api_and_name("the class name")
        self.check_prefix(name, ("U", "A"), "UCLASS")
        if self.at("final"):
            self.next()
        bases = self.base_list()
        if not bases and name.text != "UObject":
            self.error(f"UCLASS {name.text} needs a base class", name)
        flags = ["CLASS_Native", "CLASS_MatchedSerializers"] + (["CLASS_RequiredAPI"] if api else []) + reading.flags
        decl = model.ReflectedType("class", name.text, name.line, api, bases[0] if bases else None, flags,
                                   reading.metadata, bases=bases[1:], config_name=reading.values.get("config"),
                                   within=reading.values.get("within"))
        self.parse_body(decl, "private")
        return decl

    def parse_struct(self):
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.STRUCT, keywords, self.path, "USTRUCT")
        self.expect("struct", "after USTRUCT(...)")
        api, name = self.api_and_name("the struct name")
        self.check_prefix(name, ("F",), "USTRUCT")
        bases = self.base_list()
        flags = ["STRUCT_Native"] + (["STRUCT_RequiredAPI"] if api else []) + reading.flags
        decl = model.ReflectedType("struct", name.text, name.line, api, bases[0] if bases else None, flags,
                                   reading.metadata, bases=bases[1:])
        self.parse_body(decl, "public")
        return decl

    def parse_interface(self):
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.INTERFACE, keywords, self.path, "UINTERFACE")
        self.expect("class", "after UINTERFACE(...)")
        api, name = self.api_and_name("the interface name")
        self.check_prefix(name, ("U",), "UINTERFACE")
        bases = self.base_list()
        if not bases:
            self.error(f"UINTERFACE {name.text} needs a base (UInterface)", name)
        flags = (["CLASS_Abstract", "CLASS_Interface", "CLASS_Native", "CLASS_MatchedSerializers"]
                 + (["CLASS_RequiredAPI"] if api else []) + reading.flags)
        decl = model.ReflectedType("interface", name.text, name.line, api, bases[0], flags, reading.metadata,
                                   native_name="I" + name.text[1:])
        self.parse_body(decl, "private")
        if decl.properties or decl.functions:
            self.error(f"declare the members of {decl.name} in {decl.native_name}", name)
        self.pending_interfaces[decl.native_name] = decl
        return decl

    def parse_native_interface(self):
        self.next()
        _, name = self.api_and_name("the interface name")
        decl = self.pending_interfaces.pop(name.text)
        self.base_list()
        shell = model.ReflectedType("native", name.text, name.line, None, None, [], {})
        self.parse_body(shell, "private")
        decl.native_body_line = shell.body_line
        decl.native_body_macro = shell.body_macro
        decl.native_declared_names = shell.declared_names
        decl.functions = shell.functions
        if shell.properties:
            self.error("an interface cannot have UPROPERTY members", name)

    # ---- class and struct bodies --------------------------------------------------------------------------
    def parse_body(self, decl, access):
        self.expect("{", f"to open the body of {decl.name}")
        while not self.at("}"):
            token = self.peek()
            if token is None:
                self.error(f"the body of {decl.name} is not closed")
            if token.kind == "pp":
                self.next()
                self.preprocessor(token)
                continue
            if token.text in ("public", "protected", "private") and self.at(":", 1):
                access = token.text
                self.next()
                self.next()
                continue
            if token.text in BODY_MACROS:
                self.body_macro(decl)
                after = BODY_MACROS[token.text]
                access = after or ("private" if decl.kind != "struct" else access)
                continue
            if token.text == "UPROPERTY":
                decl.properties.append(self.parse_property(access, decl))
                continue
            if token.text == "UFUNCTION":
                if decl.kind == "struct":
                    self.error(f"USTRUCT {decl.name} cannot have UFUNCTION members")
                decl.functions.append(self.parse_function(access, decl))
                continue
            if token.text in ("UCLASS", "USTRUCT", "UENUM", "UINTERFACE"):
                self.error(f"{token.text} cannot be nested in {decl.name}; declare it at file scope")
            if _DELEGATE_MACRO.match(token.text):
                if decl.kind not in ("class", "interface"):
                    self.error(f"a dynamic delegate can be declared in a UCLASS or at file scope, not in {decl.name}")
                self.header.types.append(self.parse_delegate(owner=decl.name))
                continue
            self.skip_member(decl)
        self.next()
        self.expect(";", f"after the body of {decl.name}")
        if decl.body_line is None:
            raise HeaderError(self.path, decl.line, f"{decl.name} has no GENERATED_BODY()")
        self.check_unique_names(decl)
        self.check_replication(decl)

    def check_unique_names(self, decl):
        seen = set()
        for member in sorted(decl.properties + decl.functions, key=lambda m: m.line):
            if member.name in seen:
                raise HeaderError(self.path, member.line, f"{decl.name} already has a reflected member named"
                                                          f" {member.name}; reflected functions cannot be overloaded")
            seen.add(member.name)

    def check_replication(self, decl):
        reflected = {f.name for f in decl.functions}
        for prop in decl.properties:
            if decl.kind == "struct" and "CPF_Net" in prop.flags:
                raise HeaderError(self.path, prop.line, f"struct member {prop.name} cannot be Replicated; a struct"
                                                        " replicates with the property that holds it")
            notify = prop.rep_notify
            if notify and notify not in reflected and notify in decl.declared_names:
                raise HeaderError(self.path, prop.line, f"the notify function {notify} of {prop.name} must be a"
                                                        " UFUNCTION")

    def body_macro(self, decl):
        token = self.next()
        if decl.body_line is not None:
            self.error(f"{decl.name} has more than one {token.text}", token)
        self.expect("(")
        self.expect(")", f"after {token.text}(")
        if self.at(";"):
            self.next()
        decl.body_line = token.line
        decl.body_macro = token.text

    def skip_member(self, decl):
        """Skips one declaration that is not reflected, noting the member functions it declares."""
        before = None
        first = True
        while True:
            token = self.peek()
            if token is None or token.is_("}"):
                return
            if not first and token.kind == "ident" and (
                    token.text in ("UPROPERTY", "UFUNCTION") or token.text in BODY_MACROS
                    or (token.text in ("public", "protected", "private") and self.at(":", 1))):
                return
            first = False
            if token.kind == "pp":
                self.next()
                self.preprocessor(token)
                continue
            if token.is_(";"):
                self.next()
                return
            if token.kind == "ident" and self.at("(", 1):
                decl.declared_names.add(token.text)
            if token.text in ("(", "["):
                self.balanced()
                before = ")"
                continue
            if token.is_("{"):
                ends_function = before in (")", "const", "override", "final", "noexcept", "}")
                self.balanced()
                if self.at(";"):
                    self.next()
                    return
                if ends_function:
                    return
                before = "}"
                continue
            before = token.text
            self.next()

    def declaration_tokens(self, macro):
        """The tokens of the declaration after a member macro, up to its ';' (consumed)."""
        tokens = []
        depth = 0
        while True:
            token = self.peek()
            if token is None or (depth == 0 and token.is_("}")):
                self.error(f"the declaration after {macro} is not terminated by ';'")
            self.next()
            if token.kind == "pp":
                self.preprocessor(token)
                continue
            if token.text in ("(", "[", "{"):
                depth += 1
            elif token.text in (")", "]", "}"):
                depth -= 1
            elif depth == 0 and token.is_(";"):
                return tokens
            tokens.append(token)

    def parse_property(self, access, decl):
        macro = self.peek()
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.PROPERTY, keywords, self.path, "UPROPERTY")
        guard = self.guard(macro)
        tokens = self.declaration_tokens("UPROPERTY")
        if not tokens:
            self.error("UPROPERTY must be followed by a member variable", macro)
        declarator, default = _split_default(tokens)
        if any(t.is_("(") for t in declarator):
            raise HeaderError(self.path, macro.line, "UPROPERTY must be followed by a member variable, not a"
                                                     " function (use UFUNCTION)")
        if _split(declarator, ",", angle=True)[1:]:
            raise HeaderError(self.path, macro.line, "declare one member per UPROPERTY")
        is_bitfield = False
        colon = _find(declarator, ":", angle=True)
        if colon is not None:
            is_bitfield = True
            declarator = declarator[:colon]
        array_dim = None
        bracket = _find(declarator, "[", angle=True)
        if bracket is not None:
            array_dim = self.text_of(declarator[bracket + 1:-1])
            if not declarator[-1].is_("]") or not array_dim:
                raise HeaderError(self.path, macro.line, "cannot read the array size of this UPROPERTY")
            declarator = declarator[:bracket]
        while declarator and declarator[0].text in ("mutable",):
            declarator = declarator[1:]
        if declarator and declarator[0].text == "static":
            raise HeaderError(self.path, macro.line, "a static member cannot be a UPROPERTY")
        if len(declarator) < 2 or declarator[-1].kind != "ident" or declarator[-2].is_("::"):
            raise HeaderError(self.path, macro.line, "cannot read the type and name of this UPROPERTY")
        name = declarator[-1]
        type_tokens = declarator[:-1]
        if type_tokens[-1].is_("&"):
            raise HeaderError(self.path, name.line, f"UPROPERTY {name.text} cannot be a reference")
        flags = reading.flags + [_ACCESS_PROPERTY_FLAG[access]]
        if guard == "WITH_EDITORONLY_DATA":
            flags.append("CPF_EditorOnly")
        return model.Property(name.text, name.line, access, self.text_of(type_tokens), flags, reading.metadata,
                              rep_notify=reading.values.get("rep_notify"), array_dim=array_dim,
                              is_bitfield=is_bitfield, default=self.text_of(default) if default else None,
                              guard=guard)

    def parse_function(self, access, decl):
        macro = self.peek()
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.FUNCTION, keywords, self.path, "UFUNCTION")
        guard = self.guard(macro)
        is_virtual = is_static = False
        while self.peek() and self.peek().text in _FUNCTION_PREFIXES:
            word = self.next().text
            is_virtual = is_virtual or word == "virtual"
            is_static = is_static or word == "static"
        type_tokens = []
        depth = 0
        while True:
            token = self.peek()
            if token is None or token.text in (";", "{", "}"):
                self.error("UFUNCTION must be followed by a member function declaration", macro)
            if token.is_("<"):
                depth += 1
            elif token.is_(">"):
                depth -= 1
            elif token.is_("(") and depth == 0:
                break
            type_tokens.append(self.next())
        if len(type_tokens) < 2 or type_tokens[-1].kind != "ident":
            self.error("cannot read the return type and name of this UFUNCTION", macro)
        name = type_tokens[-1]
        return_type = self.text_of(type_tokens[:-1])
        params = [self.parse_param(part, name.text) for part in _split(self.balanced(), ",", angle=True) if part]
        if len(params) == 1 and params[0] is None:
            params = []
        if None in params:
            self.error(f"cannot read the parameters of {name.text}", name)
        is_const = is_final = False
        while self.peek() and self.peek().text in ("const", "override", "final", "noexcept", "PURE_VIRTUAL", "="):
            word = self.next().text
            is_const = is_const or word == "const"
            is_final = is_final or word == "final"
            if word == "PURE_VIRTUAL" and self.at("("):
                self.balanced()
            elif word == "=":
                self.next()
        if self.at("{"):
            self.balanced()
            if self.at(";"):
                self.next()
        else:
            self.expect(";", f"after the declaration of {name.text}")
        function = model.Function(name.text, name.line, access, [], reading.metadata, params,
                                  None if return_type == "void" else return_type, is_static=is_static,
                                  is_const=is_const, is_virtual=is_virtual, guard=guard)
        function.flags = self.function_flags(function, reading, name, is_final, decl)
        for param in params:
            if param.default is not None:
                function.metadata[f"CPP_Default_{param.name}"] = param.default
        return function

    def function_flags(self, function, reading, name, is_final, decl):
        flags = list(reading.flags)
        fail = lambda message: self.error(message, name)  # noqa: E731
        native_event = "NativeEvent" in flags
        unreliable = "Unreliable" in flags
        flags = [f for f in flags if f not in ("NativeEvent", "Unreliable")]
        net = [f for f in flags if f in ("FUNC_NetServer", "FUNC_NetClient", "FUNC_NetMulticast")]
        is_net = bool(net)
        implementable = "FUNC_BlueprintEvent" in flags and not native_event
        if len(net) > 1:
            fail(f"{function.name} can be only one of Server, Client and NetMulticast")
        if {"blueprintnativeevent", "blueprintimplementableevent"} <= reading.keys:
            fail(f"{function.name} cannot be both BlueprintNativeEvent and BlueprintImplementableEvent")
        if is_net and ("FUNC_NetReliable" in flags) == unreliable:
            fail(f"remote function {function.name} must be declared either Reliable or Unreliable")
        if not is_net and ("FUNC_NetReliable" in flags or unreliable or "FUNC_NetValidate" in flags):
            fail(f"Reliable, Unreliable and WithValidation need Server, Client or NetMulticast on {function.name}")
        if is_net and "FUNC_BlueprintEvent" in flags:
            fail(f"remote function {function.name} cannot also be a Blueprint event")
        if function.is_static and (is_net or "FUNC_BlueprintEvent" in flags):
            fail(f"static function {function.name} cannot be a remote call or an event")
        if (is_net or "FUNC_BlueprintEvent" in flags) and function.is_virtual:
            fail(f"{function.name} is generated; make its {function.name}_Implementation virtual instead")
        if is_net and function.return_type is not None:
            fail(f"remote function {function.name} cannot return a value")
        if is_net and any(p.is_out and "CPF_ConstParm" not in p.flags for p in function.params):
            fail(f"remote function {function.name} cannot have out parameters")
        if decl.kind == "native" and not function.is_virtual and "FUNC_BlueprintEvent" not in flags:
            fail(f"interface function {function.name} must be a BlueprintNativeEvent or "
                 "BlueprintImplementableEvent")
        if is_net:
            flags += ["FUNC_Event", "FUNC_Native"]
        elif native_event or not implementable:
            flags.append("FUNC_Native")
        if "FUNC_Event" not in flags and (not function.is_virtual or is_final):
            flags.append("FUNC_Final")
        flags.append(_ACCESS_FUNCTION_FLAG[function.access])
        if function.is_static:
            flags.append("FUNC_Static")
        if function.is_const:
            flags.append("FUNC_Const")
        if any(p.is_out for p in function.params):
            flags.append("FUNC_HasOutParms")
        if function.guard == "WITH_EDITOR":
            flags.append("FUNC_EditorOnly")
        return flags

    def parse_param(self, tokens, owner):
        """A parameter of a UFUNCTION or dynamic delegate; None when the tokens name no parameter."""
        reading = macro_keywords.Reading()
        if tokens[0].text == "UPARAM":
            if len(tokens) < 3 or not tokens[1].is_("("):
                raise HeaderError(self.path, tokens[0].line, "expected '(' after UPARAM")
            end = _group_end(tokens[1:]) + 1
            reading = macro_keywords.read(macro_keywords.PARAM, self.specifier_items(tokens[2:end]), self.path, "UPARAM")
            tokens = tokens[end + 1:]
        declarator, default = _split_default(tokens)
        if [t.text for t in declarator] == ["void"]:
            return None
        if len(declarator) < 2 or declarator[-1].kind != "ident" or declarator[-2].is_("::"):
            raise HeaderError(self.path, tokens[0].line, f"every parameter of {owner} needs a type and a name")
        name = declarator[-1].text
        type_tokens = declarator[:-1]
        return self.make_param(name, type_tokens, reading, default, owner)

    def make_param(self, name, type_tokens, reading, default, owner):
        is_ref = type_tokens[-1].is_("&")
        is_const = type_tokens[0].is_("const")
        flags = ["CPF_Parm"]
        if is_const:
            flags.append("CPF_ConstParm")
        if is_ref:
            flags.append("CPF_OutParm")
            if is_const:
                flags.append("CPF_ReferenceParm")
        elif "CPF_ReferenceParm" in reading.flags:
            raise HeaderError(self.path, type_tokens[0].line, f"UPARAM(ref) on {name} of {owner} needs a reference")
        flags += [f for f in reading.flags if f not in flags]
        value = type_tokens[:-1] if is_ref else type_tokens
        if value and value[0].is_("const") and (is_ref or not value[-1].is_("*")):
            value = value[1:]
        return model.Param(name, self.text_of(type_tokens), self.text_of(value), flags,
                           self.text_of(default) if default else None, reading.metadata)

    # ---- enums and delegates ------------------------------------------------------------------------------
    def parse_enum(self):
        keywords = self.specifier_list()
        reading = macro_keywords.read(macro_keywords.ENUM, keywords, self.path, "UENUM")
        if self.at("namespace"):
            self.next()
            name = self.expect_ident("the enum namespace")
            self.expect("{")
            self.expect("enum")
            if self.expect_ident("'Type'").text != "Type":
                self.error("a namespaced UENUM must declare 'enum Type'")
            form = "namespace"
        else:
            self.expect("enum", "after UENUM(...)")
            form = "enum"
            if self.at("class") or self.at("struct"):
                self.next()
                form = "enum class"
            name = self.expect_ident("the enum name")
        self.check_prefix(name, ("E",), "UENUM")
        underlying = None
        if self.at(":"):
            self.next()
            words = []
            while not self.at("{"):
                words.append(self.next())
            underlying = self.text_of(words)
        if not self.at("{"):
            self.error(f"expected the values of {name.text}")
        values = []
        for part in _split(self.balanced(), ","):
            if not part:
                continue
            if part[0].kind != "ident":
                raise HeaderError(self.path, part[0].line, f"cannot read a value of {name.text}")
            meta = {}
            umeta = [k for k, t in enumerate(part) if t.text == "UMETA"]
            if umeta:
                k = umeta[0]
                if k + 1 >= len(part) or not part[k + 1].is_("("):
                    raise HeaderError(self.path, part[k].line, "expected '(' after UMETA")
                end = k + 1 + _group_end(part[k + 1:])
                meta = macro_keywords.read(macro_keywords.ENUM_VALUE, self.specifier_items(part[k + 2:end]), self.path,
                                       "UMETA").metadata
            values.append(model.EnumValue(part[0].text, part[0].line, meta))
        self.expect(";", f"after the values of {name.text}")
        if form == "namespace":
            self.expect("}", f"to close namespace {name.text}")
        if not values:
            self.error(f"UENUM {name.text} has no values", name)
        return model.Enum(name.text, name.line, form, underlying, values, reading.flags, reading.metadata)

    def parse_delegate(self, owner=None):
        macro = self.next()
        match = _DELEGATE_MACRO.match(macro.text)
        multicast, returns, count = bool(match.group(1)), bool(match.group(2)), _PARAM_COUNTS[match.group(3)]
        if multicast and returns:
            self.error("a multicast delegate cannot return a value", macro)
        if not self.at("("):
            self.error(f"expected '(' after {macro.text}")
        args = _split(self.balanced(), ",")
        if self.at(";"):
            self.next()
        expected = count * 2 + 1 + (1 if returns else 0)
        if len(args) != expected or not all(args):
            raise HeaderError(self.path, macro.line,
                              f"{macro.text} expects {expected} arguments, found {len(args)}")
        return_type = self.text_of(args.pop(0)) if returns else None
        name = args.pop(0)
        if len(name) != 1 or not name[0].text.startswith("F"):
            raise HeaderError(self.path, macro.line, "a dynamic delegate type must be named F...")
        params = []
        for k in range(count):
            type_tokens, param_name = args[2 * k], args[2 * k + 1]
            if len(param_name) != 1 or param_name[0].kind != "ident":
                raise HeaderError(self.path, macro.line, f"cannot read parameter {k + 1} of {name[0].text}")
            params.append(self.make_param(param_name[0].text, type_tokens, macro_keywords.Reading(), None,
                                          name[0].text))
        flags = ["FUNC_Public", "FUNC_Delegate"] + (["FUNC_MulticastDelegate"] if multicast else [])
        if any(p.is_out for p in params):
            flags.append("FUNC_HasOutParms")
        return model.Delegate(name[0].text, macro.line, multicast, params, return_type, flags, owner)


_ACCESS_PROPERTY_FLAG = {
    "public": "CPF_NativeAccessSpecifierPublic",
    "protected": "CPF_NativeAccessSpecifierProtected",
    "private": "CPF_NativeAccessSpecifierPrivate",
}
_ACCESS_FUNCTION_FLAG = {"public": "FUNC_Public", "protected": "FUNC_Protected", "private": "FUNC_Private"}


def _group_end(tokens):
    """Index of the token closing the bracket that opens tokens."""
    closer = _CLOSERS[tokens[0].text]
    depth = 0
    for k, token in enumerate(tokens):
        if token.is_(tokens[0].text):
            depth += 1
        elif token.is_(closer):
            depth -= 1
            if depth == 0:
                return k
    return len(tokens) - 1


def _split(tokens, separator, angle=False):
    """Splits at separators outside brackets (and outside template arguments when angle is set)."""
    parts = [[]]
    depth = 0
    for token in tokens:
        if token.kind == "punct":
            if token.text in "([{" or (angle and token.text == "<"):
                depth += 1
            elif token.text in ")]}" or (angle and token.text == ">"):
                depth -= 1
            elif token.text == separator and depth == 0:
                parts.append([])
                continue
        parts[-1].append(token)
    return parts


def _find(tokens, text, angle=False):
    depth = 0
    for k, token in enumerate(tokens):
        if token.kind != "punct":
            continue
        if token.text == text and depth == 0:
            return k
        if token.text in "([{" or (angle and token.text == "<"):
            depth += 1
        elif token.text in ")]}" or (angle and token.text == ">"):
            depth -= 1
    return None


def _split_default(tokens):
    """Splits 'Type Name = Value' or 'Type Name{Value}' into the declarator and the initialiser tokens."""
    depth = 0
    for k, token in enumerate(tokens):
        if token.kind != "punct":
            continue
        if token.text in "<([":
            depth += 1
        elif token.text in ">)]":
            depth -= 1
        elif depth == 0 and token.text == "=":
            return tokens[:k], tokens[k + 1:]
        elif depth == 0 and token.text == "{":
            return tokens[:k], tokens[k:]
    return tokens, None
