/*
 * Checks that functions can be found, described and called through reflection with the same
 * results as direct calls. Calls by name go through a parameter block: the test fills it by
 * parameter name, ProcessEvent runs the function on it, and outputs and the return value are read
 * back from the same block. Net functions are steered by the object's Callspace and logged in
 * Calls or RemoteCalls. The last tests cover interfaces and casts.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "Containers/StringConv.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

namespace
{
	// Looks the parameter up by name and returns a reference straight into the block's memory, so
	// writing through it sets the argument. T must be the parameter's real type, because the
	// memory is reinterpreted as T. An unknown name stops at the check, and the reference is valid
	// only while Parms lives.
	template <typename T>
	T& ParamRef(const FStructOnScope& Parms, const UFunction* Function, const TCHAR* Name)
	{
		FProperty* Param = Function->FindPropertyByName(FName(Name));
		check(Param);
		return *Param->ContainerPtrToValuePtr<T>(Parms.GetStructMemory());
	}
}

TEST(Functions, ParametersCarryTheEngineFlagsInOrder)
{
	UFunction* Combine = UTestObject::StaticClass()->FindFunctionByName(TEXT("Combine"));
	ASSERT_NE(Combine, nullptr);
	// Declaration order, with the return value last. A const reference such as B also carries
	// CPF_OutParm, so that flag alone does not mean a result comes back; CPF_ConstParm tells the
	// two apart.
	const struct
	{
		const TCHAR* Name;
		uint64 Flags;
	} Expected[] = {
		{ TEXT("A"), CPF_Parm },
		{ TEXT("B"), CPF_Parm | CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm },
		{ TEXT("OutVector"), CPF_Parm | CPF_OutParm },
		{ TEXT("Values"), CPF_Parm | CPF_OutParm | CPF_ReferenceParm },
		{ TEXT("ReturnValue"), CPF_Parm | CPF_OutParm | CPF_ReturnParm },
	};
	// Masks off flags unrelated to parameter passing, so the comparison does not depend on the
	// property's type.
	constexpr uint64 ParmFlags = CPF_Parm | CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm | CPF_ReturnParm;
	TFieldIterator<FProperty> It(Combine);
	for (const auto& Entry : Expected)
	{
		// ASSERT rather than EXPECT, because the next lines dereference the iterator, which must
		// not be past its end.
		ASSERT_TRUE(It);
		EXPECT_EQ(It->GetName(), FString(Entry.Name));
		EXPECT_EQ(uint64(It->PropertyFlags) & ParmFlags, Entry.Flags) << TCHAR_TO_UTF8(Entry.Name);
		++It;
	}
	EXPECT_FALSE(It);
	EXPECT_EQ(Combine->NumParms, 5);
	EXPECT_TRUE(Combine->HasAllFunctionFlags(FUNC_Native | FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms));
	EXPECT_EQ(Combine->GetReturnProperty()->GetName(), TEXT("ReturnValue"));
	EXPECT_EQ(Combine->ReturnValueOffset, Combine->GetReturnProperty()->GetOffset_ForUFunction());
	// The 4 is the size of the int32 result. The test is for at least that much, since alignment
	// may pad the end of the block.
	EXPECT_GE(Combine->ParmsSize, Combine->GetReturnProperty()->GetOffset_ForUFunction() + 4);

	UFunction* Twice = UTestObject::StaticClass()->FindFunctionByName(TEXT("Twice"));
	EXPECT_TRUE(Twice->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintPure));
	EXPECT_FALSE(Twice->HasAnyFunctionFlags(FUNC_HasOutParms));
	UFunction* Server = UTestObject::StaticClass()->FindFunctionByName(TEXT("ServerPing"));
	EXPECT_TRUE(Server->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_Event));
	UFunction* Multicast = UTestObject::StaticClass()->FindFunctionByName(TEXT("MulticastPing"));
	EXPECT_TRUE(Multicast->HasAllFunctionFlags(FUNC_Net | FUNC_NetMulticast));
	EXPECT_FALSE(Multicast->HasAnyFunctionFlags(FUNC_NetReliable));
	UFunction* OnRep = UTestObject::StaticClass()->FindFunctionByName(TEXT("OnRep_Armor"));
	EXPECT_EQ(OnRep->NumParms, 0);
	EXPECT_EQ(OnRep->ParmsSize, 0);
	EXPECT_EQ(UTestObject::StaticClass()->FindFunctionByName(TEXT("Nope")), nullptr);
}

TEST(Functions, CallByNameGivesWhatTheDirectCallGives)
{
	UTestObject* Object = NewObject<UTestObject>();
	UFunction* Combine = Object->FindFunctionChecked(TEXT("Combine"));
	// Allocates and initialises a block laid out for Combine and destroys it at the end of the
	// scope, which the FString and TArray parameters need.
	FStructOnScope Parms(Combine);
	ParamRef<int32>(Parms, Combine, TEXT("A")) = 4;
	ParamRef<FString>(Parms, Combine, TEXT("B")) = TEXT("abc");
	ParamRef<TArray<int32>>(Parms, Combine, TEXT("Values")) = { 1, 2 };
	Object->ProcessEvent(Combine, Parms.GetStructMemory());

	FVector DirectVector;
	TArray<int32> DirectValues = { 1, 2 };
	// The direct call gets equal inputs but its own array, since Values is passed by reference and
	// may be changed.
	const int32 DirectResult = Object->Combine(4, TEXT("abc"), DirectVector, DirectValues);
	EXPECT_EQ(ParamRef<int32>(Parms, Combine, TEXT("ReturnValue")), DirectResult);
	EXPECT_EQ(ParamRef<FVector>(Parms, Combine, TEXT("OutVector")), DirectVector);
	EXPECT_EQ(ParamRef<TArray<int32>>(Parms, Combine, TEXT("Values")), DirectValues);
	EXPECT_EQ(ParamRef<FString>(Parms, Combine, TEXT("B")), TEXT("abc"));

	// A static function runs on the class default object.
	UFunction* Twice = UTestObject::StaticClass()->FindFunctionByName(TEXT("Twice"));
	FStructOnScope TwiceParms(Twice);
	ParamRef<int32>(TwiceParms, Twice, TEXT("Value")) = 21;
	UTestObject::StaticClass()->GetDefaultObject()->ProcessEvent(Twice, TwiceParms.GetStructMemory());
	EXPECT_EQ(ParamRef<int32>(TwiceParms, Twice, TEXT("ReturnValue")), 42);
}

TEST(Functions, NetFunctionsGoWhereTheCallspaceSays)
{
	// Local and Remote are bits, so combining them runs the function here and also sends it.
	// Absorbed does neither.
	const struct
	{
		int32 Callspace;
		bool bLocal;
		bool bRemote;
	} Cases[] = {
		{ FunctionCallspace::Local, true, false },
		{ FunctionCallspace::Remote, false, true },
		{ FunctionCallspace::Remote | FunctionCallspace::Local, true, true },
		{ FunctionCallspace::Absorbed, false, false },
	};
	for (const auto& Case : Cases)
	{
		// A new object per case starts with its own logs, so Contains cannot match a call from an
		// earlier round.
		UTestObject* Object = NewObject<UTestObject>();
		Object->Callspace = Case.Callspace;
		Object->ServerPing(7);
		Object->MulticastPing(8);
		EXPECT_EQ(Object->Calls.Contains(TEXT("ServerPing 7")), Case.bLocal) << Case.Callspace;
		EXPECT_EQ(Object->Calls.Contains(TEXT("MulticastPing 8")), Case.bLocal) << Case.Callspace;
		EXPECT_EQ(Object->RemoteCalls.Contains(TEXT("ServerPing 7")), Case.bRemote) << Case.Callspace;
		EXPECT_EQ(Object->RemoteCalls.Contains(TEXT("MulticastPing 8")), Case.bRemote) << Case.Callspace;
	}
	// Functions that are not net functions never ask.
	UTestObject* Object = NewObject<UTestObject>();
	Object->Callspace = FunctionCallspace::Absorbed;
	UFunction* OnRep = Object->FindFunctionChecked(TEXT("OnRep_Armor"));
	// Null will do as the parameter block because OnRep_Armor has no parameters and a ParmsSize of
	// 0. It runs even though the callspace is Absorbed.
	Object->ProcessEvent(OnRep, nullptr);
	EXPECT_EQ(Object->Calls, TArray<FString>{ TEXT("OnRep_Armor") });
}

TEST(Functions, InterfacesCastAndDispatchNativeEvents)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestPart* Part = NewObject<UTestPart>();
	EXPECT_TRUE(Object->GetClass()->ImplementsInterface(UTestScorer::StaticClass()));
	EXPECT_FALSE(Part->GetClass()->ImplementsInterface(UTestScorer::StaticClass()));
	EXPECT_TRUE(UTestScorer::StaticClass()->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));

	ITestScorer* Scorer = Cast<ITestScorer>(Object);
	ASSERT_NE(Scorer, nullptr);
	// An interface base can sit at another address than the object itself, so Cast must apply the
	// same pointer adjustment as static_cast.
	EXPECT_EQ(static_cast<ITestScorer*>(Object), Scorer);
	EXPECT_EQ(Scorer->_getUObject(), Object);
	EXPECT_EQ(Cast<UTestObject>(Scorer), Object);
	EXPECT_EQ(Cast<ITestScorer>(Part), nullptr);

	// The event is found by name through the interface and runs the native implementation.
	EXPECT_NE(Object->FindFunction(TEXT("GetScore")), nullptr);
	EXPECT_EQ(ITestScorer::Execute_GetScore(Object, 5), Object->Count * 10 + 5);

	TScriptInterface<ITestScorer> Held = Object;
	EXPECT_EQ(Held.GetObject(), Object);
	EXPECT_EQ(Held.GetInterface(), Scorer);
	FInterfaceProperty* Property = CastField<FInterfaceProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("Scorer")));
	Object->Scorer = Object;
	EXPECT_TRUE(Property->Identical_InContainer(Object, Object));
}

TEST(Functions, CastsFollowTheClassHierarchy)
{
	UTestObject* Object = NewObject<UTestObject>();
	UObject* AsObject = Object;
	EXPECT_EQ(Cast<UTestObject>(AsObject), Object);
	EXPECT_EQ(Cast<UTestPart>(AsObject), nullptr);
	// The static_cast gives the null a class type, which a bare nullptr lacks.
	EXPECT_EQ(Cast<UTestPart>(static_cast<UObject*>(nullptr)), nullptr);
	// ExactCast accepts the very class and no base of it, so asking for UObject on a UTestObject
	// gives null where Cast would succeed.
	EXPECT_EQ(ExactCast<UObject>(AsObject), nullptr);
	EXPECT_EQ(CastChecked<UTestObject>(AsObject), Object);
	const UObject* ConstObject = Object;
	EXPECT_EQ(Cast<const UTestObject>(ConstObject), Object);
	EXPECT_TRUE(Object->IsA<UObject>());
	EXPECT_FALSE(Object->IsA<UTestPart>());
}
