/*
 * Sends the parameters of one remote call through a packet and runs the call on a second object.
 * FParms holds the parameter block that NetRemoteCall writes from on the sending side and reads
 * into on the receiving side; ProcessEvent then runs the function on that block.
 */
#include <gtest/gtest.h>

#include "NetTestTypes.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/NetRemoteCall.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
// A parameter block of a function, initialised and destroyed as the function says.
struct FParms
{
	UFunction* Function;
	void* Data;

	explicit FParms(UFunction* InFunction) : Function(InFunction)
	{
		// At least one byte is allocated, even for a function without parameters. InitializeParms
		// must run before a value is assigned, since strings and arrays need to be constructed
		// first; the destructor undoes both steps in reverse.
		Data = FMemory::Malloc(FMath::Max<SIZE_T>(Function->ParmsSize, 1), 16);
		Function->InitializeParms(Data);
	}
	~FParms()
	{
		Function->DestroyParms(Data);
		FMemory::Free(Data);
	}

	// T must match the property's real type and Name must exist, as neither is checked here.
	template <typename T>
	T& Get(const TCHAR* Name)
	{
		return *FindFProperty<FProperty>(Function, Name)->ContainerPtrToValuePtr<T>(Data);
	}
};
}

TEST(NetRemoteCall, ParametersTravelThroughReflectionAndTheCallRunsOnTheOtherSide)
{
	UNetTestObject* Sender = NewObject<UNetTestObject>();
	UNetTestObject* Receiver = NewObject<UNetTestObject>();
	UNetTestObject* SenderOther = NewObject<UNetTestObject>();
	UNetTestObject* ReceiverOther = NewObject<UNetTestObject>();
	ReceiverOther->Title = TEXT("Other");
	FNetGUIDCache SenderGUIDs;
	FNetGUIDCache ReceiverGUIDs;
	// The receiver learns the sender's id for the object beforehand, so the reference resolves
	// during the read and bUnresolved stays false.
	ReceiverGUIDs.RegisterDynamic(SenderGUIDs.GetOrAssignDynamicId(SenderOther), ReceiverOther);

	UFunction* Function = Sender->FindFunctionChecked(TEXT("ServerUse"));
	FParms Out(Function);
	Out.Get<int32>(TEXT("Amount")) = 3;
	Out.Get<FString>(TEXT("Reason")) = TEXT("Because");
	Out.Get<ENetTestKind>(TEXT("UsedKind")) = ENetTestKind::Ore;
	Out.Get<UNetTestObject*>(TEXT("Other")) = SenderOther;
	Out.Get<TArray<FNetTestEntry>>(TEXT("Batch")).SetNum(2);
	FNetPacketWriter Writer;
	NetRemoteCall::WriteParameters(Function, Out.Data, Writer, SenderGUIDs);

	FParms In(Function);
	FNetPacketReader Reader(Writer.GetBytes().GetData(), Writer.Num());
	bool bUnresolved = false;
	ASSERT_TRUE(NetRemoteCall::ReadParameters(Function, In.Data, Reader, ReceiverGUIDs, bUnresolved));
	EXPECT_TRUE(Reader.AtEnd());
	EXPECT_FALSE(bUnresolved);
	Receiver->ProcessEvent(Function, In.Data);
	// The 7 is the numeric value of Ore and the 2 is the length of Batch.
	EXPECT_EQ(Receiver->Notes, TArray<FString>({TEXT("ServerUse 3 Because 7 Other 2")}));

	// Every shorter prefix of the call is refused.
	for (int32 Length = 0; Length < Writer.Num(); ++Length)
	{
		// A new block for each length keeps values left by one refused read out of the next.
		FParms Truncated(Function);
		FNetPacketReader Short(Writer.GetBytes().GetData(), Length);
		bool bIgnored = false;
		EXPECT_FALSE(NetRemoteCall::ReadParameters(Function, Truncated.Data, Short, ReceiverGUIDs, bIgnored)) << Length;
	}
}
