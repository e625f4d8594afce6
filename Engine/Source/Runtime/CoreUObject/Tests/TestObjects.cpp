/*
 * Gives reflection tests an object whose calls can be read back afterwards. Local handlers add a
 * line to Calls, and CallRemoteFunction adds one to RemoteCalls, while the Callspace member is the
 * answer to where a function should run.
 */
#include "ReflectionTestTypes.h"

#include "UObject/UnrealType.h"

UTestObject::UTestObject(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer)
{
	bPacked = 1;
	Part = ObjectInitializer.CreateDefaultSubobject<UTestPart>(this, TEXT("Part"));
}

void UTestObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	// Hidden is reported by hand so that the collector counts it as a reference.
	Collector.AddReferencedObject(static_cast<UTestObject*>(InThis)->Hidden, InThis);
}

// The base constructor creates Part, so the class must be replaced in the initializer handed to
// it, under the same name.
UTestDerived::UTestDerived(const FObjectInitializer& ObjectInitializer)
	: UTestObject(ObjectInitializer.SetDefaultSubobjectClass<UTestPartDerived>(TEXT("Part")))
{
}

int32 UTestObject::Combine(int32 A, const FString& B, FVector& OutVector, TArray<int32>& Values)
{
	// The count is taken before A is added. With A = 2, B = "abc" and one value, OutVector is (2,
	// 3, 1) and the result is 5.
	OutVector = FVector(float(A), float(B.Len()), float(Values.Num()));
	Values.Add(A);
	return A + B.Len();
}

int32 UTestObject::Twice(int32 Value)
{
	return Value * 2;
}

void UTestObject::OnRep_Armor()
{
	Calls.Add(TEXT("OnRep_Armor"));
}

void UTestObject::HandleChanged(int32 NewValue, const FString& Reason)
{
	Calls.Add(FString::Printf(TEXT("HandleChanged %d %s"), NewValue, *Reason));
	// The hook is optional and runs after the call is recorded.
	if (OnHandleChanged)
	{
		OnHandleChanged();
	}
}

int32 UTestObject::AddTen(int32 Value)
{
	return Value + 10;
}

void UTestObject::ServerPing_Implementation(int32 Seq)
{
	Calls.Add(FString::Printf(TEXT("ServerPing %d"), Seq));
}

void UTestObject::MulticastPing_Implementation(int32 Seq)
{
	Calls.Add(FString::Printf(TEXT("MulticastPing %d"), Seq));
}

int32 UTestObject::GetScore_Implementation(int32 Bonus) const
{
	return Count * 10 + Bonus;
}

int32 UTestObject::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	return Callspace;
}

bool UTestObject::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	FString Text;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		// Appends each value without a separator; one Seq of 7 gives "ServerPing 7".
		It->ExportTextItem(Text, It->ContainerPtrToValuePtr<void>(Parms), nullptr, nullptr, PPF_None);
	}
	RemoteCalls.Add(Function->GetName() + TEXT(" ") + Text);
	return true;
}
