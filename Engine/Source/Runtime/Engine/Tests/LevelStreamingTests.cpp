/*
 * Tests streaming a sub-level in and out of a world loaded from text map files. The fixture writes
 * a main map that lists one sub-level, and each test loads these through the map asset and then
 * drives the streaming level directly or through the gameplay statics. Results are read from the
 * world's levels and actors and from the global event log, which is shared state and so is reset
 * before each step whose events are counted.
 */
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "ContentTestTypes.h"
#include "Engine/Level.h"
#include "Engine/LevelStreaming.h"
#include "Engine/MapAsset.h"
#include "EngineTestWorld.h"
#include "EngineUtils.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "LatentCallbackTarget.h"
#include "LifecycleTestActor.h"

namespace
{
	// Keeps just the two test actor classes, so actors the world makes for itself do not disturb
	// the comparisons. The names come in iteration order, and the tests compare that order too.
	TArray<FString> ActorNamesOf(UWorld* World)
	{
		TArray<FString> Names;
		for (TActorIterator<AActor> It(World, AActor::StaticClass()); It; ++It)
		{
			if (It->IsA<ALifecycleTestActor>() || It->IsA<AMapTestActor>())
			{
				Names.Add(It->GetName());
			}
		}
		return Names;
	}

	// Matches whole strings, so counting "BeginPlay" does not pick up "Component.BeginPlay" or
	// "BeginPlay (already begun)".
	int32 CountOf(const FString& Event)
	{
		return FEventLog::Get().FilterByPredicate([&Event](const FString& Logged) { return Logged == Event; }).Num();
	}

	// Must keep the same format as the text logged by ALifecycleTestActor::EndPlay, or the counts
	// silently become zero.
	FString EndPlayEvent(EEndPlayReason::Type Reason)
	{
		return FString::Printf(TEXT("EndPlay %d"), int32(Reason));
	}
}

class LevelStreaming : public FContentTestFolder
{
protected:
	// KillZ is set in the sub-level and not in the main map, so a world with -900 shows that the
	// sub-level's settings were applied. The main map refers to the sub-level by its full package
	// path, which is why the text is joined with Mount.
	void WriteMaps()
	{
		WriteFile(TEXT("Sub.umap.txt"), TEXT(
			"[WorldSettings]\nKillZ=-900\n"
			"[Actor]\nClass=/Script/EngineTests.LifecycleTestActor\nName=Sentry\nLocation=(X=7,Y=0,Z=0)\nValue=3\n"
			"[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=Crate\nSphere.SphereRadius=40\n"));
		WriteFile(TEXT("Arena.umap.txt"), FString(TEXT("[WorldSettings]\n+SubLevels=")) + Mount + TEXT("Sub\n"
			"[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=Keeper\n"));
	}

	FString SubPackage() const { return Mount + TEXT("Sub"); }
};

TEST_F(LevelStreaming, ASubLevelStreamsOutAndBackWithTheSameNamesAndComponents)
{
	WriteMaps();
	FTestWorld World(EWorldType::Game, false);
	ASSERT_TRUE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("Arena")));

	ASSERT_EQ(World->GetStreamingLevels().Num(), 1);
	ULevelStreaming* Streaming = UGameplayStatics::GetStreamingLevel(World.Get(), FName(*SubPackage()));
	ASSERT_NE(Streaming, nullptr);
	// The short name must find the same streaming object as the full package path.
	EXPECT_EQ(UGameplayStatics::GetStreamingLevel(World.Get(), FName(TEXT("Sub"))), Streaming);
	EXPECT_EQ(Utf8(Streaming->GetWorldAssetPackageFName().ToString()), Utf8(SubPackage()));
	ASSERT_TRUE(Streaming->IsLevelLoaded());
	EXPECT_TRUE(Streaming->IsLevelVisible());
	ULevel* SubLevel = Streaming->GetLoadedLevel();
	ASSERT_NE(SubLevel, World->PersistentLevel);
	EXPECT_EQ(World->GetLevels().Num(), 2);

	ALifecycleTestActor* Sentry = FindObject<ALifecycleTestActor>(SubLevel, TEXT("Sentry"));
	ASSERT_NE(Sentry, nullptr);
	EXPECT_EQ(Sentry->GetLevel(), SubLevel);
	EXPECT_EQ(Sentry->GetWorld(), World.Get());
	EXPECT_EQ(FindObject<AMapTestActor>(World->PersistentLevel, TEXT("Keeper"))->GetLevel(), World->PersistentLevel);
	EXPECT_EQ(World->GetWorldSettings()->KillZ, -900.0f);
	// Paths are copied as strings now, because the actors themselves will be gone when the
	// reloaded ones are compared with them.
	const FString SentryPath = Sentry->GetPathName();
	const FString CratePath = FindObject<AMapTestActor>(SubLevel, TEXT("Crate"))->Sphere->GetPathName();

	// The sub-level's actors begin play with the world.
	FEventLog::Get().Reset();
	// The log was cleared after loading, so construction events are not in it and the count below
	// covers the start of play.
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	EXPECT_EQ(CountOf(TEXT("BeginPlay")), 1);
	EXPECT_TRUE(Sentry->HasActorBegunPlay());

	// Unloading ends their play once, as removed from the world, and takes them out of it.
	TWeakObjectPtr<ALifecycleTestActor> OldSentry = Sentry;
	// Weak pointers do not keep their objects alive, so they can show after the collection whether
	// something else still held the actor or its component.
	TWeakObjectPtr<ULifecycleTestComponent> OldRoot = Sentry->Root;
	FEventLog::Get().Reset();
	UGameplayStatics::UnloadStreamLevel(World.Get(), FName(TEXT("Sub")), FLatentActionInfo(), false);
	EXPECT_EQ(CountOf(EndPlayEvent(EEndPlayReason::RemovedFromWorld)), 1) << Utf8(JoinEvents(FEventLog::Get()));
	// Unloading must not be reported as an ordinary destroy.
	EXPECT_EQ(CountOf(EndPlayEvent(EEndPlayReason::Destroyed)), 0);
	EXPECT_EQ(CountOf(TEXT("Component.EndPlay")), 1);
	EXPECT_FALSE(Streaming->IsLevelLoaded());
	EXPECT_FALSE(Streaming->IsLevelVisible());
	EXPECT_EQ(World->GetLevels().Num(), 1);
	EXPECT_EQ(ActorNamesOf(World.Get()), TArray<FString>({ TEXT("Keeper") }));
	// The unloaded objects are expected to be gone after one tick and a garbage collection.
	World.Tick(0.1f);
	CollectGarbage();
	EXPECT_FALSE(OldSentry.IsValid());
	EXPECT_FALSE(OldRoot.IsValid());
	// The streaming object outlives the level it loaded, so the level can be requested again
	// through it.
	ASSERT_EQ(UGameplayStatics::GetStreamingLevel(World.Get(), FName(TEXT("Sub"))), Streaming);

	// Loading again spawns them anew under the same names, with the map's values, and they begin play. The map's
	// settings are not applied again.
	World->GetWorldSettings()->KillZ = 0.0f;
	// Clears the events of the first run, so the counts of 1 below belong to the reloaded actors.
	FEventLog::Get().Reset();
	UGameplayStatics::LoadStreamLevel(World.Get(), FName(*SubPackage()), true, true, FLatentActionInfo());
	ASSERT_TRUE(Streaming->IsLevelVisible());
	// The main map's actor comes first, then the sub-level's actors in the order the file lists
	// them.
	EXPECT_EQ(ActorNamesOf(World.Get()), TArray<FString>({ TEXT("Keeper"), TEXT("Sentry"), TEXT("Crate") }));
	ALifecycleTestActor* NewSentry = FindObject<ALifecycleTestActor>(Streaming->GetLoadedLevel(), TEXT("Sentry"));
	ASSERT_NE(NewSentry, nullptr);
	// An equal path means the reloaded actor got its old name back, without a suffix to make it
	// unique.
	EXPECT_EQ(Utf8(NewSentry->GetPathName()), Utf8(SentryPath));
	EXPECT_EQ(NewSentry->Value, 3);
	EXPECT_EQ(NewSentry->GetActorLocation().X, 7.0f);
	EXPECT_TRUE(NewSentry->HasActorBegunPlay());
	EXPECT_EQ(CountOf(TEXT("BeginPlay")), 1);
	EXPECT_EQ(CountOf(TEXT("Component.BeginPlay")), 1);
	AMapTestActor* NewCrate = FindObject<AMapTestActor>(Streaming->GetLoadedLevel(), TEXT("Crate"));
	ASSERT_NE(NewCrate, nullptr);
	EXPECT_EQ(Utf8(NewCrate->Sphere->GetPathName()), Utf8(CratePath));
	EXPECT_EQ(NewCrate->Sphere->GetUnscaledSphereRadius(), 40.0f);
	// Applying the sub-level's settings again would have put -900 over the 0 set before the
	// reload.
	EXPECT_EQ(World->GetWorldSettings()->KillZ, 0.0f);
}

TEST_F(LevelStreaming, ALoadedLevelSpawnsItsActorsOnlyWhileVisible)
{
	WriteMaps();
	FTestWorld World(EWorldType::Game, false);
	ASSERT_TRUE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("Arena")));
	World->BeginPlay();
	ULevelStreaming* Streaming = UGameplayStatics::GetStreamingLevel(World.Get(), FName(TEXT("Sub")));
	ASSERT_NE(Streaming, nullptr);

	FEventLog::Get().Reset();
	// Hiding a level ends play for its actors and takes them out of the world, but the level still
	// counts as loaded.
	Streaming->SetShouldBeVisible(false);
	EXPECT_TRUE(Streaming->IsLevelLoaded());
	EXPECT_FALSE(Streaming->IsLevelVisible());
	EXPECT_EQ(CountOf(EndPlayEvent(EEndPlayReason::RemovedFromWorld)), 1);
	EXPECT_EQ(ActorNamesOf(World.Get()), TArray<FString>({ TEXT("Keeper") }));

	UGameplayStatics::UnloadStreamLevel(World.Get(), FName(TEXT("Sub")), FLatentActionInfo(), false);
	// The first flag asks for visibility. With false the level is loaded, yet its actors are not
	// spawned.
	UGameplayStatics::LoadStreamLevel(World.Get(), FName(TEXT("Sub")), false, true, FLatentActionInfo());
	EXPECT_TRUE(Streaming->IsLevelLoaded());
	EXPECT_FALSE(Streaming->IsLevelVisible());
	EXPECT_EQ(ActorNamesOf(World.Get()), TArray<FString>({ TEXT("Keeper") }));

	// Showing the loaded level is enough to spawn its actors; no further load call is needed.
	Streaming->SetShouldBeVisible(true);
	EXPECT_EQ(ActorNamesOf(World.Get()), TArray<FString>({ TEXT("Keeper"), TEXT("Sentry"), TEXT("Crate") }));

	// Loading is synchronous: the latent action completes before the call returns, and a callback that does not
	// take just the linkage is not called.
	ULatentCallbackTarget* Target = NewObject<ULatentCallbackTarget>();
	// The first number is the linkage handed to the callback and the second the action's id, so
	// this call should record 4.
	UGameplayStatics::UnloadStreamLevel(World.Get(), FName(TEXT("Sub")), FLatentActionInfo(4, 1, TEXT("OnCompleted"), Target), false);
	EXPECT_FALSE(Streaming->IsLevelLoaded());
	// Records 9 before returning, even though the blocking flag is false.
	UGameplayStatics::LoadStreamLevel(World.Get(), FName(TEXT("Sub")), true, false, FLatentActionInfo(9, 2, TEXT("OnCompleted"), Target));
	UGameplayStatics::LoadStreamLevel(World.Get(), FName(TEXT("Sub")), true, false,
		FLatentActionInfo(5, 3, TEXT("OnCompletedWithMore"), Target));
	// The third load adds neither its linkage 5 nor the -1 that OnCompletedWithMore would record.
	EXPECT_EQ(Target->Linkages, TArray<int32>({ 4, 9 }));
	EXPECT_TRUE(Streaming->IsLevelVisible());

	// A level that is not streamed is left alone.
	UGameplayStatics::UnloadStreamLevel(World.Get(), FName(TEXT("Arena")), FLatentActionInfo(), false);
	EXPECT_EQ(UGameplayStatics::GetStreamingLevel(World.Get(), FName(TEXT("Arena"))), nullptr);
	// The persistent level and the sub-level both remain.
	EXPECT_EQ(World->GetLevels().Num(), 2);
}

TEST_F(LevelStreaming, AMapWhoseSubLevelFailsLoadsNoLevels)
{
	WriteMaps();
	WriteFile(TEXT("BadSub.umap.txt"), TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=Crate\nHealth=lots\n"));
	struct FCase
	{
		const TCHAR* Name;
		FString Text;
		const char* Where;
	};
	const FCase Cases[] = {
		{ TEXT("Twice"), FString(TEXT("[WorldSettings]\n+SubLevels=")) + SubPackage() + TEXT("\n+SubLevels=") + SubPackage() + TEXT("\n"),
			"Twice.umap.txt:3:" },
		{ TEXT("Broken"), FString(TEXT("[WorldSettings]\n+SubLevels=")) + SubPackage() + TEXT("\n+SubLevels=") + Mount
			+ TEXT("BadSub\n"), "BadSub.umap.txt:4:" },
	};
	for (const FCase& Case : Cases)
	{
		WriteFile(FString(Case.Name) + TEXT(".umap.txt"), Case.Text);
		FTestWorld World(EWorldType::Game, false);
		// The loader reports errors on stderr. Each capture must be ended by GetCapturedStderr
		// before the next one starts.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(FMapAsset::LoadInto(World.Get(), Mount + Case.Name)) << Utf8(Case.Name);
		const std::string Message = testing::internal::GetCapturedStderr();
		EXPECT_NE(Message.find(Case.Where), std::string::npos) << Message;
		// The valid first entry must not be left behind when the second fails, so just the
		// persistent level remains.
		EXPECT_EQ(World->GetStreamingLevels().Num(), 0) << Utf8(Case.Name);
		EXPECT_EQ(World->GetLevels().Num(), 1) << Utf8(Case.Name);
		World.Tick(0.1f);
		EXPECT_EQ(ActorNamesOf(World.Get()).Num(), 0) << Utf8(Case.Name);
	}
}
