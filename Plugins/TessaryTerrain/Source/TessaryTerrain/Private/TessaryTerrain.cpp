/*
 * Runs the terrain actor's life cycle, from its components and replicated properties to the
 * moments when its world is discarded and rebuilt. Seed and profile changes meet in
 * RegenerateInternal, which drops the chunks, refreshes volume edits and water, and leaves a game
 * world's chunks to later ticks. BeginPlay instead builds the ground around the player starts
 * before it returns. Each discarded world raises Generation.
 */
#include "TessaryTerrain.h"

#include "Components/PostProcessComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerStart.h"
#include "Materials/MaterialInterface.h"
#include "Net/UnrealNetwork.h"
#include "ProceduralMeshComponent.h"
#include "TessaryTerrainProfile.h"
#include "UObject/AssetRegistry.h"

#include <cstdlib>

namespace
{
	const TCHAR* const DefaultTerrainMaterialPath = TEXT("/TessaryTerrain/Materials/MI_Tessary_Terrain.MI_Tessary_Terrain");
	const TCHAR* const DefaultWaterMaterialPath = TEXT("/TessaryTerrain/Materials/M_Tessary_Water.M_Tessary_Water");

	// A missing default asset is not an error: the fallback chain then ends in null.
	constexpr uint32 QuietLoadFlags = LOAD_NoWarn | LOAD_Quiet;

	// Only an empty slot is filled, so repeated calls are cheap after a success; a failed load
	// leaves null and is tried again next time.
	void LoadMaterialOnce(UMaterialInterface*& Slot, const TCHAR* Path)
	{
		if (!Slot)
		{
			Slot = LoadObject<UMaterialInterface>(nullptr, Path, nullptr, QuietLoadFlags);
		}
	}

	// Class defaults, archetypes and anything inside them are templates, never worlds of their own.
	bool IsInsideTemplate(const UObject* Object)
	{
		for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
		{
			if (Outer->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
			{
				return true;
			}
		}
		return false;
	}
}

ATessaryTerrain::ATessaryTerrain()
{
	PrimaryActorTick.bCanEverTick = true;
	bReplicates = true;
	bAlwaysRelevant = true;

	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);

	DefaultProfile = CreateDefaultSubobject<UTessaryTerrainProfile>(TEXT("DefaultProfile"));

	Underwater = CreateDefaultSubobject<UPostProcessComponent>(TEXT("Underwater"));
	Underwater->SetupAttachment(Root);
	Underwater->bUnbound = true;
	// Unbound, the effect would cover the whole view, so it starts with no weight.
	Underwater->BlendWeight = 0.0f;

	Water = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("Water"));
	Water->SetupAttachment(Root);
	Water->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Water->SetCastShadow(false);

	BindScatterLists();
}

void ATessaryTerrain::PostInitProperties()
{
	Super::PostInitProperties();
	// Property initialisation runs after the constructor and can copy template values over what it
	// set, so the lists are bound again.
	BindScatterLists();
}

void ATessaryTerrain::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ATessaryTerrain, Seed);
	DOREPLIFETIME(ATessaryTerrain, Profile);
	DOREPLIFETIME(ATessaryTerrain, Edits);
	DOREPLIFETIME(ATessaryTerrain, ReplicatedRemoved);
	DOREPLIFETIME(ATessaryTerrain, ReplicatedActors);
}

const UTessaryTerrainProfile* ATessaryTerrain::GetProfileInUse() const
{
	// The default profile is a subobject, so an actor without an assigned profile still has
	// settings to generate from.
	return Profile ? Profile : DefaultProfile;
}

FVector ATessaryTerrain::GetTerrainOrigin() const
{
	return GetRootComponent() ? GetActorLocation() : FVector::ZeroVector;
}

void ATessaryTerrain::LoadDefaultMaterials()
{
	LoadMaterialOnce(DefaultTerrainMaterial, DefaultTerrainMaterialPath);
	LoadMaterialOnce(DefaultWaterMaterial, DefaultWaterMaterialPath);
}

// The actor's own material wins over the profile's, and that over the plugin default. The result
// can be null.
UMaterialInterface* ATessaryTerrain::GetTerrainMaterialInUse() const
{
	if (Material)
	{
		return Material;
	}
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (InUse && InUse->TerrainMaterial)
	{
		return InUse->TerrainMaterial;
	}
	return DefaultTerrainMaterial;
}

UMaterialInterface* ATessaryTerrain::GetWaterMaterialInUse() const
{
	if (WaterMaterial)
	{
		return WaterMaterial;
	}
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (InUse && InUse->WaterMaterial)
	{
		return InUse->WaterMaterial;
	}
	return DefaultWaterMaterial;
}

void ATessaryTerrain::SetTerrainMaterial(UMaterialInterface* NewMaterial)
{
	Material = NewMaterial;
	// The material is looked up again rather than taken from the argument, so passing null returns
	// the meshes to the profile's or default material.
	UMaterialInterface* InUse = GetTerrainMaterialInUse();
	for (UProceduralMeshComponent* Mesh : AllMeshes)
	{
		if (Mesh)
		{
			Mesh->SetMaterial(0, InUse);
		}
	}
}

void ATessaryTerrain::SetWaterMaterial(UMaterialInterface* NewMaterial)
{
	WaterMaterial = NewMaterial;
	if (Water)
	{
		Water->SetMaterial(0, GetWaterMaterialInUse());
	}
}

void ATessaryTerrain::RegenerateInternal(bool bKeepActors)
{
	++Generation;
	ActorMeshes.Empty();
	// Old chunks go first, then the volume edits are gathered, because that call also refreshes
	// the applied edits that new chunks must see.
	ClearChunks(bKeepActors);
	GatherVolumeEdits();
	BuildWater();
	bWorldReady = false;

	// A game world builds nothing here: the next tick streams the new world around its viewers.
	UWorld* World = GetWorld();
	if (World && !World->IsGameWorld() && bPreviewInEditor)
	{
		BuildChunksBlocking({GetTerrainOrigin()}, PreviewDistance, false);
	}
}

void ATessaryTerrain::ResetEditsAndRemovedScatter()
{
	Edits.Empty();
	AppliedEditCount = 0;
	RemovedKeys.Empty();
	RebuildRemovedList();
	// Runs last, when Edits is already empty: the applied list then holds just the volume edits,
	// which survive a reset.
	RefreshAppliedEdits();
}

void ATessaryTerrain::Regenerate()
{
	RegenerateInternal(false);
}

void ATessaryTerrain::OnRep_World()
{
	RegenerateInternal(false);
}

void ATessaryTerrain::SetSeed(int32 NewSeed)
{
	// Edits and removed scatter belong to the server: a client's own seed keeps them.
	if (NewSeed != Seed && HasAuthority())
	{
		ResetEditsAndRemovedScatter();
	}
	Seed = NewSeed;
	// Runs even for an unchanged seed, which rebuilds the world but keeps its edits.
	RegenerateInternal(false);
}

// A null profile keeps the current one. With seed 5 and profile A in use, (5, B) clears the edits
// here, (6, B) leaves that to SetSeed, and (5, A) keeps them.
void ATessaryTerrain::SetSeedAndProfile(int32 NewSeed, UTessaryTerrainProfile* NewProfile)
{
	if (!HasAuthority())
	{
		return;
	}
	if (NewProfile && NewProfile != Profile)
	{
		// SetSeed clears them only for a different seed; a new profile is a new world too.
		if (NewSeed == Seed)
		{
			ResetEditsAndRemovedScatter();
		}
		// Must be set before SetSeed, whose regeneration reads the profile in use.
		Profile = NewProfile;
	}
	SetSeed(NewSeed);
}

void ATessaryTerrain::RandomizeSeed()
{
	// The seed range players know is 0..32767 whatever the C library's own RAND_MAX is.
	SetSeed(std::rand() & 0x7FFF);
}

void ATessaryTerrain::BeginPlay()
{
	Super::BeginPlay();
	BindScatterLists();
	LoadDefaultMaterials();

	++Generation;
	ActorMeshes.Empty();
	ClearChunks(false);
	GatherVolumeEdits();

	TArray<FVector> Starts;
	for (APlayerStart* Start : TActorRange<APlayerStart>(GetWorld()))
	{
		if (!Start->IsPendingKillPending())
		{
			Starts.Add(Start->GetRootComponent() ? Start->GetActorLocation() : FVector::ZeroVector);
		}
	}
	if (Starts.Num() == 0)
	{
		// A level without player starts still gets ground, around the terrain's own origin.
		Starts.Add(GetTerrainOrigin());
	}
	// Blocks until the chunks within CollisionDistance are built, so there is ground at the starts
	// before streaming begins.
	BuildChunksBlocking(Starts, CollisionDistance, true);
	BuildWater();
}

void ATessaryTerrain::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Scatter actors that die with the level are not felled.
	bSuppressRemovalOnDestroy = true;
	// Builds still running must finish before their records are dropped and the actor goes away.
	WaitForPendingBuilds();
	PendingBuilds.Empty();
	Super::EndPlay(EndPlayReason);
}

void ATessaryTerrain::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	UWorld* World = GetWorld();
	// Game worlds are built by BeginPlay and ticking instead, and templates must not spawn
	// content.
	if (!World || World->IsGameWorld() || IsInsideTemplate(this))
	{
		return;
	}
	LoadDefaultMaterials();
	// Called even without a preview, since it also refreshes the water and the volume edits.
	RegenerateInternal(false);
	if (!bPreviewInEditor)
	{
		ClearChunks(false);
	}
}
