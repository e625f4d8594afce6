/*
 * Checks how objects are named, placed in outers, created from defaults or templates, duplicated,
 * renamed and looked up, and how classes pass properties and subobjects on to derived classes. All
 * tests work on the same global set of objects, so those that need fixed names create them in a
 * package path of their own. Class default objects are shared in the same way, and a test that
 * changes one has to put the old values back before it ends.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

TEST(Objects, NewObjectNamesObjectsUniquelyWithinTheirOuter)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Names"));
	// Asking for an existing package returns that package, not a second one with the same name.
	EXPECT_EQ(CreatePackage(TEXT("/Game/Tests/Names")), Package);
	UTestPart* First = NewObject<UTestPart>(Package);
	UTestPart* Second = NewObject<UTestPart>(Package);
	EXPECT_NE(First->GetFName(), Second->GetFName());
	// A generated name starts with the class name without its C++ prefix, so UTestPart gives
	// TestPart_ and a suffix.
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestPart_")));
	UTestPart* Named = NewObject<UTestPart>(Package, TEXT("Named"));
	EXPECT_EQ(Named->GetPathName(), TEXT("/Game/Tests/Names.Named"));
	EXPECT_EQ(Named->GetFullName(), TEXT("TestPart /Game/Tests/Names.Named"));
	EXPECT_EQ(FindObject<UTestPart>(Package, TEXT("Named")), Named);
	// With a null outer the text must be the full path. With an outer, as in the line before, the
	// short name is enough.
	EXPECT_EQ(FindObject<UTestPart>(nullptr, TEXT("/Game/Tests/Names.Named")), Named);
	// The name exists, but the object is a UTestPart. A lookup also has to match the requested
	// class.
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Named")), nullptr);
	EXPECT_EQ(Named->GetOutermost(), Package);
	EXPECT_EQ(Named->GetOuter(), Package);

	// This only picks a free name. No object is created under it, which is why the lookup below
	// finds nothing.
	const FName Unique = MakeUniqueObjectName(Package, UTestPart::StaticClass(), TEXT("Named"));
	EXPECT_NE(Unique, FName(TEXT("Named")));
	EXPECT_EQ(FindObject<UObject>(Package, *Unique.ToString()), nullptr);

	// Without an outer objects live in the transient package.
	UTestPart* Loose = NewObject<UTestPart>();
	EXPECT_EQ(Loose->GetOuter(), GetTransientPackage());
	EXPECT_TRUE(Loose->GetPathName().StartsWith(TEXT("/Engine/Transient.TestPart_")));
}

TEST(Objects, RenameMovesBetweenOutersAndRefusesTakenNames)
{
	UPackage* From = CreatePackage(TEXT("/Game/Tests/RenameFrom"));
	UPackage* To = CreatePackage(TEXT("/Game/Tests/RenameTo"));
	UTestPart* Part = NewObject<UTestPart>(From, TEXT("Moving"));
	UTestPart* Blocker = NewObject<UTestPart>(To, TEXT("Taken"));
	// A refused rename leaves the object in its old outer, so the caller can go on using it there.
	EXPECT_FALSE(Part->Rename(TEXT("Taken"), To));
	EXPECT_EQ(Part->GetOuter(), From);
	EXPECT_TRUE(Part->Rename(TEXT("Moved"), To));
	EXPECT_EQ(Part->GetPathName(), TEXT("/Game/Tests/RenameTo.Moved"));
	EXPECT_EQ(FindObject<UTestPart>(From, TEXT("Moving")), nullptr);
	EXPECT_EQ(FindObject<UTestPart>(To, TEXT("Moved")), Part);
	// Keeping the name where it is taken picks a fresh one.
	UTestPart* Other = NewObject<UTestPart>(From, TEXT("Taken"));
	EXPECT_TRUE(Other->Rename(nullptr, To));
	EXPECT_EQ(Other->GetOuter(), To);
	EXPECT_NE(Other->GetFName(), Blocker->GetFName());
}

TEST(Objects, ClassDefaultObjectsAreTheTemplatesOfNewObjects)
{
	// This is the one default object of the class, not a copy, so the writes below affect each
	// UTestObject made until they are undone.
	UTestObject* Defaults = GetMutableDefault<UTestObject>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject));
	EXPECT_EQ(Defaults->GetFName(), FName(TEXT("Default__TestObject")));
	EXPECT_EQ(Defaults, UTestObject::StaticClass()->GetDefaultObject());
	EXPECT_EQ(GetDefault<UObject>(), UObject::StaticClass()->GetDefaultObject());
	ASSERT_NE(Defaults->Part, nullptr);
	EXPECT_TRUE(Defaults->Part->HasAnyFlags(RF_ArchetypeObject | RF_DefaultSubObject));

	// Config values the defaults learnt reach new objects; other defaults come from the constructor.
	Defaults->Configured = 77;
	Defaults->Count = 5;
	Defaults->Part->Strength = 9;
	// Three rules meet here. Configured is marked Config and takes 77 from the defaults, Count is
	// not and keeps its initialiser 3, and Strength becomes 9 because the new Part is made from
	// the defaults' Part.
	UTestObject* Object = NewObject<UTestObject>();
	EXPECT_EQ(Object->Configured, 77);
	EXPECT_EQ(Object->Count, 3);
	// Each object gets its own subobjects, made from the defaults' ones.
	ASSERT_NE(Object->Part, nullptr);
	EXPECT_NE(Object->Part, Defaults->Part);
	EXPECT_EQ(Object->Part->GetOuter(), Object);
	EXPECT_EQ(Object->Part->GetFName(), FName(TEXT("Part")));
	EXPECT_EQ(Object->Part->Strength, 9);
	EXPECT_TRUE(Object->Part->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_FALSE(Object->Part->HasAnyFlags(RF_ArchetypeObject));
	EXPECT_EQ(Object->GetDefaultSubobjectByName(TEXT("Part")), Object->Part);
	// A colon, not a dot, separates a subobject from an object that lies directly in a package.
	EXPECT_EQ(Object->Part->GetPathName(), Object->GetPathName() + TEXT(":Part"));
	EXPECT_EQ(Object->Part->GetArchetype(), Defaults->Part);
	EXPECT_EQ(Object->GetArchetype(), Defaults);
	// Puts back the initial values from the declarations. Without this, objects made by later
	// tests would start with Configured 77 and Strength 9.
	Defaults->Configured = 0;
	Defaults->Count = 3;
	Defaults->Part->Strength = 7;
}

TEST(Objects, TemplatesCopyEveryPropertyAndInstanceTheirSubobjects)
{
	UTestObject* Template = NewObject<UTestObject>();
	Template->Count = 12;
	Template->Label = TEXT("From template");
	Template->Items.Add(FTestItem());
	Template->Other = Template->Part;
	Template->Part->Strength = 30;
	// Unlike the class defaults, an explicit template passes on ordinary properties too, so Count
	// arrives as 12 although it is not a Config property.
	UTestObject* Object = NewObject<UTestObject>(GetTransientPackage(), UTestObject::StaticClass(), NAME_None, RF_NoFlags, Template);
	EXPECT_EQ(Object->Count, 12);
	EXPECT_EQ(Object->Label, TEXT("From template"));
	EXPECT_EQ(Object->Items.Num(), 1);
	EXPECT_EQ(Object->Part->Strength, 30);
	// A reference to the template's subobject becomes a reference to the new object's own.
	EXPECT_EQ(Object->Other, Object->Part);
}

TEST(Objects, DuplicateObjectCopiesTheObjectsInsideIt)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Duplicate"));
	UTestObject* Source = NewObject<UTestObject>(Package, TEXT("Source"));
	UTestPart* Extra = NewObject<UTestPart>(Source, TEXT("Extra"));
	// The outers form a chain: Nested is inside Extra, which is inside Source. Outside is only a
	// neighbour of Source in the package.
	UTestPart* Nested = NewObject<UTestPart>(Extra, TEXT("Nested"));
	UTestPart* Outside = NewObject<UTestPart>(Package, TEXT("Outside"));
	Extra->Link = Nested;
	Nested->Strength = 41;
	Source->Others = { Extra, Outside, Source->Part };
	Source->Item.Ref = Nested;
	// This reference leads back to the object being duplicated, so the copy has to cope with a
	// cycle.
	Source->Part->Link = Source;
	Source->Count = 8;

	// Objects inside Source are copied and references to them redirected to the copies. References
	// to anything else, such as Outside, stay as they are.
	UTestObject* Copy = DuplicateObject(Source, Package, TEXT("Copy"));
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Count, 8);
	ASSERT_EQ(Copy->Others.Num(), 3);
	UTestPart* CopyExtra = Cast<UTestPart>(Copy->Others[0]);
	ASSERT_NE(CopyExtra, nullptr);
	EXPECT_NE(CopyExtra, Extra);
	EXPECT_EQ(CopyExtra->GetOuter(), Copy);
	EXPECT_EQ(CopyExtra->GetFName(), FName(TEXT("Extra")));
	UTestPart* CopyNested = Cast<UTestPart>(CopyExtra->Link);
	ASSERT_NE(CopyNested, nullptr);
	EXPECT_NE(CopyNested, Nested);
	EXPECT_EQ(CopyNested->GetOuter(), CopyExtra);
	EXPECT_EQ(CopyNested->Strength, 41);
	// Nested is referenced from Extra->Link and from Item.Ref. Both must lead to the same copy,
	// not to one copy each.
	EXPECT_EQ(Copy->Item.Ref, CopyNested);
	EXPECT_EQ(Copy->Others[1], Outside);
	// The default subobject is not duplicated as an extra object: references to it end at the Part
	// that the copy already owns.
	EXPECT_EQ(Copy->Others[2], Copy->Part);
	EXPECT_NE(Copy->Part, Source->Part);
	EXPECT_EQ(Copy->Part->Link, Copy);
}

TEST(Objects, IteratorsAndQueriesSeeLiveObjectsOfAClass)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Iterate"));
	UTestPart* A = NewObject<UTestPart>(Package, TEXT("A"));
	UTestPart* B = NewObject<UTestPart>(A, TEXT("B"));
	int32 Found = 0;
	// The iterator visits the parts of the whole process, including leftovers of other tests, so
	// only A and B are counted.
	for (TObjectIterator<UTestPart> It; It; ++It)
	{
		EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
		Found += (*It == A || *It == B) ? 1 : 0;
	}
	EXPECT_EQ(Found, 2);
	TArray<UObject*> Inner;
	// Nested objects are included unless the third argument is false. B lies in A, so the second
	// call returns A alone.
	GetObjectsWithOuter(Package, Inner);
	EXPECT_EQ(Inner, (TArray<UObject*>{ A, B }));
	Inner.Reset();
	GetObjectsWithOuter(Package, Inner, false);
	EXPECT_EQ(Inner, TArray<UObject*>{ A });
	// The search climbs from B through A to the package and stops at the first outer of the
	// requested class.
	EXPECT_EQ(B->GetTypedOuter<UPackage>(), Package);
	EXPECT_EQ(B->GetTypedOuter<UTestPart>(), A);
	EXPECT_TRUE(B->IsIn(Package));
	EXPECT_EQ(B->GetWorld(), nullptr);
}

TEST(Objects, DerivedClassesChooseTheClassOfInheritedSubobjects)
{
	UTestDerived* Derived = NewObject<UTestDerived>();
	// Part is declared in the base class as a UTestPart pointer. The derived class changes which
	// class the object is made of, not the property.
	EXPECT_EQ(Derived->Part->GetClass(), UTestPartDerived::StaticClass());
	EXPECT_EQ(GetDefault<UTestDerived>()->Part->GetClass(), UTestPartDerived::StaticClass());
	EXPECT_EQ(NewObject<UTestObject>()->Part->GetClass(), UTestPart::StaticClass());
	EXPECT_TRUE(Derived->bPacked);
	EXPECT_EQ(Derived->Count, 3);
	// Inherited members are found through the super class, own ones first.
	EXPECT_EQ(UTestDerived::StaticClass()->FindPropertyByName(TEXT("Count"))->GetOwnerStruct(), UTestObject::StaticClass());
	TFieldIterator<FProperty> It(UTestDerived::StaticClass());
	EXPECT_EQ(It->GetName(), TEXT("Shield"));
	// Combine is declared in UTestObject, so the search succeeds only while super classes are
	// included.
	EXPECT_NE(UTestDerived::StaticClass()->FindFunctionByName(TEXT("Combine")), nullptr);
	EXPECT_EQ(UTestDerived::StaticClass()->FindFunctionByName(TEXT("Combine"), EIncludeSuperFlag::ExcludeSuper), nullptr);
}

TEST(Objects, ReplicatedPropertiesAreIndexedFromTheRootClassDown)
{
	UClass* Base = UTestObject::StaticClass();
	UClass* Derived = UTestDerived::StaticClass();
	const FProperty* Health = Base->FindPropertyByName(TEXT("Health"));
	const FProperty* Armor = Base->FindPropertyByName(TEXT("Armor"));
	const FProperty* Shield = Derived->FindPropertyByName(TEXT("Shield"));
	// Numbering starts in the base class with Health 0 and Armor 1, and the derived class goes on
	// with Shield 2. An inherited property thus has the same index in both classes.
	EXPECT_EQ(Health->RepIndex, 0);
	EXPECT_EQ(Armor->RepIndex, 1);
	EXPECT_EQ(Shield->RepIndex, 2);
	ASSERT_EQ(Derived->ClassReps.Num(), 3);
	EXPECT_EQ(Derived->ClassReps[2].Property, Shield);
	// The first entry a class adds itself comes right after the inherited ones, so this equals the
	// length of the base list, 2.
	EXPECT_EQ(Derived->FirstOwnedClassRep, 2);
	EXPECT_EQ(Base->ClassReps.Num(), 2);
}
