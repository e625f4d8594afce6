/*
 * Declares reflected types whose fields cover the kinds of value that text can be imported into:
 * numbers, names, strings, enums, nested structs, containers and object references. The record
 * sits inside the asset, save and settings classes, so one struct is exercised under different
 * property specifiers. In-class initialisers become the class defaults, and the tests compare
 * against them to tell a field that was read from one left alone.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "AssetTestTypes.generated.h"

UENUM()
enum class EAssetTestMood : uint8
{
	Calm,
	Stormy,
};

USTRUCT()
struct FAssetTestInner
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Count = 0;

	UPROPERTY()
	FString Label;
};

USTRUCT()
struct FAssetTestRecord
{
	GENERATED_BODY()

	UPROPERTY()
	float Weight = 1.0f;

	UPROPERTY()
	FName Tag;

	UPROPERTY()
	EAssetTestMood Mood = EAssetTestMood::Calm;

	UPROPERTY()
	FAssetTestInner Inner;

	UPROPERTY()
	TArray<int32> Numbers;

	UPROPERTY()
	TArray<FAssetTestInner> Inners;

	UPROPERTY()
	TMap<FName, FAssetTestInner> ByName;

	UPROPERTY()
	FVector Offset = FVector(0.0f, 0.0f, 0.0f);

	UPROPERTY(Transient)
	int32 Scratch = 0;
};

USTRUCT()
struct FAssetTestTreeNode
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Value = 0;

	// TArray keeps its elements on the heap, so a struct can hold an array of its own type; an
	// empty array ends the recursion.
	UPROPERTY()
	TArray<FAssetTestTreeNode> Children;
};

// The record as a later build declares it: Weight became an integer, Tag is gone, Extra is new.
USTRUCT()
struct FAssetTestRecordRevised
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Weight = -1;

	UPROPERTY()
	EAssetTestMood Mood = EAssetTestMood::Calm;

	UPROPERTY()
	FAssetTestInner Inner;

	UPROPERTY()
	TArray<int32> Numbers;

	UPROPERTY()
	int32 Extra = 77;
};

UCLASS()
class UAssetTestThing : public UObject
{
	GENERATED_BODY()

public:
	virtual void PostLoad() override
	{
		Super::PostLoad();
		// Counts runs, so a test can tell a repeated lookup of a loaded asset (still 1) from a
		// second load.
		++PostLoadCalls;
	}

	UPROPERTY()
	int32 Seed = 7;

	UPROPERTY()
	FString Title = TEXT("Untitled");

	UPROPERTY()
	FAssetTestRecord Record;

	UPROPERTY()
	TArray<FAssetTestInner> Items;

	UPROPERTY()
	TSet<FName> Tags;

	UPROPERTY()
	TMap<FName, float> Weights;

	UPROPERTY()
	UAssetTestThing* Neighbour = nullptr;

	UPROPERTY()
	TArray<UAssetTestThing*> Friends;

	UPROPERTY()
	TSoftObjectPtr<UAssetTestThing> SoftNeighbour;

	int32 PostLoadCalls = 0;
};

UCLASS(Abstract)
class UAssetTestAbstractThing : public UObject
{
	GENERATED_BODY()
};

UCLASS()
class UAssetTestSaveGame : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 Score = 0;

	UPROPERTY()
	int32 NotSaved = 5;

	UPROPERTY(SaveGame)
	FString PlayerName;

	UPROPERTY(SaveGame)
	FAssetTestRecord Record;

	UPROPERTY(SaveGame)
	TArray<FAssetTestRecord> History;

	UPROPERTY(SaveGame)
	TMap<FString, int32> Counters;

	UPROPERTY(SaveGame)
	UAssetTestThing* Favourite = nullptr;

	UPROPERTY(SaveGame)
	FAssetTestTreeNode Tree;
};

UCLASS(config = AssetTests)
class UAssetTestSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 Level = 1;

	// GlobalConfig takes the value from the section of the class that declares it, so a subclass
	// object ignores a Gain in its own section.
	UPROPERTY(GlobalConfig)
	float Gain = 0.5f;

	UPROPERTY(Config)
	FAssetTestRecord Record;

	UPROPERTY(Config)
	TArray<FAssetTestInner> Entries;

	UPROPERTY(Config)
	TMap<FName, int32> Limits;

	UPROPERTY(Config)
	TArray<FString> Names;

	UPROPERTY()
	int32 NotConfig = 5;
};

UCLASS()
class UAssetTestDerivedSettings : public UAssetTestSettings
{
	GENERATED_BODY()
};
