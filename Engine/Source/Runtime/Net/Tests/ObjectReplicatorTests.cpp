/*
 * Checks how an object's properties are compared, written, read and applied, without a link in
 * between. FReplicatedPair keeps one server object, and for each of two clients a sender, a
 * receiver and a copy of the object. Capture turns the changes since that client's last update
 * into bytes, and Deliver applies them to its copy. Tests that need the bytes themselves call the
 * two separately; the others call Replicate.
 */
#include <gtest/gtest.h>

#include <limits>

#include "NetTestTypes.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/ObjectReplicator.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "Containers/StringConv.h"

namespace
{
// One server object seen by two clients: client 0 owns it, client 1 does not.
struct FReplicatedPair
{
	FNetGUIDCache ServerGUIDs;
	FNetGUIDCache ClientGUIDs[2];
	UNetTestObject* Server = NewObject<UNetTestObject>();
	UNetTestObject* Clients[2] = {NewObject<UNetTestObject>(), NewObject<UNetTestObject>()};
	// Built from Server and Clients, so these must stay declared after them. Each client has its
	// own sender because the two are sent different properties and may be updated at different
	// times.
	FObjectReplicator Senders[2] = {FObjectReplicator(Server), FObjectReplicator(Server)};
	FObjectReplicator Receivers[2] = {FObjectReplicator(Clients[0]), FObjectReplicator(Clients[1])};
	bool bSentOnce[2] = {false, false};

	// Each call moves the sender on, whether or not the bytes are delivered: a change captured
	// here is not captured again. The first call for a client is marked as initial, later ones are
	// not.
	TArray<uint8> Capture(int32 Client)
	{
		FReplicationFlags Flags;
		Flags.bNetOwner = Client == 0;
		Flags.bNetSimulated = Client != 0;
		Flags.bNetInitial = !bSentOnce[Client];
		bSentOnce[Client] = true;
		FNetPacketWriter Writer;
		Senders[Client].ReplicateProperties(Writer, Flags, ServerGUIDs);
		return Writer.GetBytes();
	}

	bool Deliver(int32 Client, const TArray<uint8>& Bytes)
	{
		// No bytes means nothing had changed, which counts as success. Otherwise the update must
		// be accepted and also be read to its last byte.
		if (Bytes.Num() == 0)
		{
			return true;
		}
		FNetPacketReader Reader(Bytes.GetData(), Bytes.Num());
		return Receivers[Client].ReceiveProperties(Reader, ClientGUIDs[Client]) && Reader.AtEnd();
	}

	void Replicate()
	{
		for (int32 Client = 0; Client < 2; ++Client)
		{
			EXPECT_TRUE(Deliver(Client, Capture(Client)));
		}
	}
};
}

TEST(ObjectReplicator, ConditionsDecideWhoSeesWhatAndInitialOnlyGoesOnce)
{
	FReplicatedPair Pair;
	Pair.Server->OwnerSecret = 5;
	Pair.Server->ForOthers = 6;
	Pair.Server->AtStart = 7;
	Pair.Server->Kind = ENetTestKind::Ore;
	Pair.Server->Slots[2] = 9;
	Pair.Server->NotReplicated = 1;
	Pair.Replicate();
	// Client 0 is the owner and gets OwnerSecret 5, while ForOthers stays at its default 0; for
	// client 1 it is the other way round.
	const struct
	{
		int32 Client;
		int32 OwnerSecret;
		int32 ForOthers;
	} Expected[] = {{0, 5, 0}, {1, 0, 6}};
	for (const auto& Case : Expected)
	{
		UNetTestObject* Client = Pair.Clients[Case.Client];
		EXPECT_EQ(Client->OwnerSecret, Case.OwnerSecret) << Case.Client;
		EXPECT_EQ(Client->ForOthers, Case.ForOthers) << Case.Client;
		EXPECT_EQ(Client->AtStart, 7);
		EXPECT_EQ(Client->Kind, ENetTestKind::Ore);
		EXPECT_EQ(Client->Slots[2], 9);
		EXPECT_EQ(Client->NotReplicated, 0);
	}

	// The first update has gone out, so this change to an initial-only property must stay on the
	// server.
	Pair.Server->AtStart = 8;
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[0]->AtStart, 7);
	// Nothing changed, nothing sent.
	EXPECT_EQ(Pair.Capture(0).Num(), 0);
}

TEST(ObjectReplicator, NotifiesRunAfterTheWholeUpdateWithTheOldValueAndOnlyOnChangeUnlessAlways)
{
	FReplicatedPair Pair;
	Pair.Server->Health = 80;
	Pair.Server->Title = TEXT("Oak");
	Pair.Server->Pulse = 1;
	Pair.Replicate();
	// 100 is the class default the client held before the update. The health note already shows
	// Oak, although Title follows Health in the class, so the values were all stored before the
	// first notify ran.
	const TArray<FString> First = {TEXT("Health 100->80 Title=Oak"), TEXT("Title Oak Health=80"), TEXT("Pulse 1")};
	EXPECT_EQ(Pair.Clients[0]->Notes, First);

	// The client changed its own copy to what the server will send: no notify for an unchanged value...
	Pair.Clients[0]->Notes.Reset();
	Pair.Clients[0]->Health = 60;
	Pair.Server->Health = 60;
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[0]->Notes.Num(), 0);

	// ...except where the notify is always called.
	Pair.Clients[0]->Pulse = 2;
	Pair.Server->Pulse = 2;
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[0]->Notes, TArray<FString>({TEXT("Pulse 2")}));
}

TEST(ObjectReplicator, FiveThousandStructsArriveIntact)
{
	FReplicatedPair Pair;
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		FNetTestEntry& Entry = Pair.Server->Entries.AddDefaulted_GetRef();
		Entry.Id = Index;
		// Multiples of a quarter up to 1249.75 are exact in a float, so the comparison below needs
		// no tolerance.
		Entry.Weight = float(Index) * 0.25f;
		Entry.Kind = Index % 2 ? ENetTestKind::Wood : ENetTestKind::Ore;
		Entry.Label = FString::Printf(TEXT("e%d"), Index);
	}
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[1]->Entries, Pair.Server->Entries);

	// One changed element travels alone.
	Pair.Server->Entries[4321].Weight = -1.0f;
	const TArray<uint8> OneChange = Pair.Capture(1);
	// A full resend of 5000 entries would take many thousands of bytes, so this small bound shows
	// that unchanged elements were left out.
	EXPECT_LT(OneChange.Num(), 32);
	// The sender has already counted this change as sent, so the bytes must reach client 1 or its
	// copy would stay wrong.
	EXPECT_TRUE(Pair.Deliver(1, OneChange));
	EXPECT_EQ(Pair.Clients[1]->Entries, Pair.Server->Entries);

	// Removing element 10 moves the later ones down, so index 10 now holds Id 11. Then the length
	// drops from 4999 to 4000, which makes the update carry shifted contents and a shorter array
	// together.
	Pair.Server->Entries.RemoveAt(10);
	Pair.Server->Entries.SetNum(4000);
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[1]->Entries, Pair.Server->Entries);
}

TEST(ObjectReplicator, AReferenceToAnObjectNotThereYetResolvesWhenItArrives)
{
	FReplicatedPair Pair;
	UNetTestObject* ServerOther = NewObject<UNetTestObject>();
	Pair.Server->Target = ServerOther;
	Pair.Server->Health = 50;
	// Writing the reference gives ServerOther an id that the clients do not know yet. The rest of
	// the update must not wait for it, so Health arrives while Target stays null.
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[0]->Target, nullptr);
	EXPECT_EQ(Pair.Clients[0]->Health, 50);
	EXPECT_TRUE(Pair.Receivers[0].HasPendingReferences());

	UNetTestObject* ClientOther = NewObject<UNetTestObject>();
	ClientOther->Title = TEXT("Other");
	// Uses the id given out during Replicate. Registering the object does not fill in Target; that
	// happens in ResolvePendingReferences, which also runs the notify.
	Pair.ClientGUIDs[0].RegisterDynamic(Pair.ServerGUIDs.FindDynamicId(ServerOther), ClientOther);
	Pair.Clients[0]->Notes.Reset();
	Pair.Receivers[0].ResolvePendingReferences(Pair.ClientGUIDs[0]);
	EXPECT_EQ(Pair.Clients[0]->Target, ClientOther);
	EXPECT_EQ(Pair.Clients[0]->Notes, TArray<FString>({TEXT("Target Other")}));
	EXPECT_FALSE(Pair.Receivers[0].HasPendingReferences());

	// Objects with stable names travel by path.
	Pair.Server->Target = GetMutableDefault<UNetTestObject>();
	Pair.Replicate();
	EXPECT_EQ(Pair.Clients[1]->Target, GetMutableDefault<UNetTestObject>());
}

TEST(ObjectReplicator, MalformedUpdatesChangeNothing)
{
	FReplicatedPair Pair;
	Pair.Server->Health = 70;
	Pair.Server->Speed = 2.5f;
	Pair.Server->Kind = ENetTestKind::Wood;
	// Captured now but held back until the end, when it shows that the receiver still works after
	// the refusals.
	const TArray<uint8> Good = Pair.Capture(1);

	// Writes the packed numbers first and the raw bytes after them. An update starts with the
	// number of changes; each change then gives property index, element index and value. A second
	// change has to go into Tail, where its index is written as a single byte, which fits as long
	// as the index is small.
	auto Forge = [](std::initializer_list<uint32> Packed, std::initializer_list<uint8> Tail) {
		FNetPacketWriter Writer;
		for (uint32 Value : Packed)
		{
			Writer.WritePackedUInt32(Value);
		}
		for (uint8 Byte : Tail)
		{
			Writer.WriteUInt8(Byte);
		}
		return Writer.GetBytes();
	};
	UClass* Class = UNetTestObject::StaticClass();
	// Looked up by name, so the forged updates still hit the intended properties when the class
	// gains or loses some.
	const uint32 KindIndex = FindFProperty<FProperty>(Class, TEXT("Kind"))->RepIndex;
	const uint32 SpeedIndex = FindFProperty<FProperty>(Class, TEXT("Speed"))->RepIndex;
	const uint32 SlotsIndex = FindFProperty<FProperty>(Class, TEXT("Slots"))->RepIndex;
	const uint32 HealthIndex = FindFProperty<FProperty>(Class, TEXT("Health"))->RepIndex;
	const uint32 TargetIndex = FindFProperty<FProperty>(Class, TEXT("Target"))->RepIndex;
	const uint32 EntriesIndex = FindFProperty<FProperty>(Class, TEXT("Entries"))->RepIndex;
	TArray<uint8> Truncated = Good;
	Truncated.SetNum(Good.Num() - 1);

	// Each case breaks one rule. In "good value then a bad one", Health 5 is valid by itself, but
	// the undeclared Kind 3 after it must make the whole update fail, so Health stays at 100. In
	// "array element past the new length", the length is 2 and the element index is 2, while the
	// last valid index is 1.
	const struct
	{
		const char* Name;
		TArray<uint8> Bytes;
	} Cases[] = {
		{"truncated", Truncated},
		{"unknown property", Forge({1, 999, 0}, {1, 0, 0, 0})},
		{"element past the static array", Forge({1, SlotsIndex, 3}, {1, 0, 0, 0})},
		{"the same element twice", Forge({2, HealthIndex, 0}, {1, 0, 0, 0, uint8(HealthIndex), 0, 2, 0, 0, 0})},
		{"enum value not declared", Forge({1, KindIndex, 0}, {3})},
		{"NaN", Forge({1, SpeedIndex, 0}, {0, 0, 0xC0, 0x7F})},
		{"infinity", Forge({1, SpeedIndex, 0}, {0, 0, 0x80, 0x7F})},
		{"unknown reference kind", Forge({1, TargetIndex, 0}, {9})},
		{"count larger than the bytes", Forge({200}, {1, 2, 3})},
		{"good value then a bad one", Forge({2, HealthIndex, 0}, {5, 0, 0, 0, uint8(KindIndex), 0, 3})},
		{"array element past the new length", Forge({1, EntriesIndex, 0, 2, 1, 2}, {})},
		{"array element written twice", Forge({1, EntriesIndex, 0, 5, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
		{"array longer than allowed", Forge({1, EntriesIndex, 0, 1u << 21, 0}, {})},
	};
	// The cases share one receiver and one client object, which must still hold the class defaults
	// after each of them. A value that slipped through would therefore show up in the later cases
	// as well.
	for (const auto& Case : Cases)
	{
		EXPECT_FALSE(Pair.Deliver(1, Case.Bytes)) << Case.Name;
		EXPECT_EQ(Pair.Clients[1]->Health, 100) << Case.Name;
		EXPECT_EQ(Pair.Clients[1]->Kind, ENetTestKind::Stone) << Case.Name;
		EXPECT_EQ(Pair.Clients[1]->Speed, 0.0f) << Case.Name;
		EXPECT_EQ(Pair.Clients[1]->Entries.Num(), 0) << Case.Name;
		EXPECT_EQ(Pair.Clients[1]->Notes.Num(), 0) << Case.Name;
	}
	EXPECT_TRUE(Pair.Deliver(1, Good));
	EXPECT_EQ(Pair.Clients[1]->Health, 70);
	EXPECT_EQ(Pair.Clients[1]->Kind, ENetTestKind::Wood);
}

TEST(ObjectReplicator, QuantisedVectorsRoundAndCarryNonFiniteComponentsAsZero)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	FReplicatedPair Pair;
	Pair.Server->Rough = FVector(1.4f, -2.6f, NaN);
	Pair.Server->Location = FVector(10.26f, -0.04f, Infinity);
	Pair.Server->Fine = FVector(0.125f, 1e12f, -Infinity);
	Pair.Server->Facing = FVector(0.6f, -0.8f, 2.0f);
	Pair.Replicate();
	const UNetTestObject* Client = Pair.Clients[1];
	// Rounds to whole units: 1.4 gives 1 and -2.6 gives -3. NaN has no nearest step and arrives as
	// 0.
	EXPECT_EQ(Client->Rough, FVector(1.0f, -3.0f, 0.0f));
	// Rounds to tenths: 10.26 * 10 = 102.6 becomes 103, so 10.3; -0.04 * 10 = -0.4 becomes 0.
	EXPECT_EQ(Client->Location, FVector(10.3f, 0.0f, 0.0f));
	// Rounds to hundredths, with halves going away from zero here: 0.125 * 100 = 12.5 becomes 13,
	// so 0.13.
	EXPECT_FLOAT_EQ(Client->Fine.X, 0.13f);
	// 1e12 is too large to carry, so the scaled value stops at 2^30 = 1073741824, which is
	// 10737418.24 after division by 100.
	EXPECT_FLOAT_EQ(Client->Fine.Y, float(double(1 << 30) / 100.0));
	EXPECT_EQ(Client->Fine.Z, 0.0f);
	// A component between -1 and 1 may be off by at most one step of 1/32767. The 2.0 in Z lies
	// outside that range and is cut to 1.
	EXPECT_NEAR(Client->Facing.X, 0.6f, 1.0f / 32767.0f);
	EXPECT_NEAR(Client->Facing.Y, -0.8f, 1.0f / 32767.0f);
	EXPECT_EQ(Client->Facing.Z, 1.0f);
}

TEST(ObjectReplicator, MutatedUpdatesEitherApplyWholeOrLeaveTheObjectAsItWas)
{
	FReplicatedPair Pair;
	Pair.Server->Health = 12;
	Pair.Server->Title = TEXT("Seed");
	Pair.Server->Kind = ENetTestKind::Wood;
	Pair.Server->Target = NewObject<UNetTestObject>();
	Pair.Server->Fine = FVector(1.0f, 2.0f, 3.0f);
	Pair.Server->Entries.SetNum(40);
	// Holds a number, a string, an enum, a reference, a rounded vector and an array, so mutations
	// can land in many kinds of data.
	const TArray<uint8> Seed = Pair.Capture(0);

	UClass* Class = UNetTestObject::StaticClass();
	UNetTestObject* Client = Pair.Clients[0];
	// The fixed seed repeats the same mutations on every run, so the iteration number in a failure
	// message is enough to find the case again.
	FRandomStream Random(99);
	for (int32 Iteration = 0; Iteration < 20000; ++Iteration)
	{
		TArray<uint8> Bytes = Seed;
		// Applies one to three mutations: a flipped bit, a replaced byte or a cut. A cut at 0
		// leaves no bytes to pick from, so the loop also checks for an empty array.
		for (int32 Mutation = Random.RandRange(1, 3); Mutation > 0 && Bytes.Num() > 0; --Mutation)
		{
			const int32 At = Random.RandRange(0, Bytes.Num() - 1);
			switch (Random.RandRange(0, 2))
			{
				case 0: Bytes[At] ^= uint8(1 << Random.RandRange(0, 7)); break;
				case 1: Bytes[At] = uint8(Random.RandRange(0, 255)); break;
				default: Bytes.SetNum(At); break;
			}
		}
		// Copied anew in each iteration, because an accepted mutation may rightly change Client. A
		// refused one is compared with the state just before it, not with the defaults.
		UNetTestObject* Before = DuplicateObject<UNetTestObject>(Client, GetTransientPackageAsObject());
		FNetPacketReader Reader(Bytes.GetData(), Bytes.Num());
		if (!Pair.Receivers[0].ReceiveProperties(Reader, Pair.ClientGUIDs[0]))
		{
			for (TFieldIterator<FProperty> It(Class); It; ++It)
			{
				// Limits the comparison to replicated properties, the ones an update could have
				// touched.
				if (It->HasAnyPropertyFlags(CPF_Net))
				{
					ASSERT_TRUE(It->Identical_InContainer(Client, Before)) << Iteration << " " << TCHAR_TO_UTF8(*It->GetName());
				}
			}
		}
		// Checked after accepted updates too. Speed is not set in the seed, but a mutated property
		// index can point at it.
		ASSERT_TRUE(FMath::IsFinite(Client->Speed));
		ASSERT_TRUE(Client->Kind == ENetTestKind::Stone || Client->Kind == ENetTestKind::Wood || Client->Kind == ENetTestKind::Ore);
	}
}
