#include <gtest/gtest.h>

#include "NetDriverTestTypes.h"
#include "Tests/InProcessNetSession.h"

namespace
{
constexpr int32 EntryCount = 5000;

FNetTestEntry MakeEntry(int32 Index)
{
	FNetTestEntry Entry;
	Entry.Id = Index;
	Entry.Weight = float(Index) * 0.5f;
	Entry.Kind = Index % 3 == 0 ? ENetTestKind::Ore : ENetTestKind::Wood;
	Entry.Label = FString::Printf(TEXT("entry %d"), Index);
	return Entry;
}

TArray<int32> ValuesOf(const FFastArrayTestList& List)
{
	TArray<int32> Values;
	for (const FFastArrayTestItem& Item : List.Items)
	{
		Values.Add(Item.Value);
	}
	return Values;
}

// A client's copy of the actor, checked against what every copy must show at any time.
ANetDriverStateActor* CopyOn(const FInProcessNetSession& Session, int32 Client, const ANetDriverStateActor* Authority)
{
	ANetDriverStateActor* Copy = FInProcessNetSession::FindOne<ANetDriverStateActor>(Session.ClientWorlds[Client]);
	if (Copy)
	{
		EXPECT_EQ(Copy->Entries, Authority->Entries) << "client " << Client;
		EXPECT_EQ(ValuesOf(Copy->List), ValuesOf(Authority->List)) << "client " << Client;
	}
	return Copy;
}
}

// One owner and one other client, then a late joiner: what each must see of one actor's whole replicated state.
TEST(NetDriverState, ConditionsNotifiesLargeArraysFastArraysAndLateReferencesReachEveryClient)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	FActorSpawnParameters Parameters;
	Parameters.Owner = Session.ServerControllerOf(0);
	ANetDriverStateActor* Authority = Session.ServerWorld->SpawnActor<ANetDriverStateActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	// Beyond every client's cull distance, so that the reference to it cannot be resolved yet.
	ANetDriverTestActor* Partner = Session.ServerWorld->SpawnActor<ANetDriverTestActor>(FVector(1.0e6f, 0.0f, 0.0f), FRotator::ZeroRotator);
	Partner->Label = TEXT("partner");
	Authority->Score = 1;
	Authority->Tag = TEXT("one");
	Authority->ForOthers = 9;
	Authority->AtStart = 5;
	for (int32 Index = 0; Index < EntryCount; ++Index)
	{
		Authority->Entries.Add(MakeEntry(Index));
	}
	for (const int32 Value : { 1, 2, 3 })
	{
		FFastArrayTestItem& Item = Authority->List.Items.AddDefaulted_GetRef();
		Item.Value = Value;
		Authority->List.MarkItemDirty(Item);
	}
	Authority->Partner = Partner;
	Authority->PartnerGauge = Partner->Gauge;
	Session.Run(5);

	for (int32 Client = 0; Client < 2; ++Client)
	{
		SCOPED_TRACE(Client);
		ANetDriverStateActor* Copy = CopyOn(Session, Client, Authority);
		ASSERT_NE(Copy, nullptr);
		EXPECT_EQ(Copy->ForOthers, Client == 0 ? 0 : 9);
		EXPECT_EQ(Copy->AtStart, 5);
		EXPECT_EQ(Copy->Partner, nullptr);
		EXPECT_EQ(Copy->PartnerGauge, nullptr);
		EXPECT_EQ(Copy->Notes, TArray<FString>({ TEXT("Score 0->1 one") }));
		EXPECT_EQ(Copy->List.Calls, TArray<FString>({ TEXT("PostAdd 1"), TEXT("PostAdd 2"), TEXT("PostAdd 3"), TEXT("Add [0,1,2] 3") }));
		Copy->Notes.Empty();
		Copy->List.Calls.Empty();
	}

	// One update: the notify sees the whole of it; initial-only stays; the fast array removes, adds, then changes.
	Authority->Score = 2;
	Authority->Tag = TEXT("two");
	Authority->AtStart = 6;
	Authority->Entries[EntryCount - 1].Label = TEXT("last");
	Authority->List.Items.RemoveAt(0);
	Authority->List.MarkArrayDirty();
	Authority->List.Items[0].Value = 20;
	Authority->List.MarkItemDirty(Authority->List.Items[0]);
	FFastArrayTestItem& Added = Authority->List.Items.AddDefaulted_GetRef();
	Added.Value = 4;
	Authority->List.MarkItemDirty(Added);
	Session.Run(5);
	// The partner comes into range: the reference resolves and its notify runs then.
	Partner->SetActorLocation(FVector(10.0f, 0.0f, 0.0f));
	Session.Run(5);

	for (int32 Client = 0; Client < 2; ++Client)
	{
		SCOPED_TRACE(Client);
		ANetDriverStateActor* Copy = CopyOn(Session, Client, Authority);
		ASSERT_NE(Copy, nullptr);
		EXPECT_EQ(Copy->AtStart, 5);
		ASSERT_NE(Copy->Partner, nullptr);
		EXPECT_EQ(Copy->Partner->Label, TEXT("partner"));
		EXPECT_EQ(Copy->PartnerGauge, Copy->Partner->Gauge);
		EXPECT_EQ(Copy->Notes, TArray<FString>({ TEXT("Score 1->2 two"), TEXT("Partner partner") }));
		EXPECT_EQ(Copy->List.Calls, TArray<FString>({ TEXT("PreRemove 1"), TEXT("Remove [0] 3"), TEXT("PostAdd 4"), TEXT("Add [2] 3"),
										TEXT("PostChange 20 null"), TEXT("Change [0] 3") }));
		Copy->Notes.Empty();
	}

	// An unchanged value notifies no one; a late joiner gets the whole current state, initial-only included.
	Authority->Score = 2;
	Authority->ForceNetUpdate();
	Session.Run(3);
	const int32 Late = Session.AddClient();
	EXPECT_TRUE(CopyOn(Session, 0, Authority)->Notes.IsEmpty());
	ANetDriverStateActor* LateCopy = CopyOn(Session, Late, Authority);
	ASSERT_NE(LateCopy, nullptr);
	EXPECT_EQ(LateCopy->AtStart, 6);
	EXPECT_EQ(LateCopy->ForOthers, 9);
	ASSERT_NE(LateCopy->Partner, nullptr);
	EXPECT_EQ(LateCopy->Partner->Label, TEXT("partner"));
}
