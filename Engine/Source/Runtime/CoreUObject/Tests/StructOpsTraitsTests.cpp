/*
 * Checks that the traits a struct declares reach its ops table, and that a struct without them is
 * compared by its fields and has no net forms. Both test types hold the same members, so the
 * traits account for the different results.
 */
#include <gtest/gtest.h>

#include "StructOpsTraitsTestTypes.h"
#include "Serialization/MemoryWriter.h"

// The engine module defines the real one; the ops table only passes it through.
struct FNetDeltaSerializeInfo
{
};

TEST(StructOpsTraits, DeclaredTraitsReachTheOpsTableAndUndeclaredOnesKeepTheReflectedDefault)
{
	FTraitsTestKeyed KeyedA;
	FTraitsTestKeyed KeyedB;
	KeyedA.Key = KeyedB.Key = 4;
	KeyedB.Note = TEXT("different");
	// The notes differ but both keys are 4, so only operator== can make these equal.
	EXPECT_TRUE(FTraitsTestKeyed::StaticStruct()->CompareScriptStruct(&KeyedA, &KeyedB));
	KeyedB.Key = 5;
	EXPECT_FALSE(FTraitsTestKeyed::StaticStruct()->CompareScriptStruct(&KeyedA, &KeyedB));

	FTraitsTestPlain PlainA;
	FTraitsTestPlain PlainB;
	PlainB.Note = TEXT("different");
	EXPECT_FALSE(FTraitsTestPlain::StaticStruct()->CompareScriptStruct(&PlainA, &PlainB));

	const UScriptStruct::ICppStructOps* Keyed = FTraitsTestKeyed::StaticStruct()->GetCppStructOps();
	const UScriptStruct::ICppStructOps* Plain = FTraitsTestPlain::StaticStruct()->GetCppStructOps();
	ASSERT_TRUE(Keyed && Plain);
	EXPECT_TRUE(Keyed->HasNetSerializer() && Keyed->HasNetDeltaSerializer() && Keyed->HasIdentical());
	EXPECT_FALSE(Plain->HasNetSerializer() || Plain->HasNetDeltaSerializer() || Plain->HasIdentical());

	TArray<uint8> Bytes;
	FMemoryWriter Ar(Bytes);
	bool bSuccess = false;
	EXPECT_TRUE(Keyed->NetSerialize(Ar, nullptr, bSuccess, &KeyedA));
	EXPECT_TRUE(bSuccess);
	// Each net method overwrites Note with its own name, which shows where the table entry led.
	EXPECT_EQ(KeyedA.Note, TEXT("NetSerialize"));
	FNetDeltaSerializeInfo DeltaParms;
	EXPECT_TRUE(Keyed->NetDeltaSerialize(DeltaParms, &KeyedA));
	EXPECT_EQ(KeyedA.Note, TEXT("NetDeltaSerialize"));
	// Without the trait the entry reports false.
	EXPECT_FALSE(Plain->NetSerialize(Ar, nullptr, bSuccess, &PlainA));
}
