/*
 * Checks the order in which an actor and its components are built, begin play, end play and are
 * freed. The test actor and component append a line to one shared event log at each step, and the
 * tests compare the joined log with an exact list. All but the first test make their own
 * FTestWorld. Resetting the log between phases leaves only the events of the step under test.
 */
#include <gtest/gtest.h>

#include "EngineTestWorld.h"
#include "Components/PrimitiveComponent.h"
#include "EngineUtils.h"
#include "GameFramework/WorldSettings.h"
#include "LifecycleTestActor.h"

namespace
{
	// Copied into a std::string because the converted UTF-8 buffer lasts only until the end of
	// this expression.
	std::string Events() { return TCHAR_TO_UTF8(*JoinEvents(FEventLog::Get())); }

	// Builds the expected text with a newline after each item, the last included: "A" and "B" give
	// "A\nB\n". The joined log has to end the same way to compare equal.
	std::string Lines(std::initializer_list<const char*> Items)
	{
		std::string Joined;
		for (const char* Item : Items)
		{
			Joined += std::string(Item) + "\n";
		}
		return Joined;
	}
}

TEST(ActorLifecycle, ActorClassesReadTheEngineConfiguration)
{
	FTestWorld::EnsureClassesBuilt();
	for (const UClass* Class : { AActor::StaticClass(), ALifecycleTestActor::StaticClass() })
	{
		EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
		EXPECT_EQ(Class->GetConfigName(), FString(TEXT("Engine")));
	}
}

TEST(ActorLifecycle, SpawnRunsConstructionInitialisationAndPlayInOrder)
{
	FTestWorld World;
	ALifecycleTestActor* Actor = World->SpawnActor<ALifecycleTestActor>(FVector(5.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
	ASSERT_NE(Actor, nullptr);
	// The log is not reset first, so this also relies on it being empty once the world is set up.
	// X=5 shows that the spawn location is already in place when OnConstruction runs.
	EXPECT_EQ(Events(), Lines({ "Constructor", "Component.OnComponentCreated", "Component.OnRegister", "OnConstruction X=5 Value=0",
		"PreInitializeComponents", "Component.InitializeComponent", "PostInitializeComponents", "BeginPlay", "Component.BeginPlay",
		"HasActorBegunPlay" }));
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_TRUE(Actor->IsActorInitialized());
	EXPECT_EQ(Actor->GetActorLocation(), FVector(5.0f, 0.0f, 0.0f));
}

TEST(ActorLifecycle, DestroyEndsPlayAtOnceThenTellsListeners)
{
	FTestWorld World;
	ALifecycleTestActor* Actor = World->SpawnActor<ALifecycleTestActor>();
	Actor->OnDestroyed.AddDynamic(Actor, &ALifecycleTestActor::HandleDestroyed);
	FEventLog::Get().Reset();

	EXPECT_TRUE(Actor->Destroy());
	// "Destroyed" and "Destroyed done" bracket the rest: play ends and the listener is called
	// before the actor's Destroyed handling returns.
	EXPECT_EQ(Events(), Lines({ "Destroyed", "EndPlay 0", "Component.EndPlay", "OnDestroyed", "Destroyed done" }));
	EXPECT_TRUE(Actor->IsPendingKillPending());
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	// The iterator must find nothing although no garbage collection has run yet, so a destroyed
	// actor is skipped while its memory still exists.
	EXPECT_FALSE(TActorIterator<ALifecycleTestActor>(World.Get()));

	// A second destroy is a quiet success and runs nothing again.
	FEventLog::Get().Reset();
	EXPECT_TRUE(Actor->Destroy());
	EXPECT_TRUE(FEventLog::Get().IsEmpty());
}

TEST(ActorLifecycle, DeferredSpawnWaitsForFinishSpawningAndTakesItsTransform)
{
	FTestWorld World;
	ALifecycleTestActor* Actor = World->SpawnActorDeferred<ALifecycleTestActor>(ALifecycleTestActor::StaticClass(),
		FTransform(FVector(1.0f, 0.0f, 0.0f)));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Events(), Lines({ "Constructor", "Component.OnComponentCreated", "Component.OnRegister" }));
	EXPECT_FALSE(Actor->HasActorBegunPlay());

	// Set between the two halves of the spawn, so OnConstruction already sees Value=7. Its X is
	// 40, not 1: the transform given to FinishSpawning replaces the one given at the start.
	Actor->Value = 7;
	Actor->FinishSpawning(FTransform(FVector(40.0f, 0.0f, 0.0f)));
	EXPECT_EQ(Events(), Lines({ "Constructor", "Component.OnComponentCreated", "Component.OnRegister", "OnConstruction X=40 Value=7",
		"PreInitializeComponents", "Component.InitializeComponent", "PostInitializeComponents", "BeginPlay", "Component.BeginPlay",
		"HasActorBegunPlay" }));
	EXPECT_EQ(Actor->GetActorLocation(), FVector(40.0f, 0.0f, 0.0f));
}

TEST(ActorLifecycle, ActorsSpawnedBeforePlayBeginWithTheWorld)
{
	// With false the world has not begun play, so the spawned actor waits until BeginPlay is
	// called on the world below.
	FTestWorld World(EWorldType::Game, false);
	ALifecycleTestActor* Actor = World->SpawnActor<ALifecycleTestActor>();
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	World->BeginPlay();
	EXPECT_TRUE(Actor->HasActorBegunPlay());

	FEventLog::Get().Reset();
	World->EndPlay(EEndPlayReason::LevelTransition);
	// The number is the end reason: 1 for the level transition passed here, where a destroy logs
	// 0. No "Destroyed" line appears, since ending play does not destroy the actor.
	EXPECT_EQ(Events(), Lines({ "EndPlay 1", "Component.EndPlay" }));
}

TEST(ActorLifecycle, SpawnParametersNameOwnerAndRefusals)
{
	FTestWorld World;
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("Named"));
	AActor* First = World->SpawnActor<AActor>(Params);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetName(), FString(TEXT("Named")));

	// A taken name: null, or a unique name when only requested.
	Params.NameMode = ESpawnActorNameMode::Required_ReturnNull;
	EXPECT_EQ(World->SpawnActor<AActor>(Params), nullptr);
	// Params still asks for "Named", which First holds, so this spawn succeeds only by receiving
	// another name.
	Params.NameMode = ESpawnActorNameMode::Requested;
	Params.Owner = First;
	AActor* Second = World->SpawnActor<AActor>(Params);
	ASSERT_NE(Second, nullptr);
	EXPECT_NE(Second->GetName(), First->GetName());
	EXPECT_EQ(Second->GetOwner(), First);
	EXPECT_TRUE(First->GetChildren().Contains(Second));

	// Not an actor class, an abstract class, a template of another class.
	EXPECT_EQ(World->SpawnActor(UObject::StaticClass(), static_cast<FVector const*>(nullptr)), nullptr);
	EXPECT_EQ(World->SpawnActor(AInfo::StaticClass(), static_cast<FVector const*>(nullptr)), nullptr);
	FActorSpawnParameters WithTemplate;
	WithTemplate.Template = First;
	// First is a plain AActor, so it cannot serve as template for the derived class and the spawn
	// returns null.
	EXPECT_EQ(World->SpawnActor(ALifecycleTestActor::StaticClass(), static_cast<FVector const*>(nullptr), nullptr, WithTemplate), nullptr);
}

TEST(ActorLifecycle, ReplicatedCopiesAndWorldSettingsAreNotDestroyedByGameCode)
{
	FTestWorld World;
	AActor* Copy = World->SpawnActor<AActor>();
	// The simulated role alone makes Destroy refuse; passing true below overrides that for the
	// same actor.
	Copy->SetRole(ROLE_SimulatedProxy);
	EXPECT_FALSE(Copy->Destroy());
	EXPECT_FALSE(Copy->IsPendingKillPending());
	EXPECT_TRUE(Copy->Destroy(true));

	EXPECT_FALSE(World->GetWorldSettings()->Destroy());
}

TEST(ActorLifecycle, ComponentsKeepCreationOrderAndRunTimeComponentsJoinPlay)
{
	FTestWorld World;
	ALifecycleTestActor* Actor = World->SpawnActor<ALifecycleTestActor>();
	FEventLog::Get().Reset();

	ULifecycleTestComponent* Added = NewObject<ULifecycleTestComponent>(Actor, FName(TEXT("Added")));
	Added->SetupAttachment(Actor->GetRootComponent());
	Added->RegisterComponent();
	// Registering with an actor that is already playing carries the component through
	// initialisation and BeginPlay in the same call.
	EXPECT_EQ(Events(), Lines({ "Component.OnRegister", "Component.InitializeComponent", "Component.BeginPlay" }));

	TArray<ULifecycleTestComponent*> Components;
	Actor->GetComponents(Components);
	ASSERT_EQ(Components.Num(), 2);
	EXPECT_EQ(Components[0], Actor->Root);
	EXPECT_EQ(Components[1], Added);
	// Both components match this class, so the result is the one created first.
	EXPECT_EQ(Actor->FindComponentByClass<ULifecycleTestComponent>(), Actor->Root);
	EXPECT_EQ(Actor->FindComponentByClass<UPrimitiveComponent>(), nullptr);

	FEventLog::Get().Reset();
	Added->DestroyComponent();
	EXPECT_EQ(Events(), Lines({ "Component.EndPlay" }));
	Actor->GetComponents(Components);
	// The array still held two entries from before; a count of 1 shows that GetComponents replaces
	// the contents instead of appending.
	EXPECT_EQ(Components.Num(), 1);
	EXPECT_TRUE(Actor->Root->GetAttachChildren().IsEmpty());
}

TEST(ActorLifecycle, GarbageCollectionKeepsLiveActorsAndFreesDestroyedOnes)
{
	FTestWorld World;
	ALifecycleTestActor* Actor = World->SpawnActor<ALifecycleTestActor>();
	ULifecycleTestComponent* Added = NewObject<ULifecycleTestComponent>(Actor, FName(TEXT("Added")));
	// This component is never attached to the root, so its survival below does not depend on the
	// attachment tree.
	Added->RegisterComponent();
	ALifecycleTestActor* Doomed = World->SpawnActor<ALifecycleTestActor>();
	// Weak pointers do not keep their objects alive and turn invalid when these are freed, so they
	// can be asked after the collection. The raw Doomed pointer must not be used from then on.
	const TWeakObjectPtr<ALifecycleTestActor> ActorAlive(Actor);
	const TWeakObjectPtr<ULifecycleTestComponent> AddedAlive(Added);
	const TWeakObjectPtr<ALifecycleTestActor> DoomedAlive(Doomed);
	const TWeakObjectPtr<ULifecycleTestComponent> DoomedRootAlive(Doomed->Root);

	Doomed->Destroy();
	CollectGarbage();
	EXPECT_TRUE(ActorAlive.IsValid());
	EXPECT_TRUE(AddedAlive.IsValid());
	EXPECT_TRUE(Actor->Root != nullptr);
	EXPECT_FALSE(DoomedAlive.IsValid());
	EXPECT_FALSE(DoomedRootAlive.IsValid());

	// The world still ticks what is left.
	World.Tick(0.1f);
	EXPECT_EQ(Actor->GetWorld(), World.Get());
}
