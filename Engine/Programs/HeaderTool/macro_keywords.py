"""The specifiers each reflection macro accepts, and the flags and metadata they give.

Keys compare case-insensitively, as the engine's tool does. A specifier that is not in its table is an error:
silently ignoring one would drop a flag the author asked for.
"""

from tokenizer import HeaderError


class Reading:
    """Flags and metadata gathered from one macro's specifier list."""

    def __init__(self):
        self.flags = []
        self.metadata = {}
        self.values = {}  # specifiers whose value the generator uses directly (ReplicatedUsing, config, Within)
        self.keys = set()

    def add(self, *flags):
        for flag in flags:
            if flag not in self.flags:
                self.flags.append(flag)

    def remove(self, *flags):
        self.flags = [f for f in self.flags if f not in flags]


def _flags(*flags):
    return lambda reading, keyword, path: reading.add(*flags)


def _meta(key, value="true"):
    return lambda reading, keyword, path: reading.metadata.__setitem__(key, value)


def _meta_from_value(key):
    def apply(reading, keyword, path):
        reading.metadata[key] = _single_value(keyword, path)
    return apply


def _meta_list(key):
    # 'ClassGroup=Terrain' reads as 'ClassGroup=(Terrain)'
    def apply(reading, keyword, path):
        names = [item.key for item in keyword.value] if isinstance(keyword.value, list) else [_single_value(keyword, path)]
        reading.metadata[key] = " ".join(names)
    return apply


def _metadata_list(reading, keyword, path):
    if not isinstance(keyword.value, list):
        raise HeaderError(path, keyword.line, "meta expects a parenthesised list, as in meta=(Key=\"Value\")")
    for item in keyword.value:
        if isinstance(item.value, list):
            raise HeaderError(path, item.line, f"metadata '{item.key}' cannot hold a list")
        reading.metadata[item.key] = "" if item.value is None else item.value


def _value(name):
    def apply(reading, keyword, path):
        reading.values[name] = _single_value(keyword, path)
    return apply


def _flags_and_value(name, *flags):
    def apply(reading, keyword, path):
        reading.add(*flags)
        reading.values[name] = _single_value(keyword, path)
    return apply


def _single_value(keyword, path):
    if keyword.value is None or isinstance(keyword.value, list):
        raise HeaderError(path, keyword.line, f"'{keyword.key}' expects a value, as in {keyword.key}=Value")
    return keyword.value


def _blueprint_pure(reading, keyword, path):
    if keyword.value is not None and str(keyword.value).lower() == "false":
        reading.add("FUNC_BlueprintCallable")
        return
    reading.add("FUNC_BlueprintCallable", "FUNC_BlueprintPure")


def _blueprintable(value):
    def apply(reading, keyword, path):
        reading.metadata["IsBlueprintBase"] = value
        if value == "true":
            reading.metadata["BlueprintType"] = "true"
    return apply


_COMMON_TYPE = {
    "meta": _metadata_list,
    "blueprinttype": _meta("BlueprintType"),
    "notblueprinttype": _meta("BlueprintType", "false"),
}

CLASS = {
    **_COMMON_TYPE,
    "abstract": _flags("CLASS_Abstract"),
    "blueprintable": _blueprintable("true"),
    "notblueprintable": _blueprintable("false"),
    "config": _flags_and_value("config", "CLASS_Config"),
    "defaultconfig": _flags("CLASS_DefaultConfig"),
    "globaluserconfig": _flags("CLASS_GlobalUserConfig"),
    "projectuserconfig": _flags("CLASS_ProjectUserConfig"),
    "perobjectconfig": _flags("CLASS_PerObjectConfig"),
    "transient": _flags("CLASS_Transient"),
    "nontransient": lambda reading, keyword, path: reading.remove("CLASS_Transient"),
    "within": _value("within"),
    "classgroup": _meta_list("ClassGroupNames"),
    "minimalapi": _flags("CLASS_MinimalAPI"),
    "defaulttoinstanced": _flags("CLASS_DefaultToInstanced"),
    "editinlinenew": _flags("CLASS_EditInlineNew"),
    "noteditinlinenew": lambda reading, keyword, path: reading.remove("CLASS_EditInlineNew"),
    "placeable": lambda reading, keyword, path: reading.remove("CLASS_NotPlaceable"),
    "notplaceable": _flags("CLASS_NotPlaceable"),
    "const": _flags("CLASS_Const"),
    "deprecated": _flags("CLASS_Deprecated"),
    "hidedropdown": _flags("CLASS_HideDropDown"),
    "collapsecategories": _flags("CLASS_CollapseCategories"),
    "dontcollapsecategories": lambda reading, keyword, path: reading.remove("CLASS_CollapseCategories"),
    "hidecategories": _meta_list("HideCategories"),
    "showcategories": _meta_list("ShowCategories"),
    "autoexpandcategories": _meta_list("AutoExpandCategories"),
    "autocollapsecategories": _meta_list("AutoCollapseCategories"),
    "conversionroot": _meta("IsConversionRoot"),
}

INTERFACE = {
    **_COMMON_TYPE,
    "minimalapi": _flags("CLASS_MinimalAPI"),
    "blueprintable": _blueprintable("true"),
    "notblueprintable": _blueprintable("false"),
    "conversionroot": _meta("IsConversionRoot"),
}

STRUCT = {
    **_COMMON_TYPE,
    "atomic": _flags("STRUCT_Atomic"),
    "immutable": _flags("STRUCT_Atomic", "STRUCT_Immutable"),
    "noexport": _flags("STRUCT_NoExport"),
}

ENUM = {
    **_COMMON_TYPE,
    "flags": _flags("EEnumFlags::Flags"),
}

ENUM_VALUE = {
    "meta": _metadata_list,
    "displayname": _meta_from_value("DisplayName"),
    "tooltip": _meta_from_value("ToolTip"),
    "hidden": _meta("Hidden", ""),
}

PROPERTY = {
    "meta": _metadata_list,
    "category": _meta_from_value("Category"),
    "editanywhere": _flags("CPF_Edit"),
    "editdefaultsonly": _flags("CPF_Edit", "CPF_DisableEditOnInstance"),
    "editinstanceonly": _flags("CPF_Edit", "CPF_DisableEditOnTemplate"),
    "visibleanywhere": _flags("CPF_Edit", "CPF_EditConst"),
    "visibledefaultsonly": _flags("CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"),
    "visibleinstanceonly": _flags("CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"),
    "blueprintreadwrite": _flags("CPF_BlueprintVisible"),
    "blueprintreadonly": _flags("CPF_BlueprintVisible", "CPF_BlueprintReadOnly"),
    "blueprintassignable": _flags("CPF_BlueprintAssignable"),
    "blueprintcallable": _flags("CPF_BlueprintCallable"),
    "blueprintauthorityonly": _flags("CPF_BlueprintAuthorityOnly"),
    "replicated": _flags("CPF_Net"),
    "replicatedusing": _flags_and_value("rep_notify", "CPF_Net", "CPF_RepNotify"),
    "notreplicated": _flags("CPF_RepSkip"),
    "savegame": _flags("CPF_SaveGame"),
    "config": _flags("CPF_Config"),
    "globalconfig": _flags("CPF_GlobalConfig", "CPF_Config"),
    "transient": _flags("CPF_Transient"),
    "duplicatetransient": _flags("CPF_DuplicateTransient"),
    "nonpieduplicatetransient": _flags("CPF_NonPIEDuplicateTransient"),
    "textexporttransient": _flags("CPF_TextExportTransient"),
    "skipserialization": _flags("CPF_SkipSerialization"),
    "instanced": _flags("CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"),
    "export": _flags("CPF_ExportObject"),
    "editfixedsize": _flags("CPF_EditFixedSize"),
    "noclear": _flags("CPF_NoClear"),
    "advanceddisplay": _flags("CPF_AdvancedDisplay"),
    "simpledisplay": _flags("CPF_SimpleDisplay"),
    "assetregistrysearchable": _flags("CPF_AssetRegistrySearchable"),
    "interp": _flags("CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"),
    "nontransactional": _flags("CPF_NonTransactional"),
}

# "NativeEvent" and "Unreliable" are markers that the parser's function rules turn into flags or checks.
FUNCTION = {
    "meta": _metadata_list,
    "category": _meta_from_value("Category"),
    "blueprintcallable": _flags("FUNC_BlueprintCallable"),
    "blueprintpure": _blueprint_pure,
    "blueprintauthorityonly": _flags("FUNC_BlueprintAuthorityOnly"),
    "blueprintcosmetic": _flags("FUNC_BlueprintCosmetic"),
    "blueprintnativeevent": _flags("FUNC_Event", "FUNC_BlueprintEvent", "NativeEvent"),
    "blueprintimplementableevent": _flags("FUNC_Event", "FUNC_BlueprintEvent"),
    "exec": _flags("FUNC_Exec"),
    "server": _flags("FUNC_Net", "FUNC_NetServer"),
    "client": _flags("FUNC_Net", "FUNC_NetClient"),
    "netmulticast": _flags("FUNC_Net", "FUNC_NetMulticast"),
    "reliable": _flags("FUNC_NetReliable"),
    "unreliable": _flags("Unreliable"),
    "withvalidation": _flags("FUNC_NetValidate"),
    "callineditor": _meta("CallInEditor"),
}

PARAM = {
    "meta": _metadata_list,
    "ref": _flags("CPF_OutParm", "CPF_ReferenceParm"),
    "const": _flags("CPF_ConstParm"),
    "displayname": _meta_from_value("DisplayName"),
}


def read(table, specifiers, path, what):
    reading = Reading()
    for keyword in specifiers:
        apply = table.get(keyword.key.lower())
        if apply is None:
            raise HeaderError(path, keyword.line, f"unknown {what} specifier '{keyword.key}'")
        apply(reading, keyword, path)
        reading.keys.add(keyword.key.lower())
    return reading
