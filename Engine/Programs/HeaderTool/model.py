"""What the parser learns from a header: the reflected types and their members, in declaration order."""

from dataclasses import dataclass, field
from typing import Optional


@dataclass
class Specifier:
    key: str
    value: object  # None, a string, or a list of Specifier for parenthesised lists such as meta=(...)
    line: int


@dataclass
class Param:
    name: str
    type_text: str  # as declared, e.g. 'const TArray<FVector>&'
    value_type: str  # the member type of the parameter block, references and const stripped
    flags: list
    default: Optional[str] = None
    metadata: dict = field(default_factory=dict)

    @property
    def is_out(self):
        return "CPF_OutParm" in self.flags


@dataclass
class Property:
    name: str
    line: int
    access: str
    type_text: str
    flags: list
    metadata: dict
    rep_notify: Optional[str] = None
    array_dim: Optional[str] = None
    is_bitfield: bool = False
    default: Optional[str] = None
    guard: Optional[str] = None  # WITH_EDITOR / WITH_EDITORONLY_DATA around the declaration


@dataclass
class Function:
    name: str
    line: int
    access: str
    flags: list
    metadata: dict
    params: list
    return_type: Optional[str]  # None for void
    is_static: bool = False
    is_const: bool = False
    is_virtual: bool = False
    guard: Optional[str] = None

    @property
    def is_event(self):
        return "FUNC_Event" in self.flags

    @property
    def is_net(self):
        return "FUNC_Net" in self.flags

    @property
    def is_native_event(self):
        return "FUNC_BlueprintEvent" in self.flags and "FUNC_Native" in self.flags

    @property
    def has_validation(self):
        return "FUNC_NetValidate" in self.flags

    @property
    def has_implementation(self):
        """True when the C++ body is X_Implementation and X itself is generated."""
        return self.is_native_event or self.is_net


@dataclass
class ReflectedType:
    """A UCLASS, USTRUCT or UINTERFACE (with its native I-class)."""
    kind: str  # 'class', 'struct', 'interface'
    name: str
    line: int
    api: Optional[str]
    super_name: Optional[str]
    flags: list
    metadata: dict
    body_line: Optional[int] = None
    body_macro: Optional[str] = None
    bases: list = field(default_factory=list)  # every public base after the first
    config_name: Optional[str] = None
    within: Optional[str] = None
    properties: list = field(default_factory=list)
    functions: list = field(default_factory=list)
    declared_names: set = field(default_factory=set)  # member functions the author declared by hand
    native_name: Optional[str] = None  # the I-class of an interface
    native_body_line: Optional[int] = None
    native_body_macro: Optional[str] = None
    native_declared_names: set = field(default_factory=set)

    @property
    def prefixless(self):
        return self.name[1:]


@dataclass
class EnumValue:
    name: str
    line: int
    metadata: dict


@dataclass
class Enum:
    name: str
    line: int
    form: str  # 'enum class', 'enum' or 'namespace' (namespace E { enum Type {...}; })
    underlying: Optional[str]
    values: list
    flags: list
    metadata: dict

    @property
    def cpp_type(self):
        return f"{self.name}::Type" if self.form == "namespace" else self.name


@dataclass
class Delegate:
    name: str  # the type, e.g. FOnHit
    line: int
    multicast: bool
    params: list
    return_type: Optional[str]
    flags: list
    owner: Optional[str] = None  # the class a delegate is declared in

    @property
    def cpp_type(self):
        return f"{self.owner}::{self.name}" if self.owner else self.name

    @property
    def signature_name(self):
        return f"{self.name[1:]}__DelegateSignature"


@dataclass
class Header:
    path: str
    base: str
    generated_include_line: Optional[int] = None
    types: list = field(default_factory=list)  # ReflectedType, Enum and Delegate, in declaration order

    def of(self, cls):
        return [t for t in self.types if isinstance(t, cls)]
