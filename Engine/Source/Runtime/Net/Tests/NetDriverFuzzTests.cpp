/*
 * Fuzzes both directions of the net protocol with messages that start out valid. For the client
 * test, a hand-made peer records what a listen server really sends; for the server test, calls are
 * built byte by byte in the layout the server reads. Mutate damages a copy of one such seed, which
 * is sent before a single frame runs, and a target that has dropped its link is replaced by a
 * fresh one at the start of the next iteration. The random streams have fixed seeds, so the
 * choices and mutations are drawn from the same sequence in each run. Passing mostly means getting
 * to the end.
 */
#include <gtest/gtest.h>

#include "Math/RandomStream.h"
#include "Net/NetEndpoint.h"
#include "Net/NetPacketWriter.h"
#include "Net/NetRemoteCall.h"
#include "NetDriverTestTypes.h"
#include "Tests/InProcessNetSession.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

// Real messages of the net driver, mutated, thrown at a client driver and at a server driver: malformed ones are
// refused (the link closes past that), and neither side crashes whatever arrives.
namespace
{
constexpr int32 Iterations = 4000;

// Takes the message by value, so the seed stays intact for later iterations. One to three edits
// are applied one after the other, and a later edit may undo an earlier one, so the result can
// equal the seed.
TArray<uint8> Mutate(TArray<uint8> Message, FRandomStream& Random)
{
	const int32 Mutations = Random.RandRange(1, 3);
	// The length is checked again before each edit because a cut at index 0 empties the message.
	// RandRange includes both ends, so an empty array would give the range 0 to -1.
	for (int32 Mutation = 0; Mutation < Mutations && Message.Num() > 0; ++Mutation)
	{
		const int32 At = Random.RandRange(0, Message.Num() - 1);
		switch (Random.RandRange(0, 3))
		{
			case 0: Message[At] ^= uint8(1 << Random.RandRange(0, 7)); break;
			case 1: Message[At] = uint8(Random.RandRange(0, 255)); break;
			// Keeps the bytes before At: a 10-byte message with At = 4 becomes 4 bytes long, which
			// gives truncated fields.
			case 2: Message.SetNum(At); break;
			default: Message.Insert(uint8(Random.RandRange(0, 255)), At); break;
		}
	}
	return Message;
}

// Gives the recording a state actor with several kinds of replicated property in it: plain values,
// a struct array, a fast array and an actor reference. The partner is spawned last and needs no
// name here, since the reference alone has to be written.
void SpawnReplicatedState(UWorld* World, APlayerController* Owner)
{
	FActorSpawnParameters Parameters;
	Parameters.Owner = Owner;
	ANetDriverStateActor* State = World->SpawnActor<ANetDriverStateActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	State->Score = 3;
	State->Tag = TEXT("tag");
	State->Entries.SetNum(4);
	FFastArrayTestItem& Item = State->List.Items.AddDefaulted_GetRef();
	Item.Value = 1;
	State->List.MarkItemDirty(Item);
	State->Partner = World->SpawnActor<ANetDriverTestActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
}

// What a server sends a client that joins: a hand-made peer joins a listen server and writes it all down.
TArray<TArray<uint8>> RecordServerMessages()
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	FLoopbackNetTransport SpyTransport(Session.Network, TEXT("spy"));
	FNetEndpoint Spy(SpyTransport);
	FNetLink* Link = Spy.Connect(TEXT("server"), Session.Network.GetTime());
	TArray<TArray<uint8>> Messages;
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		// By now the spy has had ten frames to be welcomed, to join and to get a controller. No
		// other client is added to this session, so connection 0 is the spy's.
		if (Frame == 10 && Session.ServerControllerOf(0))
		{
			SpawnReplicatedState(Session.ServerWorld, Session.ServerControllerOf(0));
		}
		if (Frame == 20)
		{
			// Find returns its own array, so destroying actors inside the loop does not disturb
			// the iteration. The calls come before Destroy so that they are made on a live actor.
			for (ANetDriverTestActor* Actor : FInProcessNetSession::Find<ANetDriverTestActor>(Session.ServerWorld))
			{
				Actor->Health = 7;
				Actor->MulticastPing(TEXT("ping"));
				Actor->ClientTell(3);
				Actor->Destroy();
			}
		}
		Session.Run(1);
		Spy.Receive(Session.Network.GetTime());
		FNetMessage Message;
		while (Link->PopReceived(Message))
		{
			// The first message is answered with a join, once. It also stays at index 0, which the
			// client test relies on when it plays Seeds[0] to start a new client.
			if (Messages.IsEmpty())
			{
				Link->SendReliable(UNetDriver::ReliableChannel, TArray<uint8>({ UNetDriver::Msg_Join }));
			}
			Messages.Add(Message.Payload);
		}
		Spy.Send(Session.Network.GetTime());
	}
	return Messages;
}

// Writes a call by hand: message type, the actor's id, 0 for the actor itself or 1 for its
// component, the function's name, then the parameters. The id comes from the server's own cache,
// so the unmutated message names an actor that the server knows.
TArray<uint8> CallMessage(UNetDriver* Server, AActor* Actor, UObject* Target, const TCHAR* FunctionName, int32 Amount)
{
	UFunction* Function = Target->FindFunctionChecked(FunctionName);
	void* Parms = FMemory::Malloc(FMath::Max<SIZE_T>(Function->ParmsSize, 1), 16);
	Function->InitializeParms(Parms);
	// Functions without an Amount, such as ServerPoint, keep the initialised parameters, so their
	// Target goes out as null.
	if (FIntProperty* Parameter = FindFProperty<FIntProperty>(Function, TEXT("Amount")))
	{
		*Parameter->ContainerPtrToValuePtr<int32>(Parms) = Amount;
	}
	FNetPacketWriter Writer;
	Writer.WriteUInt8(UNetDriver::Msg_Call);
	Writer.WritePackedUInt32(Server->GetGUIDCache().FindDynamicId(Actor));
	Writer.WritePackedUInt32(Target == Actor ? 0 : 1);
	Writer.WriteString(Function->GetName());
	NetRemoteCall::WriteParameters(Function, Parms, Writer, Server->GetGUIDCache());
	Function->DestroyParms(Parms);
	FMemory::Free(Parms);
	return Writer.GetBytes();
}
}

TEST(NetDriverFuzz, MutatedServerMessagesNeverCrashAClient)
{
	const TArray<TArray<uint8>> Seeds = RecordServerMessages();
	ASSERT_GT(Seeds.Num(), 10);
	FRandomStream Random(77);
	FLoopbackNetwork Network(9);
	FLoopbackNetTransport FakeTransport(Network, TEXT("fake"));
	FNetEndpoint Fake(FakeTransport);
	Fake.Listen(64);

	UWorld* World = nullptr;
	UNetDriver* Client = nullptr;
	FNetLink* Link = nullptr;
	int32 Victims = 0;
	// Captures by reference because World is replaced along with each victim. Closed links are
	// purged at the end of a frame, and a client without a server connection gets a new Link
	// before the next send.
	auto Frame = [&]() {
		Fake.Send(Network.GetTime());
		World->Tick(LEVELTICK_All, FInProcessNetSession::Step);
		Network.AdvanceTime(FInProcessNetSession::Step);
		Fake.Receive(Network.GetTime());
		Fake.PurgeClosedLinks();
	};
	for (int32 Iteration = 0; Iteration < Iterations; ++Iteration)
	{
		if (!Client || !Client->GetServerConnection())
		{
			if (Client)
			{
				Client->Shutdown();
				World->DestroyWorld();
			}
			World = UWorld::CreateWorld(EWorldType::Game);
			Client = NewObject<UNetDriver>();
			// A new address for each victim keeps FindLink from returning the link of an earlier
			// one.
			const FString Address = FString::Printf(TEXT("victim%d"), Victims++);
			ASSERT_TRUE(Client->InitConnect(World, TUniquePtr<INetTransport>(new FLoopbackNetTransport(Network, Address)), TEXT("fake")));
			World->InitializeActorsForPlay(FString());
			World->BeginPlay();
			// Connecting takes some frames, so up to ten are run until the listening side knows
			// the address.
			for (int32 Wait = 0; Wait < 10 && !Fake.FindLink(Address); ++Wait)
			{
				Frame();
			}
			Link = Fake.FindLink(Address);
			ASSERT_NE(Link, nullptr);
			// Most runs start as a real one does, so that the later messages meet a client that has joined.
			if (Random.FRand() < 0.8f)
			{
				Link->SendReliable(UNetDriver::ReliableChannel, Seeds[0]);
			}
		}
		const TArray<uint8> Message = Mutate(Seeds[Random.RandRange(0, Seeds.Num() - 1)], Random);
		if (Random.FRand() < 0.5f)
		{
			Link->SendReliable(UNetDriver::ReliableChannel, Message);
		}
		else
		{
			Link->SendUnreliable(UNetDriver::UnreliableChannel, Message);
		}
		Frame();
	}
	// A count of 1 would mean that the first client took all the messages without once dropping
	// the link, so refusal would not have been exercised.
	EXPECT_GT(Victims, 1);
	Client->Shutdown();
	World->DestroyWorld();
	CollectGarbage();
}

TEST(NetDriverFuzz, MutatedClientMessagesNeverCrashTheServer)
{
	FRandomStream Random(78);
	TUniquePtr<FInProcessNetSession> Session;
	TArray<TArray<uint8>> Seeds;
	int32 Attacker = 0;
	for (int32 Iteration = 0; Iteration < Iterations; ++Iteration)
	{
		// A fresh server now and then, so that clients thrown out do not pile up.
		if (!Session || Session->Clients.Num() > 20)
		{
			Session = MakeUnique<FInProcessNetSession>(ANetDriverTestGameMode::StaticClass());
			Session->AddClient();
			ANetDriverTestActor* Owned = Session->ServerWorld->SpawnActor<ANetDriverTestActor>(FVector::ZeroVector, FRotator::ZeroRotator);
			Owned->SetOwner(Session->ServerControllerOf(0));
			Session->Run(3);
			// The seeds are rebuilt with each session, since the actor ids in them come from that
			// session's server. The actor belongs to client 0, so for later clients even an
			// undamaged call is aimed at an actor of somebody else.
			Seeds = {
				TArray<uint8>({ UNetDriver::Msg_Join }),
				CallMessage(Session->Server, Owned, Owned, TEXT("ServerAdd"), 5),
				CallMessage(Session->Server, Owned, Owned, TEXT("ServerPoint"), 0),
				CallMessage(Session->Server, Owned, Owned->Gauge, TEXT("ServerCharge"), 2),
			};
			Attacker = 0;
		}
		if (!Session->Clients[Attacker]->GetServerConnection())
		{
			// Thrown out: the next one tries, from a fresh client that has not joined yet half of the time.
			Attacker = Session->AddClient(Random.FRand() < 0.5f ? 1 : 6);
		}
		const TArray<uint8> Message = Mutate(Seeds[Random.RandRange(0, Seeds.Num() - 1)], Random);
		Session->Clients[Attacker]->GetServerConnection()->Send(Message, Random.FRand() < 0.5f);
		Session->Run(1);
		// Connections of clients thrown out must not linger or multiply: the server may hold at
		// most one for each client made so far.
		ASSERT_LE(Session->Server->GetClientConnections().Num(), Session->Clients.Num());
	}
}
