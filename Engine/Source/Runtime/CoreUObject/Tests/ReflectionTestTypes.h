/*
 * Declares the reflected enums, struct, interface, delegates and classes that the tests create and
 * inspect. The declarations are test data themselves: the order of the properties, their
 * specifiers and their initial values are repeated in the expectations of the reflection tests, so
 * a change here needs a matching change there. UTestObject brings the types together and owns a
 * UTestPart, and UTestDerived adds to it to test inheritance. The generated header has to stay the
 * last include.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ReflectionTestTypes.generated.h"

// Off is 0 and Slow is 1, then Fast jumps to 5. The gap is used by the tests, which expect 2 and 3
// to be refused as values.
UENUM(BlueprintType)
enum class ETestMode : uint8
{
	Off,
	Slow UMETA(DisplayName = "Slow Mode"),
	Fast = 5,
};

// A plain enum in a namespace is reflected in another form than an enum class. A property of this
// type is wrapped in TEnumAsByte, as Legacy is below.
UENUM()
namespace ETestLegacy
{
	enum Type : uint8
	{
		First,
		Second,
	};
}

// The text form of an item lists the fields in the order given here, so moving one changes the
// exported text that the tests compare.
USTRUCT(BlueprintType)
struct FTestItem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName Name = TEXT("Item");

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Count = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor Tint = FLinearColor(0.25f, 0.5f, 0.75f, 1.f);

	// Being a property lets the collector see this reference, also when the item is an element of
	// an array.
	UPROPERTY()
	UObject* Ref = nullptr;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTestChanged, int32, NewValue, const FString&, Reason);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FTestTransform, int32, Value);

// This class only represents the interface in the reflection system. The functions themselves
// belong to ITestScorer.
UINTERFACE(MinimalAPI)
class UTestScorer : public UInterface
{
	GENERATED_BODY()
};

class ITestScorer
{
	GENERATED_BODY()

public:
	// The body of GetScore is generated. C++ classes supply their version by overriding
	// GetScore_Implementation, as UTestObject does.
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	int32 GetScore(int32 Bonus) const;
};

UCLASS()
class UTestPart : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	int32 Strength = 7;

	// Typed as UObject so that a part can point to another part or back to the object that owns
	// it.
	UPROPERTY()
	UObject* Link = nullptr;
};

UCLASS()
class UTestPartDerived : public UTestPart
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Extra = 1;
};

UCLASS()
class UTestObject : public UObject, public ITestScorer
{
	GENERATED_BODY()

public:
	// The initializer is what lets a derived class choose another class for the inherited Part.
	explicit UTestObject(const FObjectInitializer& ObjectInitializer);

	// Held outside reflection; AddReferencedObjects reports it.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	UObject* Hidden = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 Count = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Scale = 1.5f;

	UPROPERTY(EditAnywhere)
	double Precise = 0.1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString Label = TEXT("Label");

	UPROPERTY(EditAnywhere)
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ETestMode Mode = ETestMode::Slow;

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ETestLegacy::Type> Legacy = ETestLegacy::Second;

	UPROPERTY(EditAnywhere)
	FVector Location = FVector(1.f, 2.f, 3.f);

	UPROPERTY(EditAnywhere)
	FTestItem Item;

	UPROPERTY(EditAnywhere)
	TArray<FTestItem> Items;

	UPROPERTY(EditAnywhere)
	TMap<FName, int32> Scores;

	UPROPERTY(EditAnywhere)
	TSet<int32> Tags;

	UPROPERTY()
	UObject* Other = nullptr;

	UPROPERTY()
	TArray<UObject*> Others;

	UPROPERTY(EditAnywhere)
	TSubclassOf<UTestPart> PartClass;

	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<UTestPart> SoftPart;

	UPROPERTY(EditAnywhere)
	TSoftClassPtr<UTestPart> SoftPartClass;

	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;

	UPROPERTY()
	TScriptInterface<ITestScorer> Scorer;

	UPROPERTY(VisibleAnywhere)
	UTestPart* Part = nullptr;

	UPROPERTY(BlueprintAssignable)
	FOnTestChanged OnChanged;

	UPROPERTY()
	FTestTransform Transform;

	UPROPERTY(Replicated)
	int32 Health = 100;

	// The named function has to exist as a UFUNCTION. Its name is stored in the property as
	// RepNotifyFunc.
	UPROPERTY(ReplicatedUsing = OnRep_Armor)
	int32 Armor = 0;

	UPROPERTY(Transient)
	int32 Scratch = 0;

	UPROPERTY(SaveGame)
	int32 Saved = 0;

	UPROPERTY(Config)
	int32 Configured = 0;

	// A single bit cannot be addressed on its own, so reflection reaches it through a mask. It has
	// no initialiser here, so its starting value has to come from the constructor.
	UPROPERTY()
	uint8 bPacked : 1;

	// OutVector is an output because it is a non-const reference. UPARAM(ref) makes Values an
	// input as well.
	UFUNCTION(BlueprintCallable)
	int32 Combine(int32 A, const FString& B, FVector& OutVector, UPARAM(ref) TArray<int32>& Values);

	UFUNCTION(BlueprintPure)
	static int32 Twice(int32 Value);

	UFUNCTION()
	void OnRep_Armor();

	UFUNCTION()
	void HandleChanged(int32 NewValue, const FString& Reason);

	UFUNCTION()
	int32 AddTen(int32 Value);

	UFUNCTION(Server, Reliable)
	void ServerPing(int32 Seq);

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastPing(int32 Seq);

	virtual int32 GetScore_Implementation(int32 Bonus) const override;
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	// What the tests look at.
	int32 Callspace = FunctionCallspace::Local;
	TArray<FString> Calls;
	TArray<FString> RemoteCalls;
	// May be empty. Tests set it to run code in the middle of a broadcast and clear it again
	// afterwards.
	TFunction<void()> OnHandleChanged;
};

UCLASS()
class UTestDerived : public UTestObject
{
	GENERATED_BODY()

public:
	explicit UTestDerived(const FObjectInitializer& ObjectInitializer);

	// Follows the inherited Health and Armor in replication order and so gets index 2.
	UPROPERTY(Replicated)
	int32 Shield = 0;
};
