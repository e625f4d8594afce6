import unittest

from Tests.support import parse, only, error_of, line_of
import model

CLASS_HEAD = "UCLASS() class AThing : public AActor { GENERATED_BODY()\npublic:\n"


def parse_members(members):
    return only(parse(CLASS_HEAD + members + "\n};"))


class PropertyDeclarationTests(unittest.TestCase):
    def test_types_names_and_initialisers(self):
        decl = parse_members(
            "UPROPERTY() TMap<FName, TArray<int32>> Lists;\n"
            "UPROPERTY() TMap<FIntPoint, TMap<FName, float>> Nested = {};\n"
            "UPROPERTY() float Radius = 2500.f;\n"
            "UPROPERTY() FVector Direction{1.f, 0.f, 0.f};\n"
            "UPROPERTY() FLinearColor Color = FLinearColor(0.5f, 0.5f, 1.f, 1.f);\n"
            "UPROPERTY() TSubclassOf<class AActor> ActorClass = nullptr;\n"
            "UPROPERTY() mutable uint8 bDirty : 1;\n"
            "UPROPERTY() int32 Slots[MAX_SLOTS];\n"
            "UPROPERTY() TSoftObjectPtr<UObject> Soft;")
        got = [(p.name, p.type_text, p.default, p.array_dim, p.is_bitfield) for p in decl.properties]
        self.assertEqual(got, [
            ("Lists", "TMap<FName, TArray<int32>>", None, None, False),
            ("Nested", "TMap<FIntPoint, TMap<FName, float>>", "{}", None, False),
            ("Radius", "float", "2500.f", None, False),
            ("Direction", "FVector", "{1.f, 0.f, 0.f}", None, False),
            ("Color", "FLinearColor", "FLinearColor(0.5f, 0.5f, 1.f, 1.f)", None, False),
            ("ActorClass", "TSubclassOf<class AActor>", "nullptr", None, False),
            ("bDirty", "uint8", None, None, True),
            ("Slots", "int32", None, "MAX_SLOTS", False),
            ("Soft", "TSoftObjectPtr<UObject>", None, None, False),
        ])

    def test_comments_preprocessor_lines_and_plain_members_are_skipped(self):
        decl = parse_members(
            "// UPROPERTY() int32 InLineComment;\n"
            "/* UPROPERTY()\n int32 InBlockComment; */\n"
            "AThing(const FObjectInitializer& Init) : Super(Init), Count{2} { if (X) { Y(); } }\n"
            "virtual void Tick(float Dt) override;\n"
            "struct FInner { int32 A; } Inner;\n"
            "enum class ELocal : uint8 { A, B };\n"
            "static constexpr int32 Max = 4;\n"
            "#define LOCAL_MACRO(X) \\\n  UPROPERTY() int32 X;\n"
            "#if 0\nUPROPERTY(Bogus) int32 Disabled;\n#else\nUPROPERTY() int32 Enabled;\n#endif\n"
            "TArray<int32> Plain = { 1, 2 };\n"
            "UPROPERTY() int32 Counted; // the count\n"
            "#if WITH_EDITORONLY_DATA\nUPROPERTY() FString EditorNote;\n#endif\n"
            "#if WITH_EDITOR\nUFUNCTION() void Preview();\n#endif\n"
            'FString Quote = "UPROPERTY() int32 InString;";')
        got = [(p.name, p.guard) for p in decl.properties]
        self.assertEqual(got, [("Enabled", None), ("Counted", None), ("EditorNote", "WITH_EDITORONLY_DATA")])
        self.assertIn("CPF_EditorOnly", decl.properties[2].flags)
        self.assertEqual((decl.functions[0].guard, "FUNC_EditorOnly" in decl.functions[0].flags),
                         ("WITH_EDITOR", True))
        self.assertLessEqual({"AThing", "Tick"}, decl.declared_names)

    def test_lines_are_those_of_the_declarations(self):
        body = "\n\nUPROPERTY()\n  int32\n  Late;"
        decl = parse_members(body)
        self.assertEqual(decl.properties[0].line, line_of(CLASS_HEAD + body, "Late"))
        self.assertEqual(decl.body_line, line_of(CLASS_HEAD, "GENERATED_BODY"))


class FunctionDeclarationTests(unittest.TestCase):
    def test_parameter_kinds_and_flags(self):
        decl = parse_members(
            "UFUNCTION(BlueprintCallable)\n"
            "float Harvest(int32 Index, const FVector& Where, TArray<FItem>& OutYields, UPARAM(ref) int32& Count,"
            " const UObject* Context, TMap<FName, TArray<int32>> Table = {}, bool bForce = false);")
        function = decl.functions[0]
        got = [(p.name, p.value_type, p.flags, p.default) for p in function.params]
        self.assertEqual(got, [
            ("Index", "int32", ["CPF_Parm"], None),
            ("Where", "FVector", ["CPF_Parm", "CPF_ConstParm", "CPF_OutParm", "CPF_ReferenceParm"], None),
            ("OutYields", "TArray<FItem>", ["CPF_Parm", "CPF_OutParm"], None),
            ("Count", "int32", ["CPF_Parm", "CPF_OutParm", "CPF_ReferenceParm"], None),
            ("Context", "const UObject*", ["CPF_Parm", "CPF_ConstParm"], None),
            ("Table", "TMap<FName, TArray<int32>>", ["CPF_Parm"], "{}"),
            ("bForce", "bool", ["CPF_Parm"], "false"),
        ])
        self.assertEqual(function.return_type, "float")
        self.assertEqual(function.flags, ["FUNC_BlueprintCallable", "FUNC_Native", "FUNC_Final", "FUNC_Public",
                                          "FUNC_HasOutParms"])
        self.assertEqual(function.metadata, {"CPP_Default_Table": "{}", "CPP_Default_bForce": "false"})

    def test_function_kinds(self):
        decl = parse_members(
            "UFUNCTION(BlueprintCallable, BlueprintPure) int32 GetHits() const { return Hits; }\n"
            "UFUNCTION(BlueprintCallable) static AThing* Find(UObject* WorldContext);\n"
            "UFUNCTION(BlueprintNativeEvent) bool ShouldStay() const;\n"
            "UFUNCTION(BlueprintImplementableEvent) void OnHit(float Damage);\n"
            "UFUNCTION(Server, Reliable, WithValidation) void ServerSwing(int32 Combo);\n"
            "UFUNCTION(Client, Unreliable) void ClientShake();\n"
            "UFUNCTION(NetMulticast, Reliable) void MulticastFell(FVector_NetQuantizeNormal Dir);\n"
            "UFUNCTION(Exec, BlueprintAuthorityOnly, CallInEditor) virtual void Regenerate();\n"
            "UFUNCTION() virtual void Sealed() final;\n"
            "UFUNCTION() void Nothing(void);")
        flags = {f.name: f.flags for f in decl.functions}
        self.assertEqual(flags, {
            "GetHits": ["FUNC_BlueprintCallable", "FUNC_BlueprintPure", "FUNC_Native", "FUNC_Final",
                        "FUNC_Public", "FUNC_Const"],
            "Find": ["FUNC_BlueprintCallable", "FUNC_Native", "FUNC_Final", "FUNC_Public", "FUNC_Static"],
            "ShouldStay": ["FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Native", "FUNC_Public", "FUNC_Const"],
            "OnHit": ["FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public"],
            "ServerSwing": ["FUNC_Net", "FUNC_NetServer", "FUNC_NetReliable", "FUNC_NetValidate", "FUNC_Event",
                            "FUNC_Native", "FUNC_Public"],
            "ClientShake": ["FUNC_Net", "FUNC_NetClient", "FUNC_Event", "FUNC_Native", "FUNC_Public"],
            "MulticastFell": ["FUNC_Net", "FUNC_NetMulticast", "FUNC_NetReliable", "FUNC_Event", "FUNC_Native",
                              "FUNC_Public"],
            "Regenerate": ["FUNC_Exec", "FUNC_BlueprintAuthorityOnly", "FUNC_Native", "FUNC_Public"],
            "Sealed": ["FUNC_Native", "FUNC_Final", "FUNC_Public"],
            "Nothing": ["FUNC_Native", "FUNC_Final", "FUNC_Public"],
        })
        self.assertEqual(decl.functions[-1].params, [])
        self.assertEqual(decl.functions[7].metadata, {"CallInEditor": "true"})


class DelegateTests(unittest.TestCase):
    def test_dynamic_delegate_declarations(self):
        header = parse("DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnReady);\n"
                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnHit, AActor*, Harvester,"
                       " const FHitResult&, Hit);\n"
                       "DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(bool, FFilter, int32, Key);")
        got = [(d.name, d.multicast, d.return_type, [(p.name, p.value_type) for p in d.params], d.flags)
               for d in header.of(model.Delegate)]
        self.assertEqual(got, [
            ("FOnReady", True, None, [], ["FUNC_Public", "FUNC_Delegate", "FUNC_MulticastDelegate"]),
            ("FOnHit", True, None, [("Harvester", "AActor*"), ("Hit", "FHitResult")],
             ["FUNC_Public", "FUNC_Delegate", "FUNC_MulticastDelegate", "FUNC_HasOutParms"]),
            ("FFilter", False, "bool", [("Key", "int32")], ["FUNC_Public", "FUNC_Delegate"]),
        ])
        self.assertEqual(header.of(model.Delegate)[1].signature_name, "OnHit__DelegateSignature")


class DeclarationErrorTests(unittest.TestCase):
    CASES = [
        (CLASS_HEAD + "UPROPERTY()\nvoid NotAVariable();\n};", "not a function (use UFUNCTION)", "UPROPERTY"),
        (CLASS_HEAD + "UPROPERTY()\nint32 A, B;\n};", "declare one member per UPROPERTY", "UPROPERTY"),
        (CLASS_HEAD + "UPROPERTY()\nstatic int32 Shared;\n};", "a static member cannot be a UPROPERTY",
         "UPROPERTY"),
        (CLASS_HEAD + "UPROPERTY()\n};", "the declaration after UPROPERTY is not terminated by ';'", "};"),
        (CLASS_HEAD + "UFUNCTION()\nint32 Missing;\n};", "must be followed by a member function", "UFUNCTION"),
        (CLASS_HEAD + "UFUNCTION()\nvoid F(int32);\n};", "every parameter of F needs a type and a name", "int32)"),
        (CLASS_HEAD + "UFUNCTION(Server)\nvoid ServerGo();\n};", "must be declared either Reliable or Unreliable",
         "ServerGo"),
        (CLASS_HEAD + "UFUNCTION(Reliable)\nvoid Go();\n};", "need Server, Client or NetMulticast", "Go()"),
        (CLASS_HEAD + "UFUNCTION(Server, Reliable)\nvoid ServerGo(int32& Out);\n};",
         "cannot have out parameters", "ServerGo"),
        (CLASS_HEAD + "UFUNCTION(BlueprintNativeEvent, BlueprintImplementableEvent)\nvoid Both();\n};",
         "cannot be both", "Both"),
        (CLASS_HEAD + "UFUNCTION()\nvoid F(UPARAM(ref) int32 ByValue);\n};", "UPARAM(ref) on ByValue of F needs a"
         " reference", "int32 ByValue"),
        ("UCLASS() class AThing : public AActor {\nUPROPERTY() int32 A;\n};", "AThing has no GENERATED_BODY()",
         "AThing"),
        ("UPROPERTY() int32 Stray;", "UPROPERTY outside a UCLASS, USTRUCT or UINTERFACE", "UPROPERTY"),
        ("UCLASS() class Thing : public UObject { GENERATED_BODY() };", "must start with U or A", "Thing"),
        ("UINTERFACE() class UThing : public UInterface { GENERATED_BODY() };",
         "needs its native interface class IThing", "UThing"),
        (CLASS_HEAD + "UPROPERTY() int32 A;\n", "the body of AThing is not closed", "int32 A"),
        ("DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnHit, float);", "expects 3 arguments, found 2",
         "DECLARE"),
        ("USTRUCT() struct FS { GENERATED_BODY()\nUPROPERTY(Replicated) int32 A;\n};", "cannot be Replicated",
         "int32 A"),
        ("USTRUCT() struct FS { GENERATED_BODY()\nUFUNCTION() void F();\n};", "FS cannot have UFUNCTION members",
         "UFUNCTION"),
        (CLASS_HEAD + "UFUNCTION() void Use(int32 A);\nUFUNCTION()\nvoid Use(float A);\n};",
         "already has a reflected member named Use", "void Use(float"),
        (CLASS_HEAD + "UPROPERTY(ReplicatedUsing = OnRep_A)\nint32 A;\nvoid OnRep_A();\n};",
         "the notify function OnRep_A of A must be a UFUNCTION", "int32 A"),
    ]

    def test_errors_name_the_line_of_the_fault(self):
        for body, message, needle in self.CASES:
            with self.subTest(message=message):
                error = error_of(self, body)
                self.assertIn(message, error.message)
                self.assertEqual(error.line, line_of(body, needle))

    def test_include_errors(self):
        error = error_of(self, '#include "Other.h"\n', prelude='#include "Sample.generated.h"\n')
        self.assertEqual((error.line, "must be the last include" in error.message), (2, True))
        error = error_of(self, "", prelude='#include "Other.generated.h"\n')
        self.assertIn('may only include its own "Sample.generated.h"', error.message)
        error = error_of(self, "USTRUCT() struct FS { GENERATED_BODY() };", prelude="")
        self.assertIn('does not include "Sample.generated.h"', error.message)


if __name__ == "__main__":
    unittest.main()
