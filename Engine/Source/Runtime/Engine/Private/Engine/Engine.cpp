/*
 * Owns the world contexts and moves each of them from one map to the next. LoadMap checks the
 * target, tears down the context's old world, then creates, fills and starts the new one. Travel
 * is deferred: SetClientTravel stores a URL in the context and TickWorldTravel loads it later.
 * Settings from the engine ini supply the default map and the medium font.
 */
#include "Engine/Engine.h"

#include "Engine/Font.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/MapAsset.h"
#include "Engine/NetDriverHooks.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

UEngine* GEngine = nullptr;

namespace
{
	const TCHAR* const StartMapName = TEXT("/Engine/Maps/Entry");
	const TCHAR* const GameMapsSection = TEXT("/Script/EngineSettings.GameMapsSettings");

	// Cuts the options off a URL: "/Game/A?listen" becomes "/Game/A".
	FString MapPartOf(const FString& URL)
	{
		const int32 OptionsStart = URL.Find(TEXT("?"));
		return OptionsStart == INDEX_NONE ? URL : URL.Left(OptionsStart);
	}
}

void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UEngine* This = static_cast<UEngine*>(InThis);
	for (FWorldContext* Context : This->WorldContexts)
	{
		// The collector takes the pointer by reference and may clear it, so the local copy is
		// written back into the context afterwards.
		UWorld* World = Context->World();
		Collector.AddReferencedObject(World, This);
		Context->SetCurrentWorld(World);
		Collector.AddReferencedObject(Context->OwningGameInstance, This);
		Collector.AddReferencedObject(Context->GameViewport, This);
	}
	Super::AddReferencedObjects(InThis, Collector);
}

void UEngine::BeginDestroy()
{
	// The contexts are plain heap objects owned by this engine, so the garbage collector does not
	// free them.
	for (FWorldContext* Context : WorldContexts)
	{
		delete Context;
	}
	WorldContexts.Empty();
	Super::BeginDestroy();
}

void UEngine::Init()
{
	if (GConfig)
	{
		GConfig->GetString(GameMapsSection, TEXT("GameDefaultMap"), GameDefaultMap, GEngineIni);
		GConfig->GetString(GameMapsSection, TEXT("GlobalDefaultGameMode"), GlobalDefaultGameMode, GEngineIni);
		GConfig->GetString(TEXT("/Script/Engine.Engine"), TEXT("MediumFontName"), MediumFontName, GEngineIni);
	}
	// Loaded after the config is read, so that a MediumFontName from the ini takes effect.
	MediumFont = LoadObject<UFont>(nullptr, *MediumFontName);
}

UFont* UEngine::GetMediumFont()
{
	return GEngine ? GEngine->MediumFont : nullptr;
}

void UEngine::PreExit()
{
	// Iterates over a copy, so changes to WorldContexts during a teardown cannot upset the loop.
	for (FWorldContext* Context : TArray<FWorldContext*>(WorldContexts))
	{
		TearDownWorld(*Context);
	}
}

FString UEngine::GetStartURL(const TCHAR* CommandLine)
{
	FString Token;
	while (FParse::Token(CommandLine, Token, false))
	{
		// The first token that is not a switch is the URL: "-log /Game/A" yields "/Game/A". A
		// command line with switches alone yields an empty string.
		if (!Token.StartsWith(TEXT("-")))
		{
			return Token;
		}
	}
	return FString();
}

FString UEngine::GetDefaultMapName()
{
	return GEngine && !GEngine->GameDefaultMap.IsEmpty() ? GEngine->GameDefaultMap : FString(StartMapName);
}

bool UEngine::IsStartMap(const FString& MapName)
{
	return MapName.IsEmpty() || MapName.Equals(StartMapName) || MapName.Equals(GetDefaultMapName());
}

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	// Allocated singly, so the returned reference stays valid when the array grows, until
	// DestroyWorldContext or BeginDestroy deletes the context.
	FWorldContext* Context = new FWorldContext();
	Context->WorldType = WorldType;
	WorldContexts.Add(Context);
	return *Context;
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld)
{
	for (FWorldContext* Context : WorldContexts)
	{
		if (Context->World() == InWorld)
		{
			return Context;
		}
	}
	return nullptr;
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	for (int32 Index = 0; Index < WorldContexts.Num(); ++Index)
	{
		if (WorldContexts[Index]->World() == InWorld)
		{
			delete WorldContexts[Index];
			WorldContexts.RemoveAt(Index);
			return;
		}
	}
}

// Ends and releases the context's world; a context without one is left alone. The order matters:
// the net driver goes first, while the world is still whole, then play ends, and the world is
// cleaned up and destroyed after that.
void UEngine::TearDownWorld(FWorldContext& WorldContext)
{
	UWorld* OldWorld = WorldContext.World();
	if (!OldWorld)
	{
		return;
	}
	if (FNetDriverHooks::DestroyNetDriver)
	{
		FNetDriverHooks::DestroyNetDriver(OldWorld);
	}
	if (OldWorld->HasBegunPlay())
	{
		OldWorld->EndPlay(EEndPlayReason::LevelTransition);
	}
	if (WorldContext.OwningGameInstance)
	{
		for (ULocalPlayer* Player : WorldContext.OwningGameInstance->GetLocalPlayers())
		{
			// The controllers belong to the world being destroyed, while the local players live on
			// into the next one.
			Player->PlayerController = nullptr;
		}
	}
	OldWorld->CleanupWorld();
	OldWorld->DestroyWorld(false);
	// AddReferencedObjects reports the context's world, so it must be cleared before the
	// collection below or the old world would be kept alive.
	WorldContext.SetCurrentWorld(nullptr);
	// The map's package name is free for the next world even while something still holds the old one.
	OldWorld->Rename(nullptr, GetTransientPackage());
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
}

bool UEngine::Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return IConsoleManager::Get().ProcessUserConsoleInput(Cmd, Ar, InWorld);
}

bool UEngine::Exec(UWorld* InWorld, const TCHAR* Cmd)
{
	FOutputDeviceNull Ignored;
	return Exec(InWorld, Cmd, Ignored);
}

bool UEngine::LoadMap(FWorldContext& WorldContext, const FString& URL, FString& Error)
{
	const FString MapName = FMapAsset::ResolveMapName(MapPartOf(URL));
	// Checked before the teardown, so a bad map name leaves the current world running. A start map
	// passes without a package.
	if (!IsStartMap(MapName) && !FPackageName::DoesPackageExist(MapName))
	{
		Error = FString::Printf(TEXT("Map %s does not exist"), *MapName);
		return false;
	}
	TearDownWorld(WorldContext);

	// An empty name and the entry map both end up as the configured default map, if there is one.
	const FString PackageName = IsStartMap(MapName) ? GetDefaultMapName() : MapName;
	UWorld* NewWorld = UWorld::CreateWorld(EWorldType::Game, FName(*PackageName), WorldContext.OwningGameInstance);
	if (URL.Contains(TEXT("?listen")))
	{
		NewWorld->SetNetMode(NM_ListenServer);
	}
	// The context points at the new world before the hooks, map loading and player spawning run,
	// so code they call can find it through the context.
	WorldContext.SetCurrentWorld(NewWorld);
	if (FNetDriverHooks::CreateNetDriver)
	{
		FNetDriverHooks::CreateNetDriver(NewWorld, URL);
	}
	// A start map may have no package; LoadInto then returns false and play goes on in the world
	// as it was created.
	FMapAsset::LoadInto(NewWorld, PackageName);
	NewWorld->SetGameMode(URL);
	NewWorld->InitializeActorsForPlay(URL);
	if (WorldContext.OwningGameInstance)
	{
		for (ULocalPlayer* Player : WorldContext.OwningGameInstance->GetLocalPlayers())
		{
			FString PlayerError;
			Player->SpawnPlayActor(URL, PlayerError, NewWorld);
		}
	}
	// Play begins last, when the map's actors are initialized and the local players have been
	// given their chance to spawn.
	NewWorld->BeginPlay();
	return true;
}

void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL)
{
	if (FWorldContext* Context = GetWorldContextFromWorld(InWorld))
	{
		Context->TravelURL = NextURL;
	}
}

void UEngine::TickWorldTravel(FWorldContext& WorldContext)
{
	if (WorldContext.TravelURL.IsEmpty())
	{
		return;
	}
	const FString URL = WorldContext.TravelURL;
	// Cleared before loading, so a travel requested during LoadMap survives until the next call,
	// and a URL that fails is not tried again.
	WorldContext.TravelURL.Empty();
	FString Error;
	LoadMap(WorldContext, URL, Error);
}
