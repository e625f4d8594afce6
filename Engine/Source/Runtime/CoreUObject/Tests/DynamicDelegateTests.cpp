/*
 * Exercises reflected delegates, multicast and single, on UTestObject instances, where a binding
 * is an object plus a function name. Listeners log what they receive in Calls, so the tests read
 * that log to see who was reached. The last test turns a binding into text and back through the
 * property system.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "UObject/UnrealType.h"

TEST(DynamicDelegates, BindingByNameAddsRemovesAndBroadcasts)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Listener = NewObject<UTestObject>();
	EXPECT_FALSE(Source->OnChanged.IsBound());
	Source->OnChanged.AddDynamic(Listener, &UTestObject::HandleChanged);
	EXPECT_TRUE(Source->OnChanged.IsBound());
	EXPECT_TRUE(Source->OnChanged.IsAlreadyBound(Listener, &UTestObject::HandleChanged));
	EXPECT_TRUE(Source->OnChanged.Contains(Listener, TEXT("HandleChanged")));
	// This pair of object and function is already bound, so nothing is added; a second entry would
	// also make the broadcast below log twice.
	Source->OnChanged.AddUniqueDynamic(Listener, &UTestObject::HandleChanged);
	EXPECT_EQ(Source->OnChanged.GetInvocationList().Num(), 1);

	Source->OnChanged.Broadcast(5, TEXT("first"));
	EXPECT_EQ(Listener->Calls, TArray<FString>{ TEXT("HandleChanged 5 first") });

	Source->OnChanged.RemoveDynamic(Listener, &UTestObject::HandleChanged);
	EXPECT_FALSE(Source->OnChanged.IsBound());
	Source->OnChanged.Broadcast(6, TEXT("second"));
	EXPECT_EQ(Listener->Calls.Num(), 1);

	Source->OnChanged.AddDynamic(Listener, &UTestObject::HandleChanged);
	Source->OnChanged.RemoveAll(Listener);
	EXPECT_FALSE(Source->OnChanged.IsBound());
}

TEST(DynamicDelegates, ListenersMayUnbindOrDieDuringABroadcast)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* First = NewObject<UTestObject>();
	UTestObject* Second = NewObject<UTestObject>();
	UTestObject* Third = NewObject<UTestObject>();
	for (UTestObject* Listener : { First, Second, Third })
	{
		Source->OnChanged.AddDynamic(Listener, &UTestObject::HandleChanged);
	}
	// The first unbinds itself and kills the third; the second still hears this broadcast.
	First->OnHandleChanged = [Source, First, Third]()
	{
		// The removal happens while the broadcast is going through its listeners, so First leaving
		// the list must not make it skip Second.
		Source->OnChanged.RemoveDynamic(First, &UTestObject::HandleChanged);
		Third->MarkPendingKill();
	};
	// First runs and marks Third before its turn, so the counts are 1, 1 and 0. The next broadcast
	// leaves First at 1 and takes Second to 2.
	Source->OnChanged.Broadcast(1, TEXT("x"));
	EXPECT_EQ(First->Calls.Num(), 1);
	EXPECT_EQ(Second->Calls.Num(), 1);
	EXPECT_EQ(Third->Calls.Num(), 0);
	Source->OnChanged.Broadcast(2, TEXT("y"));
	EXPECT_EQ(First->Calls.Num(), 1);
	EXPECT_EQ(Second->Calls.Num(), 2);
}

TEST(DynamicDelegates, SingleCastDelegatesReturnWhatTheFunctionReturns)
{
	UTestObject* Owner = NewObject<UTestObject>();
	UTestObject* Target = NewObject<UTestObject>();
	EXPECT_FALSE(Owner->Transform.IsBound());
	Owner->Transform.BindDynamic(Target, &UTestObject::AddTen);
	EXPECT_TRUE(Owner->Transform.IsBound());
	EXPECT_EQ(Owner->Transform.GetFunctionName(), FName(TEXT("AddTen")));
	EXPECT_EQ(Owner->Transform.Execute(5), 15);
	Owner->Transform.Unbind();
	EXPECT_FALSE(Owner->Transform.IsBound());

	// Bound by name to something that is not a reflected function: not bound.
	Owner->Transform.BindUFunction(Target, TEXT("NoSuchFunction"));
	EXPECT_FALSE(Owner->Transform.IsBound());
}

TEST(DynamicDelegates, DelegatePropertiesExportAndImportTheirBindings)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Listener = NewObject<UTestObject>();
	Source->OnChanged.AddDynamic(Listener, &UTestObject::HandleChanged);
	FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(TEXT("OnChanged"));
	FString Text;
	// With a null default there is no value to compare against. The text is the listener's path, a
	// dot and the function name, in parentheses.
	Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr<void>(Source), nullptr, Source, PPF_None);
	EXPECT_EQ(Text, TEXT("(") + Listener->GetPathName() + TEXT(".HandleChanged)"));
	UTestObject* Copy = NewObject<UTestObject>();
	// ImportText returns null on a parse failure. The text names the listener by path, so the copy
	// is bound to that same live object, not to a duplicate.
	ASSERT_NE(Property->ImportText(*Text, Property->ContainerPtrToValuePtr<void>(Copy), PPF_None, Copy), nullptr);
	EXPECT_TRUE(Copy->OnChanged.IsAlreadyBound(Listener, &UTestObject::HandleChanged));
	// The macro keeps what follows the last ::, which gives the bare function name.
	EXPECT_EQ(STATIC_FUNCTION_FNAME(TEXT("&UTestObject::HandleChanged")), FName(TEXT("HandleChanged")));
}
