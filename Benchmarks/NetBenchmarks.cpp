/*
 * Measures replication traffic along two routes: a pair of object replicators joined by hand over
 * a loopback link, and a full in-process server and client session. Each route first brings the
 * client up to date, notes the server link's byte count, then runs one network frame per benchmark
 * iteration. The byte rate is taken over simulated network time, not wall-clock time. A few more
 * frames follow before the two arrays are compared, so a low byte rate counts only if the client
 * also ended in sync.
 */
#include "NetBenchmarkTypes.h"
#include "NetTestLoopback.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/ObjectReplicator.h"
#include "Net/UnrealNetwork.h"
#include "Tests/InProcessNetSession.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

// Bytes on the wire for one replicated object with a 4096-entry array, server to one client over the loopback
// transport at 30 frames per second of network time: when nothing changes, and when one entry changes each frame.

void UNetBenchObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// Registers the array for replication; the Replicated specifier alone is not enough.
	DOREPLIFETIME(UNetBenchObject, Entries);
}

ANetBenchActor::ANetBenchActor()
{
	// Both flags are needed here: the first lets the actor replicate at all, the second keeps it
	// sent wherever the client's view is.
	bReplicates = true;
	bAlwaysRelevant = true;
}

void ANetBenchActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ANetBenchActor, Entries);
}

namespace
{
	constexpr double FrameSeconds = 1.0 / 30.0;

	struct FBenchSession
	{
		FNetTestLoopback World;
		FNetEndpoint* Server = nullptr;
		FNetEndpoint* Client = nullptr;
		FNetLink* ClientLink = nullptr;
		FNetLink* ServerLink = nullptr;
		UNetBenchObject* Authority = nullptr;
		UNetBenchObject* Remote = nullptr;
		TUniquePtr<FObjectReplicator> Sender;
		TUniquePtr<FObjectReplicator> Receiver;
		FNetGUIDCache ServerGUIDs;
		FNetGUIDCache ClientGUIDs;

		FBenchSession()
		{
			// The reflected types must be registered before the first NewObject. The static makes
			// this happen once, however many sessions are built.
			static const bool bObjectsReady = (ProcessNewlyLoadedUObjects(), true);
			(void)bObjectsReady;
			Server = &World.AddEndpoint(TEXT("server"));
			Server->Listen(1);
			Client = &World.AddEndpoint(TEXT("client"));
			ClientLink = Client->Connect(TEXT("server"), 0.0);
			// The connection has to be carried across before the server can look up its link to
			// the client, so this pump must stay ahead of FindLink.
			World.Pump(0.2);
			ServerLink = Server->FindLink(TEXT("client"));
			Authority = NewObject<UNetBenchObject>();
			Remote = NewObject<UNetBenchObject>();
			// Plain pointers do not keep an object from garbage collection, so both are rooted
			// here and released in the destructor.
			Authority->AddToRoot();
			Remote->AddToRoot();
			Authority->Entries.SetNum(4096);
			for (int32 Index = 0; Index < 4096; ++Index)
			{
				Authority->Entries[Index].Id = Index;
				Authority->Entries[Index].Amount = float(Index);
			}
			Sender = MakeUnique<FObjectReplicator>(Authority);
			Receiver = MakeUnique<FObjectReplicator>(Remote);
			// One second of network time, with only the first frame marked initial, takes the full
			// array across before any bytes are counted.
			for (int32 Settle = 0; Settle < 30; ++Settle)
			{
				Frame(Settle == 0);
			}
		}

		~FBenchSession()
		{
			Authority->RemoveFromRoot();
			Remote->RemoveFromRoot();
		}

		void Frame(bool bInitial = false)
		{
			FReplicationFlags Flags;
			Flags.bNetInitial = bInitial;
			FNetPacketWriter Writer;
			// A message goes out only when the replicator reports something written, so an
			// unchanged array adds none.
			if (Sender->ReplicateProperties(Writer, Flags, ServerGUIDs))
			{
				ServerLink->SendReliable(1, Writer.GetBytes());
			}
			World.Pump(FrameSeconds, FrameSeconds);
			FNetMessage Message;
			// Drains the queue, since one pump may deliver several messages or none; what arrives
			// can stem from an earlier frame.
			while (ClientLink->PopReceived(Message))
			{
				FNetPacketReader Reader(Message.Payload.GetData(), Message.Payload.Num());
				Receiver->ReceiveProperties(Reader, ClientGUIDs);
			}
		}
	};

	void Run(benchmark::State& State, bool bChangeOneEntry)
	{
		FBenchSession Session;
		const int64 BytesBefore = Session.ServerLink->GetBytesSent();
		int64 Frames = 0;
		for (auto _ : State)
		{
			if (bChangeOneEntry)
			{
				// Walks through the array one entry per frame and wraps after 4096; 300 frames
				// touch entries 0 to 299 once each.
				Session.Authority->Entries[int32(Frames % 4096)].Amount += 1.0f;
			}
			Session.Frame();
			++Frames;
		}
		const double Seconds = double(Frames) * FrameSeconds;
		// Computed before the settling frames below, so their bytes stay out of the rate. With 300
		// frames the divisor is 10 seconds.
		State.counters["ServerBytesPerSecond"] = double(Session.ServerLink->GetBytesSent() - BytesBefore) / Seconds;
		// The last change is still on its way; a few quiet frames bring it in.
		for (int32 Settle = 0; Settle < 3; ++Settle)
		{
			Session.Frame();
		}
		const TArray<FNetBenchEntry>& Sent = Session.Authority->Entries;
		const TArray<FNetBenchEntry>& Received = Session.Remote->Entries;
		bool bInSync = Sent.Num() == Received.Num();
		// Stops at the first difference, and never starts when the lengths differ, so Received is
		// not indexed past its end.
		for (int32 Index = 0; bInSync && Index < Sent.Num(); ++Index)
		{
			bInSync = Sent[Index].Id == Received[Index].Id && Sent[Index].Amount == Received[Index].Amount;
		}
		State.counters["ClientInSync"] = bInSync ? 1.0 : 0.0;
	}

	void BM_IdleReplicatedArray(benchmark::State& State)
	{
		Run(State, false);
	}

	void BM_OneEntryChangedEachFrame(benchmark::State& State)
	{
		Run(State, true);
	}

	BENCHMARK(BM_IdleReplicatedArray)->Iterations(300);
	BENCHMARK(BM_OneEntryChangedEachFrame)->Iterations(300);

	// The same through the net driver: a listen server's whole world (game state, the client's controller and
	// pawn, the actor with its array) to one client, at the fixture's 30 frames per second.
	void RunWorld(benchmark::State& State, bool bChangeOneEntry)
	{
		static const bool bObjectsReady = (ProcessNewlyLoadedUObjects(), true);
		(void)bObjectsReady;
		FInProcessNetSession Session;
		// The actor is spawned and filled before the client joins, so the array travels during the
		// join and not in the measured frames.
		ANetBenchActor* Authority = Session.ServerWorld->SpawnActor<ANetBenchActor>();
		Authority->Entries.SetNum(4096);
		for (int32 Index = 0; Index < 4096; ++Index)
		{
			Authority->Entries[Index].Id = Index;
		}
		Session.AddClient(30);
		// Valid only after AddClient, which gives the server its first connection. The byte count
		// is read next, leaving join traffic out.
		const FNetLink* Link = Session.Server->GetClientConnections()[0]->Link;
		const int64 BytesBefore = Link->GetBytesSent();
		int64 Frames = 0;
		for (auto _ : State)
		{
			if (bChangeOneEntry)
			{
				Authority->Entries[int32(Frames % 4096)].Amount += 1.0f;
			}
			Session.Run(1);
			++Frames;
		}
		State.counters["ServerBytesPerSecond"] = double(Link->GetBytesSent() - BytesBefore) / (double(Frames) * FInProcessNetSession::Step);
		Session.Run(3);
		const ANetBenchActor* Copy = FInProcessNetSession::FindOne<ANetBenchActor>(Session.ClientWorlds[0]);
		// A missing client copy counts as out of sync, and the short-circuit keeps the null
		// pointer from being read.
		bool bInSync = Copy && Copy->Entries.Num() == Authority->Entries.Num();
		for (int32 Index = 0; bInSync && Index < Authority->Entries.Num(); ++Index)
		{
			bInSync = Copy->Entries[Index].Id == Authority->Entries[Index].Id && Copy->Entries[Index].Amount == Authority->Entries[Index].Amount;
		}
		State.counters["ClientInSync"] = bInSync ? 1.0 : 0.0;
	}

	void BM_IdleWorldWithArrayActor(benchmark::State& State)
	{
		RunWorld(State, false);
	}

	void BM_WorldWithOneEntryChangedEachFrame(benchmark::State& State)
	{
		RunWorld(State, true);
	}

	BENCHMARK(BM_IdleWorldWithArrayActor)->Iterations(300);
	BENCHMARK(BM_WorldWithOneEntryChangedEachFrame)->Iterations(300);
}
