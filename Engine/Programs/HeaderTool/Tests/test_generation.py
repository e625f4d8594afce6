import unittest

from Tests.support import parse, line_of
import generated_header
import generated_source

ACTOR = """UCLASS(config=Game)
class AThing : public AActor, public IUsable
{
	GENERATED_BODY()
public:
	UFUNCTION(Server, Reliable, WithValidation) void ServerUse(int32 Times, const FString& Why);
	UFUNCTION(Client, Unreliable) void ClientShake();
	virtual void ClientShake_Implementation();
	UFUNCTION(BlueprintImplementableEvent) int32 OnUsed(const FVector& Where, TArray<int32>& OutKeys) const;
	UFUNCTION(BlueprintCallable) static AThing* Find(UObject* Context);
#if WITH_EDITOR
	UFUNCTION(CallInEditor) void Preview();
#endif
};
"""

INTERFACE = """UINTERFACE() class UUsable : public UInterface { GENERATED_BODY() };
class IUsable
{
	GENERATED_BODY()
public:
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable) bool CanUse(AActor* User) const;
	UFUNCTION(BlueprintImplementableEvent) void OnUse(int32& Count);
	UFUNCTION(BlueprintCallable) virtual int32 Charges() const = 0;
};
"""

LEGACY = "UCLASS() class UOld : public UObject { GENERATED_UCLASS_BODY() };"


def header_text(body):
    return generated_header.generate(parse(body), "Mod")


def source_text(body):
    return generated_source.generate([parse(body)], "Mod")


class GeneratedHeaderTests(unittest.TestCase):
    def test_body_macros_are_named_by_file_and_line(self):
        text = header_text(ACTOR + LEGACY)
        self.assertIn("#define CURRENT_FILE_ID FID_Mod_Sample_h", text)
        self.assertIn("#define FID_Mod_Sample_h_7_GENERATED_BODY \\", text)
        legacy_line = line_of(ACTOR + LEGACY, "GENERATED_UCLASS_BODY")
        self.assertIn(f"#define FID_Mod_Sample_h_{legacy_line}_GENERATED_BODY_LEGACY \\", text)
        legacy = text[text.index(f"_{legacy_line}_GENERATED_BODY_LEGACY"):]
        self.assertIn("UOld(const FObjectInitializer& ObjectInitializer); \\\n\tpublic:", legacy)

    def test_generated_members_skip_what_the_author_declared(self):
        text = header_text(ACTOR)
        self.assertIn("virtual void ServerUse_Implementation(int32 Times, const FString& Why);", text)
        self.assertIn("virtual bool ServerUse_Validate(int32 Times, const FString& Why);", text)
        self.assertNotIn("ClientShake_Implementation", text)
        self.assertNotIn("OnUsed_Implementation", text)
        self.assertIn("DECLARE_INTERFACE_OWNER()", text)

    def test_editor_only_declarations_go_through_a_guarded_helper_macro(self):
        text = header_text(ACTOR)
        helper = "FID_Mod_Sample_h_7_GENERATED_BODY_WITH_EDITOR_FUNCTIONS"
        self.assertIn(f"#if WITH_EDITOR\n#define {helper} \\\n\tstatic void execPreview(UObject* Context,"
                      f" void* Parms);\n#else\n#define {helper}\n#endif", text)
        self.assertIn(f"\t{helper} \\\n", text)

    def test_interface_declares_dispatchers_and_default_implementations(self):
        text = header_text(INTERFACE)
        self.assertIn("DECLARE_INTERFACE(IUsable, UUsable)", text)
        self.assertIn("static bool Execute_CanUse(const UObject* O, AActor* User);", text)
        self.assertIn("virtual bool CanUse_Implementation(AActor* User) const { return {}; }", text)
        self.assertIn("static void Execute_OnUse(UObject* O, int32& Count);", text)
        self.assertNotIn("OnUse_Implementation", text)
        self.assertIn("static void execCharges(UObject* Context, void* Parms);", text)
        self.assertNotIn("Execute_Charges", text)


class GeneratedSourceTests(unittest.TestCase):
    def test_remote_call_thunk_validates_before_running_the_implementation(self):
        text = source_text(ACTOR)
        self.assertIn("struct Thing_eventServerUse_Parms\n{\n\tint32 Times;\n\tFString Why;\n};", text)
        self.assertIn("\tif (!Self->ServerUse_Validate(P.Times, P.Why))\n\t{\n\t\treturn;\n\t}\n"
                      "\tSelf->ServerUse_Implementation(P.Times, P.Why);", text)
        self.assertIn("void AThing::ServerUse(int32 Times, const FString& Why)\n{\n\tThing_eventServerUse_Parms P{};\n"
                      "\tP.Times = Times;\n\tP.Why = Why;\n", text)

    def test_event_stub_copies_out_parameters_and_the_return_value_back(self):
        text = source_text(ACTOR)
        stub = text[text.index("int32 AThing::OnUsed("):]
        stub = stub[:stub.index("\n}\n")]
        self.assertIn("const_cast<AThing*>(this)->ProcessEvent(FindFunctionChecked(NAME_OnUsed), &P);\n"
                      "\tOutKeys = P.OutKeys;\n\treturn P.ReturnValue;", stub)
        self.assertNotIn("Where = P.Where", stub)
        self.assertIn('B.Function(TEXT("OnUsed"), FUNC_Event | FUNC_BlueprintEvent | FUNC_Public | FUNC_Const |'
                      ' FUNC_HasOutParms, nullptr,', text)

    def test_static_functions_call_the_static_member(self):
        self.assertIn("\tP.ReturnValue = AThing::Find(P.Context);", source_text(ACTOR))

    def test_interface_dispatch_prefers_the_reflected_function(self):
        text = source_text(INTERFACE)
        self.assertIn("bool IUsable::Execute_CanUse(const UObject* O, AActor* User)\n{\n"
                      "\tUsable_eventCanUse_Parms P{};\n\tP.User = User;\n"
                      "\tUObject* Obj = const_cast<UObject*>(O);\n", text)
        self.assertIn("\telse if (IUsable* Self = Cast<IUsable>(Obj))\n\t{\n"
                      "\t\tP.ReturnValue = Self->CanUse_Implementation(User);\n\t}\n\treturn P.ReturnValue;", text)
        self.assertIn("&IUsable::execCanUse", text)
        self.assertIn("\t\tP.ReturnValue = Self->Charges();", text)

    def test_registration_of_classes_enums_and_delegates(self):
        text = source_text(ACTOR + INTERFACE + "UENUM() enum EPlain { PA, PB };\n"
                           "DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FPick, const TArray<int32>&, Keys);")
        self.assertIn('{ &UUsable::StaticClass, UE4CodeGen::InterfaceOffset<AThing, IUsable>() },', text)
        self.assertIn('TEXT("Thing"), CLASS_Native | CLASS_MatchedSerializers | CLASS_Config, TEXT("Game"),', text)
        self.assertIn('{ TEXT("PA"), (int64)EPlain::PA, nullptr },', text)
        self.assertIn("UE4CodeGen::EEnumForm::Regular", text)
        self.assertIn("F.Param<decltype(FPick::FParms::ReturnValue)>(TEXT(\"ReturnValue\")", text)
        self.assertIn('TEXT("Pick__DelegateSignature"), FUNC_Public | FUNC_Delegate | FUNC_HasOutParms,', text)


if __name__ == "__main__":
    unittest.main()
