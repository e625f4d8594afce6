/*
 * Writes small text assets that define classes, loads them and checks the classes and the objects
 * made from them. An asset names a parent class and lists defaults that differ; loading yields a
 * class whose path ends in _C, and spawning from it must give an actor with the merged defaults
 * and components of its own. The fixture supplies the content folder and its mount path, so a test
 * writes its files before it loads them. Assets that cannot be turned into a class must load as
 * null and leave nothing behind.
 */
#include <gtest/gtest.h>

#include "Components/SphereComponent.h"
#include "ContentTestFolder.h"
#include "ContentTestTypes.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/MapAsset.h"
#include "Engine/StaticMeshActor.h"
#include "EngineTestWorld.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/WorldSettings.h"
#include "TickRecorderComponent.h"
#include "UObject/Package.h"

using ClassAssets = FContentTestFolder;

namespace
{
	// Shows the forms a line can take: a comment after a semicolon, a plain property, an element
	// added to an array with a plus sign, and a property of a component reached through the
	// component's name.
	const TCHAR* const GuardAsset = TEXT(
		"; a guard with its own defaults\n"
		"Class=/Script/CoreUObject.Class\n"
		"ParentClass=/Script/EngineTests.MapTestActor\n"
		"Health=35\n"
		"+Waypoints=4\n"
		"Sphere.SphereRadius=75\n");

	// Builds the path of the class inside an asset: BP_Guard becomes the mount path followed by
	// BP_Guard.BP_Guard_C. The mount path is joined as it is, with no separator added.
	FString ClassPath(const FString& Mount, const FString& Name)
	{
		return Mount + Name + TEXT(".") + Name + TEXT("_C");
	}
}

TEST_F(ClassAssets, ObjectsOfAClassAssetAreTheirParentsWithTheAssetsDefaults)
{
	WriteAsset(TEXT("BP_Guard"), GuardAsset);
	// The captain's parent is itself a class asset and only Team is set here, so its Health of 35
	// must come through the guard and not from the native class.
	WriteAsset(TEXT("BP_Captain"), FString(TEXT("Class=/Script/CoreUObject.Class\nParentClass=")) + ClassPath(Mount, TEXT("BP_Guard"))
		+ TEXT("\nTeam=Gold\n"));

	UClass* Guard = LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Guard")));
	UClass* Captain = LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Captain")));
	ASSERT_NE(Guard, nullptr);
	ASSERT_NE(Captain, nullptr);
	EXPECT_TRUE(Captain->IsChildOf(Guard));
	EXPECT_TRUE(Guard->IsChildOf(AMapTestActor::StaticClass()));
	EXPECT_FALSE(Guard->IsNative());
	EXPECT_EQ(Utf8(Guard->GetName()), "BP_Guard_C");
	EXPECT_EQ(CastChecked<AMapTestActor>(Guard->GetDefaultObject())->Health, 35);
	// The native class keeps its own default of 100, which shows that loading the asset did not
	// write into the parent's default object.
	EXPECT_EQ(AMapTestActor::StaticClass()->GetDefaultObject<AMapTestActor>()->Health, 100);

	FTestWorld World;
	AMapTestActor* Actor = Cast<AMapTestActor>(World->SpawnActor(Captain, &FTransform::Identity, FActorSpawnParameters()));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetClass(), Captain);
	EXPECT_EQ(Actor->Health, 35);
	EXPECT_EQ(Actor->Team, FName(TEXT("Gold")));
	ASSERT_EQ(Actor->Waypoints.Num(), 1);
	EXPECT_EQ(Actor->Waypoints[0], 4);
	// The components are the actor's own, not its class defaults', and keep their attachment.
	ASSERT_NE(Actor->Sphere, nullptr);
	EXPECT_EQ(Actor->Sphere->GetOwner(), Actor);
	// The radius was set on a component by the guard asset, so it has passed through the captain's
	// defaults to a component of the spawned actor.
	EXPECT_EQ(Actor->Sphere->GetUnscaledSphereRadius(), 75.0f);
	EXPECT_EQ(Actor->GetRootComponent()->GetOwner(), Actor);
	EXPECT_EQ(Actor->Sphere->GetAttachParent(), Actor->GetRootComponent());
}

TEST_F(ClassAssets, MapsAndGameModesNameClassAssets)
{
	WriteAsset(TEXT("BP_Guard"), GuardAsset);
	WriteAsset(TEXT("BP_Mode"), TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/Engine.GameModeBase\n"
									 "DefaultPawnClass=/Script/Engine.Character\n"));
	// The map refers to both classes by path: one as a world setting, the other as the class of a
	// placed actor that also sets Health for itself.
	WriteFile(TEXT("Arena.umap.txt"), FString(TEXT("[WorldSettings]\nDefaultGameMode=")) + ClassPath(Mount, TEXT("BP_Mode"))
		+ TEXT("\n[Actor]\nClass=") + ClassPath(Mount, TEXT("BP_Guard")) + TEXT("\nName=Guard\nHealth=1\n"));

	FTestWorld World(EWorldType::Game, false);
	ASSERT_TRUE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("Arena")));
	AMapTestActor* Guard = FindObject<AMapTestActor>(World->GetCurrentLevel(), TEXT("Guard"));
	ASSERT_NE(Guard, nullptr);
	// The value in the map wins over the 35 of the class asset, while the radius, which the map
	// leaves alone, still comes from the asset.
	EXPECT_EQ(Guard->Health, 1);
	EXPECT_EQ(Guard->Sphere->GetUnscaledSphereRadius(), 75.0f);
	UClass* Mode = World->GetWorldSettings()->DefaultGameMode.Get();
	ASSERT_NE(Mode, nullptr);
	EXPECT_EQ(Utf8(Mode->GetDefaultObject<AGameModeBase>()->DefaultPawnClass->GetName()), "Character");
}

TEST_F(ClassAssets, AClassAssetAddsComponentsThatItsObjectsGetAsTheirOwn)
{
	// The name given to the added component is also the prefix for setting its defaults, as the
	// ComponentTags line does.
	WriteAsset(TEXT("BP_Recorded"), TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/EngineTests.MapTestActor\n"
										 "+Components=(Name=Recorder,Class=/Script/EngineTests.TickRecorderComponent)\n"
										 "+Recorder.ComponentTags=Harvest\n"));
	UClass* Class = LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Recorded")));
	ASSERT_NE(Class, nullptr);

	FTestWorld World;
	AActor* First = World->SpawnActor(Class, &FTransform::Identity, FActorSpawnParameters());
	// Two actors of the same class are needed to tell a component made per actor from one shared
	// through the class.
	AActor* Second = World->SpawnActor(Class, &FTransform::Identity, FActorSpawnParameters());
	ASSERT_NE(First, nullptr);
	UTickRecorderComponent* Recorder = First->FindComponentByClass<UTickRecorderComponent>();
	ASSERT_NE(Recorder, nullptr);
	EXPECT_EQ(Recorder->GetOwner(), First);
	EXPECT_EQ(Recorder->GetFName(), FName(TEXT("Recorder")));
	EXPECT_TRUE(Recorder->ComponentTags.Contains(FName(TEXT("Harvest"))));
	EXPECT_NE(Second->FindComponentByClass<UTickRecorderComponent>(), Recorder);
	// The added component stands beside the one inherited from the native parent and does not
	// replace it.
	EXPECT_NE(Cast<AMapTestActor>(First)->Sphere, nullptr);

	// A static mesh actor is its mesh component, which a class asset names like any other.
	WriteAsset(TEXT("BP_Prop"), TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/Engine.StaticMeshActor\n"
									 "StaticMeshComponent0.CastShadow=False\n"));
	UClass* Prop = LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Prop")));
	ASSERT_NE(Prop, nullptr);
	AStaticMeshActor* Placed = Cast<AStaticMeshActor>(World->SpawnActor(Prop, &FTransform::Identity, FActorSpawnParameters()));
	ASSERT_NE(Placed, nullptr);
	ASSERT_NE(Placed->GetStaticMeshComponent(), nullptr);
	// The mesh component made by the native constructor must remain the root; a second component
	// under the same name would leave the asset's CastShadow on the wrong one.
	EXPECT_EQ(Placed->GetRootComponent(), Placed->GetStaticMeshComponent());
	EXPECT_EQ(Placed->GetStaticMeshComponent()->GetOwner(), Placed);
	EXPECT_FALSE(Placed->GetStaticMeshComponent()->CastShadow);

	// A name the parent's constructor already uses, or a class that cannot be made, loads nothing.
	WriteAsset(TEXT("BP_Clash"), TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/EngineTests.MapTestActor\n"
									  "+Components=(Name=Sphere,Class=/Script/EngineTests.TickRecorderComponent)\n"));
	WriteAsset(TEXT("BP_Abstract"), TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/EngineTests.MapTestActor\n"
										 "+Components=(Name=Part,Class=/Script/Engine.ActorComponent)\n"));
	EXPECT_EQ(LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Clash"))), nullptr);
	EXPECT_EQ(LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Abstract"))), nullptr);
}

// Each text breaks one thing, and the whole asset must then be refused. A value that does not
// parse counts as well: falling back to the parent's default would hide the mistake.
TEST_F(ClassAssets, AMalformedClassAssetLoadsNothing)
{
	struct FCase
	{
		const char* What;
		const TCHAR* Text;
	};
	const FCase Cases[] = {
		{ "no parent line", TEXT("Class=/Script/CoreUObject.Class\nHealth=3\n") },
		{ "a parent that is no class", TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/Nowhere.Nothing\n") },
		{ "an interface as parent", TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/CoreUObject.Interface\n") },
		{ "a value that does not parse", TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/EngineTests.MapTestActor\nHealth=lots\n") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// The position in the table gives each case its own asset name, BP_Bad0 to BP_Bad3, so no
		// case can find what another left. The loop variable has to stay a reference, since the
		// subtraction needs the address of the element itself.
		const FString Name = FString::Printf(TEXT("BP_Bad%d"), int32(&Case - Cases));
		WriteAsset(Name, Case.Text);
		EXPECT_EQ(LoadObject<UClass>(nullptr, *ClassPath(Mount, Name)), nullptr);
		// A null result is not enough: a half-made class or default object still registered under
		// its path could be found by a later lookup.
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *ClassPath(Mount, Name)), nullptr);
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *(Mount + Name + TEXT(".Default__") + Name + TEXT("_C"))), nullptr);
	}

	// A class asset holds only its class, and a plain asset no class.
	const FString Guard = WriteAsset(TEXT("BP_Guard"), GuardAsset);
	// The plain object path of a class asset leads to nothing, as its single object is the class
	// under the _C name. The settings asset below shows the reverse.
	EXPECT_EQ(LoadObject<UObject>(nullptr, *Guard), nullptr);
	EXPECT_NE(LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("BP_Guard"))), nullptr);
	const FString Plain = WriteAsset(TEXT("Settings"), TEXT("Class=/Script/EngineTests.SettingsTestSettings\nMaxPlayers=8\n"));
	EXPECT_EQ(LoadObject<UClass>(nullptr, *ClassPath(Mount, TEXT("Settings"))), nullptr);
	EXPECT_NE(LoadObject<UObject>(nullptr, *Plain), nullptr);
}
