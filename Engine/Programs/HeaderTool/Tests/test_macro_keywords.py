import unittest

from Tests.support import parse, only, error_of, line_of
import model


class PropertySpecifierTests(unittest.TestCase):
    CASES = [
        ("EditAnywhere", ["CPF_Edit"]),
        ("VisibleAnywhere", ["CPF_Edit", "CPF_EditConst"]),
        ("VisibleInstanceOnly", ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"]),
        ("EditDefaultsOnly", ["CPF_Edit", "CPF_DisableEditOnInstance"]),
        ("BlueprintReadWrite", ["CPF_BlueprintVisible"]),
        ("BlueprintReadOnly", ["CPF_BlueprintVisible", "CPF_BlueprintReadOnly"]),
        ("BlueprintAssignable", ["CPF_BlueprintAssignable"]),
        ("Replicated", ["CPF_Net"]),
        ("SaveGame", ["CPF_SaveGame"]),
        ("Config", ["CPF_Config"]),
        ("Transient", ["CPF_Transient"]),
        ("Instanced", ["CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"]),
        ("editanywhere", ["CPF_Edit"]),
    ]

    def test_each_specifier_gives_its_flags(self):
        for keyword, flags in self.CASES:
            with self.subTest(keyword=keyword):
                header = parse(f"UCLASS() class UC : public UObject {{ GENERATED_BODY() public: UPROPERTY({keyword})"
                               " int32 X; };")
                prop = only(header).properties[0]
                self.assertEqual(prop.flags, flags + ["CPF_NativeAccessSpecifierPublic"])

    def test_replicated_using_names_the_notify_and_category_and_meta_become_metadata(self):
        header = parse('UCLASS() class AThing : public AActor { GENERATED_BODY()\n'
                       'UPROPERTY(EditAnywhere, ReplicatedUsing = OnRep_Seed, Category = "World|Seed",'
                       ' meta = (ClampMin = "0.5", UIMax = 10, DisplayName = "World seed", NoResetToDefault))\n'
                       'int32 Seed = 1337; };')
        prop = only(header).properties[0]
        self.assertEqual(prop.rep_notify, "OnRep_Seed")
        self.assertEqual(prop.flags, ["CPF_Edit", "CPF_Net", "CPF_RepNotify", "CPF_NativeAccessSpecifierPrivate"])
        self.assertEqual(prop.metadata, {"Category": "World|Seed", "ClampMin": "0.5", "UIMax": "10",
                                         "DisplayName": "World seed", "NoResetToDefault": ""})

    def test_access_follows_the_specifiers_of_the_body(self):
        header = parse("UCLASS() class UThing : public UObject { GENERATED_BODY()\n"
                       "UPROPERTY() int32 A;\npublic:\nUPROPERTY() int32 B;\nprotected:\nUPROPERTY() int32 C; };")
        access = [(p.name, p.access) for p in only(header).properties]
        self.assertEqual(access, [("A", "private"), ("B", "public"), ("C", "protected")])

    def test_legacy_body_macro_leaves_the_body_public(self):
        header = parse("UCLASS() class UThing : public UObject { GENERATED_UCLASS_BODY()\nUPROPERTY() int32 A; };")
        self.assertEqual(only(header).properties[0].access, "public")


class ClassSpecifierTests(unittest.TestCase):
    def test_class_specifiers(self):
        header = parse("UCLASS(config=Game, defaultconfig, Abstract, Blueprintable, BlueprintType, Within=Engine,"
                       " ClassGroup=(Terrain, Tools), meta=(BlueprintSpawnableComponent))\n"
                       "class MYMOD_API UThing : public UActorComponent, public IThing { GENERATED_BODY() };")
        decl = only(header)
        self.assertEqual(decl.flags, ["CLASS_Native", "CLASS_MatchedSerializers", "CLASS_RequiredAPI",
                                      "CLASS_Config", "CLASS_DefaultConfig", "CLASS_Abstract"])
        self.assertEqual((decl.config_name, decl.within, decl.super_name, decl.bases),
                         ("Game", "Engine", "UActorComponent", ["IThing"]))
        self.assertEqual(decl.metadata, {"IsBlueprintBase": "true", "BlueprintType": "true",
                                         "ClassGroupNames": "Terrain Tools", "BlueprintSpawnableComponent": ""})

    def test_struct_and_interface_flags(self):
        header = parse("USTRUCT(BlueprintType) struct MYMOD_API FThing : public FBase { GENERATED_BODY() };\n"
                       "UINTERFACE(MinimalAPI, Blueprintable) class UThing : public UInterface { GENERATED_BODY() };\n"
                       "class IThing { GENERATED_BODY() };")
        struct, interface = header.types
        self.assertEqual((struct.flags, struct.super_name), (["STRUCT_Native", "STRUCT_RequiredAPI"], "FBase"))
        self.assertEqual(interface.flags, ["CLASS_Abstract", "CLASS_Interface", "CLASS_Native",
                                           "CLASS_MatchedSerializers", "CLASS_MinimalAPI"])
        self.assertEqual(interface.native_name, "IThing")


class EnumTests(unittest.TestCase):
    def test_values_with_umeta_explicit_values_and_comments(self):
        header = parse("UENUM(BlueprintType)\nenum class EMode : uint8\n{\n"
                       '\tRaise UMETA(DisplayName = "Raise ground"), // up\n'
                       "\tLower = 4 /* down */,\n"
                       "\tFlatten UMETA(Hidden, ToolTip = \"Level\"),\n};")
        enum = only(header, model.Enum)
        self.assertEqual((enum.form, enum.underlying, enum.metadata), ("enum class", "uint8",
                                                                      {"BlueprintType": "true"}))
        self.assertEqual([(v.name, v.metadata) for v in enum.values],
                         [("Raise", {"DisplayName": "Raise ground"}), ("Lower", {}),
                          ("Flatten", {"Hidden": "", "ToolTip": "Level"})])

    def test_namespaced_enum(self):
        enum = only(parse("UENUM() namespace EOld { enum Type { A, B }; }"), model.Enum)
        self.assertEqual((enum.form, enum.cpp_type, [v.name for v in enum.values]), ("namespace", "EOld::Type",
                                                                                   ["A", "B"]))


class SpecifierErrorTests(unittest.TestCase):
    def test_unknown_specifiers_name_the_macro_and_line(self):
        cases = [
            ("USTRUCT() struct FS { GENERATED_BODY()\nUPROPERTY(EditEverywhere) int32 X; };",
             "unknown UPROPERTY specifier 'EditEverywhere'", "EditEverywhere"),
            ("UCLASS(Spawnable) class UC : public UObject { GENERATED_BODY() };",
             "unknown UCLASS specifier 'Spawnable'", "Spawnable"),
            ("UCLASS() class UC : public UObject { GENERATED_BODY()\nUFUNCTION(Sever, Reliable) void S(); };",
             "unknown UFUNCTION specifier 'Sever'", "Sever"),
            ("UENUM() enum class EKind : uint8 { A UMETA(Shown) };", "unknown UMETA specifier 'Shown'", "Shown"),
            ("USTRUCT() struct FS { GENERATED_BODY()\nUPROPERTY(meta=ClampMin) int32 X; };",
             "meta expects a parenthesised list", "meta="),
            ("USTRUCT() struct FS { GENERATED_BODY()\nUPROPERTY(ReplicatedUsing) int32 X; };",
             "'ReplicatedUsing' expects a value", "ReplicatedUsing"),
        ]
        for body, message, needle in cases:
            with self.subTest(message=message):
                error = error_of(self, body)
                self.assertIn(message, error.message)
                self.assertEqual(error.line, line_of(body, needle))
                self.assertTrue(str(error).startswith(f"Sample.h:{error.line}: error: "))


if __name__ == "__main__":
    unittest.main()
