/*
 * Checks the terrain actor's class as the engine sees it: its default values and the reflection
 * flags on its properties and functions. The tests spawn no terrain; they read the class default
 * object or look members up on the UClass. Lookups go by name string, so renaming a member still
 * compiles here and shows up as a failed null check. Strings pass through Utf8 so that gtest can
 * compare and print them.
 */
#include "TerrainTestProfiles.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

#include "Components/PostProcessComponent.h"
#include "Containers/StringConv.h"
#include "ProceduralMeshComponent.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	std::string Utf8(const FString& Text)
	{
		// The converted buffer lives only until the end of this expression, so the text is copied
		// into a std::string before it goes away.
		return std::string(TCHAR_TO_UTF8(*Text));
	}
}

using TerrainActorClass = FTerrainProfileTest;

// The default object is never spawned and never begins play, which is why it reports no loaded
// chunks and an unready world. Changing a default in the class means changing its number here too.
TEST_F(TerrainActorClass, AFreshActorHasTheDocumentedDefaults)
{
	const ATessaryTerrain* Terrain = GetDefault<ATessaryTerrain>();
	EXPECT_EQ(Terrain->Seed, 1337);
	EXPECT_EQ(Terrain->Profile, nullptr);
	EXPECT_TRUE(Terrain->bShowWater);
	EXPECT_TRUE(Terrain->bUnderwaterEffect);
	EXPECT_EQ(Terrain->UnderwaterTint, FLinearColor(0.32f, 0.62f, 0.78f, 1.0f));
	EXPECT_TRUE(Terrain->bHoldPawnsUntilGroundReady);
	EXPECT_EQ(Terrain->ChunkSize, 12800.0f);
	EXPECT_EQ(Terrain->ChunkResolution, 64);
	EXPECT_EQ(Terrain->ViewDistance, 10);
	EXPECT_EQ(Terrain->CollisionDistance, 2);
	EXPECT_EQ(Terrain->LodStep, 3);
	EXPECT_EQ(Terrain->MaxChunkUploadsPerFrame, 3);
	EXPECT_EQ(Terrain->MaxPendingBuilds, 8);
	EXPECT_TRUE(Terrain->bPreviewInEditor);
	EXPECT_EQ(Terrain->PreviewDistance, 4);
	EXPECT_EQ(Terrain->MaxScatterActorSpawnsPerUpdate, 8);
	EXPECT_EQ(Terrain->MaxEdits, 4096);
	EXPECT_FALSE(Terrain->IsWorldReady());
	EXPECT_EQ(Terrain->GetLoadedChunkCount(), 0);
	EXPECT_TRUE(Terrain->PrimaryActorTick.bCanEverTick);
	EXPECT_TRUE(Terrain->GetIsReplicated());
	EXPECT_TRUE(Terrain->bAlwaysRelevant);

	// ASSERT instead of EXPECT, because the following lines dereference the pointer.
	ASSERT_NE(Terrain->Underwater, nullptr);
	EXPECT_TRUE(Terrain->Underwater->bUnbound);
	// An unbound post process component reaches the whole world, so the zero weight is what keeps
	// it without effect at first.
	EXPECT_EQ(Terrain->Underwater->BlendWeight, 0.0f);
	ASSERT_NE(Terrain->Water, nullptr);
	EXPECT_EQ(Terrain->Water->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Terrain->Water->CastShadow);
	EXPECT_EQ(Terrain->Water->GetAttachParent(), Terrain->GetRootComponent());
	EXPECT_EQ(Terrain->Underwater->GetAttachParent(), Terrain->GetRootComponent());

	// With no profile set, the actor's own default one is in use: its sea level is what the queries see.
	EXPECT_EQ(Terrain->GetSeaLevel(), GetDefault<UTessaryTerrainProfile>()->SeaLevel + Terrain->GetActorLocation().Z);
}

// Compares two sets in two steps: the class must declare five replicated properties, and each of
// the five names below must be replicated. A newly replicated property therefore fails the count
// until it is added to the table.
TEST_F(TerrainActorClass, ExactlyTheWorldsIdentityReplicatesWithItsNotifications)
{
	struct FReplicated
	{
		const char* Name;
		const char* Notify;
	};
	// An empty Notify stands for a property that replicates without a notification function.
	const FReplicated Expected[] = {
		{"Seed", "OnRep_World"},
		{"Profile", "OnRep_World"},
		{"Edits", "OnRep_Edits"},
		{"ReplicatedRemoved", ""},
		{"ReplicatedActors", ""},
	};
	TArray<std::string> Found;
	// ExcludeSuper leaves out the replicated properties AActor itself declares, which would
	// otherwise be counted.
	for (TFieldIterator<FProperty> It(ATessaryTerrain::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Net))
		{
			Found.Add(Utf8(It->GetName()));
		}
	}
	ASSERT_EQ(Found.Num(), 5);
	for (const FReplicated& Property : Expected)
	{
		const FProperty* Field = ATessaryTerrain::StaticClass()->FindPropertyByName(FName(Property.Name));
		ASSERT_NE(Field, nullptr) << Property.Name;
		EXPECT_TRUE(Field->HasAnyPropertyFlags(CPF_Net)) << Property.Name;
		// An unset FName would print as "None", so it is turned into an empty string to match the
		// empty entries of the table.
		EXPECT_EQ(Utf8(Field->RepNotifyFunc.IsNone() ? FString() : Field->RepNotifyFunc.ToString()), Property.Notify) << Property.Name;
		// Tests the first character: for "" it is the terminator, and the function lookup is
		// skipped.
		if (*Property.Notify)
		{
			EXPECT_NE(ATessaryTerrain::StaticClass()->FindFunctionByName(FName(Property.Notify)), nullptr) << Property.Notify;
		}
	}

	// The edit list is shown on placed terrains only and never edited by hand; the fallback materials are held
	// for the collector alone.
	const FProperty* Edits = ATessaryTerrain::StaticClass()->FindPropertyByName(FName(TEXT("Edits")));
	// The four flags must be set together; HasAnyPropertyFlags would already pass with one of
	// them.
	EXPECT_TRUE(Edits->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate | CPF_BlueprintVisible));
	for (const TCHAR* Held : {TEXT("DefaultTerrainMaterial"), TEXT("DefaultWaterMaterial")})
	{
		const FProperty* Field = ATessaryTerrain::StaticClass()->FindPropertyByName(FName(Held));
		ASSERT_NE(Field, nullptr) << Utf8(Held);
		// HasAny under EXPECT_FALSE means that none of the three flags may be set.
		EXPECT_FALSE(Field->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_Net)) << Utf8(Held);
	}
	for (const TCHAR* Transient : {TEXT("ActorMeshes"), TEXT("AllMeshes"), TEXT("AllInstances"), TEXT("DefaultProfile")})
	{
		const FProperty* Field = ATessaryTerrain::StaticClass()->FindPropertyByName(FName(Transient));
		ASSERT_NE(Field, nullptr) << Utf8(Transient);
		// Transient properties are left out when the actor is saved, so these references do not
		// end up in a level.
		EXPECT_TRUE(Field->HasAnyPropertyFlags(CPF_Transient)) << Utf8(Transient);
	}
	for (const TCHAR* Event : {TEXT("OnChunkReady"), TEXT("OnWorldReady"), TEXT("OnTerrainEdited"), TEXT("OnScatterActorSpawned"),
			 TEXT("OnScatterRemoved")})
	{
		const FProperty* Field = ATessaryTerrain::StaticClass()->FindPropertyByName(FName(Event));
		ASSERT_NE(Field, nullptr) << Utf8(Event);
		EXPECT_TRUE(Field->HasAnyPropertyFlags(CPF_BlueprintAssignable)) << Utf8(Event);
	}
}

TEST_F(TerrainActorClass, QueriesArePureConstFunctionsAndNewWorldsFromScriptsNeedAuthority)
{
	for (const TCHAR* Query : {TEXT("GetHeightAt"), TEXT("GetNormalAt"), TEXT("GetSeaLevel"), TEXT("GetBiomeAt"),
			 TEXT("GetClimateAt"), TEXT("GetChunkAt"), TEXT("FindSpawnPoint"), TEXT("GetTerrainMaterialInUse"),
			 TEXT("GetWaterMaterialInUse"), TEXT("IsWorldReady"), TEXT("GetLoadedChunkCount")})
	{
		const UFunction* Function = ATessaryTerrain::StaticClass()->FindFunctionByName(FName(Query));
		ASSERT_NE(Function, nullptr) << Utf8(Query);
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure)) << Utf8(Query);
		// A pure Blueprint node has no execution pin and can run again for each node that reads
		// it, so a query must not change the actor.
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_Const)) << Utf8(Query);
	}
	const UFunction* SetSeedAndProfile = ATessaryTerrain::StaticClass()->FindFunctionByName(FName(TEXT("SetSeedAndProfile")));
	ASSERT_NE(SetSeedAndProfile, nullptr);
	// The flag makes the engine drop Blueprint calls on a machine without authority over the
	// actor; a direct C++ call is not filtered by it.
	EXPECT_TRUE(SetSeedAndProfile->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly));
	for (const TCHAR* AnyMachine : {TEXT("SetSeed"), TEXT("Regenerate"), TEXT("RandomizeSeed"), TEXT("SetTerrainMaterial")})
	{
		const UFunction* Function = ATessaryTerrain::StaticClass()->FindFunctionByName(FName(AnyMachine));
		ASSERT_NE(Function, nullptr) << Utf8(AnyMachine);
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << Utf8(AnyMachine);
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly)) << Utf8(AnyMachine);
	}
}
