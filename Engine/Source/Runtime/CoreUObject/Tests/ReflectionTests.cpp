/*
 * Checks the descriptions that reflection keeps of the test types and of some core structs: which
 * properties exist, what kind they are, what they refer to, and how values are read, written,
 * printed and parsed through them. Most tests are driven by tables that mirror the declarations of
 * UTestObject. The usual path is to find a property by name, turn an object pointer into the
 * address of that property's value, and compare the outcome with the plain C++ member.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "Containers/StringConv.h"
#include "Misc/OutputDevice.h"

namespace
{
	// One row of the expected property list. Kind is the name of the property class, such as
	// IntProperty, not the C++ type.
	struct FExpectedProperty
	{
		const TCHAR* Name;
		const TCHAR* Kind;
		// Flags that must at least be set. Further flags on the property are accepted, so 0
		// demands nothing.
		uint64 Flags;
	};

	// The name must belong to a property of UTestObject, because the callers use the result
	// without checking for null.
	FProperty* FindTestProperty(const TCHAR* Name)
	{
		return UTestObject::StaticClass()->FindPropertyByName(FName(Name));
	}
}

TEST(Reflection, DescriptorsListEveryPropertyInDeclarationOrderWithKindAndFlags)
{
	// What EditAnywhere and BlueprintReadWrite give together. BlueprintReadOnly also makes a
	// property visible and adds a flag of its own, as the row for Count shows.
	constexpr uint64 EditBP = CPF_Edit | CPF_BlueprintVisible;
	// The rows have to stay in the order of the declarations, since they are compared with the
	// iterator step by step.
	const FExpectedProperty Expected[] = {
		{ TEXT("bEnabled"), TEXT("BoolProperty"), EditBP },
		{ TEXT("Count"), TEXT("IntProperty"), EditBP | CPF_BlueprintReadOnly },
		{ TEXT("Scale"), TEXT("FloatProperty"), EditBP },
		{ TEXT("Precise"), TEXT("DoubleProperty"), CPF_Edit },
		{ TEXT("Label"), TEXT("StrProperty"), EditBP },
		{ TEXT("Title"), TEXT("TextProperty"), CPF_Edit },
		{ TEXT("Mode"), TEXT("EnumProperty"), EditBP },
		{ TEXT("Legacy"), TEXT("ByteProperty"), CPF_Edit },
		{ TEXT("Location"), TEXT("StructProperty"), CPF_Edit },
		{ TEXT("Item"), TEXT("StructProperty"), CPF_Edit },
		{ TEXT("Items"), TEXT("ArrayProperty"), CPF_Edit },
		{ TEXT("Scores"), TEXT("MapProperty"), CPF_Edit },
		{ TEXT("Tags"), TEXT("SetProperty"), CPF_Edit },
		{ TEXT("Other"), TEXT("ObjectProperty"), 0 },
		{ TEXT("Others"), TEXT("ArrayProperty"), 0 },
		{ TEXT("PartClass"), TEXT("ClassProperty"), CPF_Edit | CPF_UObjectWrapper },
		{ TEXT("SoftPart"), TEXT("SoftObjectProperty"), CPF_Edit | CPF_UObjectWrapper },
		{ TEXT("SoftPartClass"), TEXT("SoftClassProperty"), CPF_Edit | CPF_UObjectWrapper },
		{ TEXT("Weak"), TEXT("WeakObjectProperty"), 0 },
		{ TEXT("Scorer"), TEXT("InterfaceProperty"), CPF_UObjectWrapper },
		{ TEXT("Part"), TEXT("ObjectProperty"), CPF_Edit | CPF_EditConst },
		{ TEXT("OnChanged"), TEXT("MulticastInlineDelegateProperty"), CPF_BlueprintAssignable },
		{ TEXT("Transform"), TEXT("DelegateProperty"), 0 },
		{ TEXT("Health"), TEXT("IntProperty"), CPF_Net },
		{ TEXT("Armor"), TEXT("IntProperty"), CPF_Net | CPF_RepNotify },
		{ TEXT("Scratch"), TEXT("IntProperty"), CPF_Transient },
		{ TEXT("Saved"), TEXT("IntProperty"), CPF_SaveGame },
		{ TEXT("Configured"), TEXT("IntProperty"), CPF_Config },
		{ TEXT("bPacked"), TEXT("BoolProperty"), 0 },
	};
	// Leaving out the super class keeps the walk to properties that UTestObject declares itself.
	TFieldIterator<FProperty> It(UTestObject::StaticClass(), EFieldIteratorFlags::ExcludeSuper);
	for (const FExpectedProperty& Entry : Expected)
	{
		// This has to be an ASSERT: the checks below dereference the iterator, which is already
		// past the end if a property is missing.
		ASSERT_TRUE(It) << "missing " << TCHAR_TO_UTF8(Entry.Name);
		EXPECT_EQ(It->GetName(), FString(Entry.Name));
		EXPECT_EQ(It->GetClass()->GetName(), FString(Entry.Kind)) << TCHAR_TO_UTF8(Entry.Name);
		EXPECT_TRUE(It->HasAllPropertyFlags(Entry.Flags)) << TCHAR_TO_UTF8(Entry.Name);
		EXPECT_EQ(It->ArrayDim, 1);
		++It;
	}
	// The iterator must now be used up, so a property that was added to the class without a row
	// here is reported. The message is only evaluated when the check fails, that is, while the
	// iterator still points to a property.
	EXPECT_FALSE(It) << "unexpected " << TCHAR_TO_UTF8(*It->GetName());

	EXPECT_EQ(FindTestProperty(TEXT("Armor"))->RepNotifyFunc, FName(TEXT("OnRep_Armor")));
	EXPECT_FALSE(FindTestProperty(TEXT("Count"))->HasAnyPropertyFlags(CPF_Net | CPF_Transient | CPF_Config));
	// An int32 can start as zero bytes, be copied as raw memory and be dropped without a
	// destructor. Label below must not claim this, because a string owns memory.
	EXPECT_TRUE(FindTestProperty(TEXT("Count"))->HasAllPropertyFlags(CPF_ZeroConstructor | CPF_IsPlainOldData | CPF_NoDestructor));
	EXPECT_FALSE(FindTestProperty(TEXT("Label"))->HasAnyPropertyFlags(CPF_IsPlainOldData));
}

TEST(Reflection, KindsKnowWhatTheyReferTo)
{
	UClass* Class = UTestObject::StaticClass();
	// CastField returns null when the property is of another kind, so these lines rely on the
	// kinds being right before they look at the target type.
	EXPECT_EQ(CastField<FEnumProperty>(FindTestProperty(TEXT("Mode")))->GetEnum(), StaticEnum<ETestMode>());
	EXPECT_EQ(CastField<FByteProperty>(FindTestProperty(TEXT("Legacy")))->Enum, StaticEnum<ETestLegacy::Type>());
	EXPECT_EQ(CastField<FStructProperty>(FindTestProperty(TEXT("Location")))->Struct, TBaseStructure<FVector>::Get());
	EXPECT_EQ(CastField<FStructProperty>(FindTestProperty(TEXT("Item")))->Struct, FTestItem::StaticStruct());
	// A container property holds further properties that describe its contents: Inner for the
	// elements of an array, KeyProp and ValueProp for a map.
	FArrayProperty* Items = CastField<FArrayProperty>(FindTestProperty(TEXT("Items")));
	EXPECT_EQ(CastField<FStructProperty>(Items->Inner)->Struct, FTestItem::StaticStruct());
	FMapProperty* Scores = CastField<FMapProperty>(FindTestProperty(TEXT("Scores")));
	EXPECT_TRUE(Scores->KeyProp->IsA<FNameProperty>());
	EXPECT_TRUE(Scores->ValueProp->IsA<FIntProperty>());
	// The value of a class property is itself a UClass, so the limit to UTestPart is kept in
	// MetaClass. For object properties PropertyClass has that role.
	EXPECT_EQ(CastField<FClassProperty>(FindTestProperty(TEXT("PartClass")))->MetaClass, UTestPart::StaticClass());
	EXPECT_EQ(CastField<FSoftObjectProperty>(FindTestProperty(TEXT("SoftPart")))->PropertyClass, UTestPart::StaticClass());
	EXPECT_EQ(CastField<FSoftClassProperty>(FindTestProperty(TEXT("SoftPartClass")))->MetaClass, UTestPart::StaticClass());
	EXPECT_EQ(CastField<FObjectProperty>(FindTestProperty(TEXT("Part")))->PropertyClass, UTestPart::StaticClass());
	// The property refers to the reflected class UTestScorer, not to the C++ interface
	// ITestScorer.
	EXPECT_EQ(CastField<FInterfaceProperty>(FindTestProperty(TEXT("Scorer")))->InterfaceClass, UTestScorer::StaticClass());
	EXPECT_EQ(CastField<FMulticastDelegateProperty>(FindTestProperty(TEXT("OnChanged")))->SignatureFunction, FOnTestChanged::StaticSignature());
	// The leading F of the delegate type is dropped and a fixed suffix added to name the signature
	// function.
	EXPECT_EQ(FOnTestChanged::StaticSignature()->GetName(), FString(TEXT("OnTestChanged__DelegateSignature")));
	EXPECT_EQ(FOnTestChanged::StaticSignature()->NumParms, 2);
	EXPECT_TRUE(CastField<FBoolProperty>(FindTestProperty(TEXT("bEnabled")))->IsNativeBool());
	// bPacked is one bit of a byte, so it has to be accessed with a mask, while bEnabled fills a
	// whole bool.
	EXPECT_FALSE(CastField<FBoolProperty>(FindTestProperty(TEXT("bPacked")))->IsNativeBool());
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	// The classes of a module live in a package under /Script that carries the module's name.
	EXPECT_EQ(Class->GetOuter(), FindPackage(nullptr, TEXT("/Script/CoreUObjectTests")));
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestObject")), Class);
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Vector")), TBaseStructure<FVector>::Get());
	EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(UObject::StaticClass()->IsChildOf(Class));
	EXPECT_EQ(Class->GetClass(), UClass::StaticClass());

	// GetCPPType returns the type as it is written in C++, with prefixes and template arguments,
	// whereas object paths use the names without prefix.
	EXPECT_EQ(FindTestProperty(TEXT("Part"))->GetCPPType(), TEXT("UTestPart*"));
	EXPECT_EQ(FindTestProperty(TEXT("PartClass"))->GetCPPType(), TEXT("TSubclassOf<UTestPart>"));
	EXPECT_EQ(FindTestProperty(TEXT("Items"))->GetCPPType(), TEXT("TArray<FTestItem>"));
	EXPECT_EQ(FindTestProperty(TEXT("Scores"))->GetCPPType(), TEXT("TMap<FName, int32>"));
	EXPECT_EQ(FindTestProperty(TEXT("Legacy"))->GetCPPType(), TEXT("TEnumAsByte<ETestLegacy::Type>"));
}

TEST(Reflection, ValuesAreReadAndWrittenByName)
{
	UTestObject* Object = NewObject<UTestObject>();
	// The InContainer functions take the address of the whole object and add the property's offset
	// themselves.
	CastField<FIntProperty>(FindTestProperty(TEXT("Count")))->SetPropertyValue_InContainer(Object, 42);
	EXPECT_EQ(Object->Count, 42);
	FBoolProperty* Packed = CastField<FBoolProperty>(FindTestProperty(TEXT("bPacked")));
	EXPECT_TRUE(Packed->GetPropertyValue_InContainer(Object));
	// Writing the bit must change nothing else, so another bool of the object is checked as well.
	Packed->SetPropertyValue_InContainer(Object, false);
	EXPECT_FALSE(Object->bPacked);
	EXPECT_TRUE(Object->bEnabled);
	FEnumProperty* Mode = CastField<FEnumProperty>(FindTestProperty(TEXT("Mode")));
	// An enum property stores its value through a numeric property. That one expects the address
	// of the value, not of the object, hence the conversion first. The number 5 is
	// ETestMode::Fast.
	Mode->GetUnderlyingProperty()->SetIntPropertyValue(Mode->ContainerPtrToValuePtr<void>(Object), int64(5));
	EXPECT_EQ(Object->Mode, ETestMode::Fast);

	FArrayProperty* Items = CastField<FArrayProperty>(FindTestProperty(TEXT("Items")));
	// The helper changes the array without knowing its element type at compile time. It takes what
	// it needs from the array property.
	FScriptArrayHelper Helper(Items, Items->ContainerPtrToValuePtr<void>(Object));
	const int32 Index = Helper.AddValue();
	ASSERT_EQ(Object->Items.Num(), 1);
	// The new element was constructed, not just zeroed, so it carries the initial values of
	// FTestItem.
	EXPECT_EQ(Object->Items[0].Name, FName(TEXT("Item")));
	FProperty* CountField = FTestItem::StaticStruct()->FindPropertyByName(TEXT("Count"));
	// An array element serves as the container here: the offset of Count is counted from the start
	// of the FTestItem at that index.
	CastField<FIntProperty>(CountField)->SetPropertyValue_InContainer(Helper.GetRawPtr(Index), 9);
	EXPECT_EQ(Object->Items[0].Count, 9);

	FMapProperty* Scores = CastField<FMapProperty>(FindTestProperty(TEXT("Scores")));
	// Keys and values pass through this helper as untyped addresses. The key must really be an
	// FName and the value an int32, as the map property says.
	FScriptMapHelper MapHelper(Scores, Scores->ContainerPtrToValuePtr<void>(Object));
	const FName Key(TEXT("Alpha"));
	*reinterpret_cast<int32*>(MapHelper.FindOrAddValue(&Key)) = 4;
	EXPECT_EQ(Object->Scores.FindRef(Key), 4);
}

TEST(Reflection, PropertyTextRoundTripsInTheEngineForm)
{
	UTestObject* Object = NewObject<UTestObject>();
	Object->Items.Add(FTestItem());
	Object->Items[0].Count = 2;
	Object->Scores.Add(TEXT("A"), 1);
	Object->Scores.Add(TEXT("B"), 2);
	// Added as 3 and then 1 so that the expected text (3,1) shows the order of insertion, not a
	// sorted one.
	Object->Tags.Add(3);
	Object->Tags.Add(1);
	Object->Title = NSLOCTEXT("Tests", "Title", "A \"quoted\" title");
	Object->Other = Object->Part;
	// Each text serves twice, as the expected export and as the input for the import. A string
	// stands without quotes when it is the whole value, as for Label, but with quotes inside a
	// struct or map, as in Name=\"Item\".
	const struct
	{
		const TCHAR* Property;
		const TCHAR* Text;
	} Cases[] = {
		{ TEXT("bEnabled"), TEXT("True") },
		{ TEXT("Count"), TEXT("3") },
		{ TEXT("Scale"), TEXT("1.500000") },
		{ TEXT("Precise"), TEXT("0.100000") },
		{ TEXT("Label"), TEXT("Label") },
		{ TEXT("Title"), TEXT("NSLOCTEXT(\"Tests\", \"Title\", \"A \\\"quoted\\\" title\")") },
		{ TEXT("Mode"), TEXT("Slow") },
		{ TEXT("Legacy"), TEXT("Second") },
		{ TEXT("Location"), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)") },
		{ TEXT("Items"), TEXT("((Name=\"Item\",Count=2,Tint=(R=0.250000,G=0.500000,B=0.750000,A=1.000000),Ref=None))") },
		{ TEXT("Scores"), TEXT("((\"A\",1),(\"B\",2))") },
		{ TEXT("Tags"), TEXT("(3,1)") },
		{ TEXT("PartClass"), TEXT("None") },
	};
	for (const auto& Case : Cases)
	{
		FProperty* Property = FindTestProperty(Case.Property);
		FString Text;
		// No default value is passed for comparison. Fields that still have their initial value,
		// such as Tint and Ref, therefore appear in the text as well.
		Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, Object, PPF_None);
		EXPECT_EQ(Text, FString(Case.Text)) << TCHAR_TO_UTF8(Case.Property);

		UTestObject* Copy = NewObject<UTestObject>();
		// The result points behind the last character read, or is null on failure. The checks that
		// follow therefore also show that no text was left over.
		const TCHAR* End = Property->ImportText(Case.Text, Property->ContainerPtrToValuePtr<void>(Copy), PPF_None, Copy);
		ASSERT_NE(End, nullptr) << TCHAR_TO_UTF8(Case.Property);
		EXPECT_EQ(*End, 0);
		// Compares the values of the two objects through the property, so containers and structs
		// are compared by content.
		EXPECT_TRUE(Property->Identical_InContainer(Object, Copy)) << TCHAR_TO_UTF8(Case.Property);
	}

	// Digits that "%f" would lose are written in full.
	Object->Precise = 0.12345678901234;
	// With six decimals this would be written as 0.000000 and read back as zero, and Precise above
	// would shrink to 0.123457.
	Object->Scale = 1e-7f;
	for (const TCHAR* Name : { TEXT("Precise"), TEXT("Scale") })
	{
		FProperty* Property = FindTestProperty(Name);
		FString Text;
		Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, Object, PPF_None);
		UTestObject* Copy = NewObject<UTestObject>();
		ASSERT_NE(Property->ImportText(*Text, Property->ContainerPtrToValuePtr<void>(Copy), PPF_None, Copy), nullptr);
		EXPECT_TRUE(Property->Identical_InContainer(Object, Copy)) << TCHAR_TO_UTF8(*Text);
	}

	FString PartPath;
	FProperty* Other = FindTestProperty(TEXT("Other"));
	Other->ExportTextItem(PartPath, Other->ContainerPtrToValuePtr<void>(Object), nullptr, Object, PPF_None);
	// An object reference is written as the class name followed by the path in single quotes.
	EXPECT_EQ(PartPath, TEXT("TestPart'") + Object->Part->GetPathName() + TEXT("'"));
	UTestObject* Copy = NewObject<UTestObject>();
	ASSERT_NE(Other->ImportText(*PartPath, Other->ContainerPtrToValuePtr<void>(Copy), PPF_None, Copy), nullptr);
	EXPECT_EQ(Copy->Other, Object->Part);
	// The bare path without class name and quotes has to be accepted too.
	ASSERT_NE(Other->ImportText(*Object->Part->GetPathName(), Other->ContainerPtrToValuePtr<void>(Copy), PPF_None, Copy), nullptr);
	EXPECT_EQ(Copy->Other, Object->Part);

	FProperty* PartClass = FindTestProperty(TEXT("PartClass"));
	// A class is an object of class Class, so its reference has the same form as any other object
	// reference.
	ASSERT_NE(PartClass->ImportText(TEXT("Class'/Script/CoreUObjectTests.TestPart'"), PartClass->ContainerPtrToValuePtr<void>(Copy),
		PPF_None, Copy), nullptr);
	EXPECT_EQ(Copy->PartClass.Get(), UTestPart::StaticClass());
}

TEST(Reflection, MalformedPropertyTextFailsAndSaysWhy)
{
	UTestObject* Object = NewObject<UTestObject>();
	// The rows fail for different reasons. For Count, 99999999999 is above the int32 maximum of
	// 2147483647. For Mode, 3 lies in a gap between the declared values. The Location texts are
	// cut off, name an unknown field or lack the parentheses. The class in the last row exists but
	// is not a UTestPart.
	const struct
	{
		const TCHAR* Property;
		const TCHAR* Text;
	} Cases[] = {
		{ TEXT("Count"), TEXT("many") },
		{ TEXT("Count"), TEXT("99999999999") },
		{ TEXT("bEnabled"), TEXT("Maybe") },
		{ TEXT("Mode"), TEXT("Sideways") },
		{ TEXT("Mode"), TEXT("3") },
		{ TEXT("Location"), TEXT("(X=1,Y=") },
		{ TEXT("Location"), TEXT("(Q=1)") },
		{ TEXT("Location"), TEXT("X=1") },
		{ TEXT("Items"), TEXT("((Count=1)") },
		{ TEXT("Scores"), TEXT("((\"A\" 1))") },
		{ TEXT("Label"), TEXT("\"unterminated") },
		{ TEXT("Other"), TEXT("/Script/Nowhere.Nothing") },
		{ TEXT("PartClass"), TEXT("Class'/Script/CoreUObjectTests.TestObject'") },
	};
	for (const auto& Case : Cases)
	{
		FProperty* Property = FindTestProperty(Case.Property);
		// Created anew for each row, so a message from an earlier row cannot satisfy the check
		// below.
		FStringOutputDevice Errors;
		EXPECT_EQ(Property->ImportText(Case.Text, Property->ContainerPtrToValuePtr<void>(Object), PPF_None, Object, &Errors), nullptr)
			<< TCHAR_TO_UTF8(Case.Text);
		EXPECT_FALSE(Errors.IsEmpty()) << TCHAR_TO_UTF8(Case.Text);
	}
	// The last row named an existing class of the wrong type. It must not only be reported but
	// also not be stored.
	EXPECT_EQ(Object->PartClass.Get(), nullptr);
}

TEST(Reflection, EnumsKnowNamesValuesAndDisplayNames)
{
	UEnum* Enum = StaticEnum<ETestMode>();
	// Three declared enumerators and the generated MAX entry make four.
	ASSERT_EQ(Enum->NumEnums(), 4);
	// The stored name includes the enum's name. The NameString functions work with the short form
	// instead.
	EXPECT_EQ(Enum->GetNameByValue(5), FName(TEXT("ETestMode::Fast")));
	EXPECT_EQ(Enum->GetNameStringByValue(5), TEXT("Fast"));
	EXPECT_EQ(Enum->GetNameStringByValue(3), TEXT(""));
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Slow")), 1);
	EXPECT_EQ(Enum->GetValueByName(FName(TEXT("ETestMode::Slow"))), 1);
	// An unknown name gives INDEX_NONE, which is -1 and matches none of the values of this enum.
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Nope")), INDEX_NONE);
	EXPECT_EQ(Enum->GetNameByIndex(3), FName(TEXT("ETestMode::ETestMode_MAX")));
	// Index and value differ here: the entry at index 3 has the value 6, one more than the highest
	// declared value, 5.
	EXPECT_EQ(Enum->GetValueByIndex(3), 6);
	EXPECT_TRUE(Enum->IsValidEnumValue(5));
	// Only declared values count as valid. 2 is below the maximum but lies in the gap between Slow
	// and Fast.
	EXPECT_FALSE(Enum->IsValidEnumValue(2));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(1).ToString(), TEXT("Slow Mode"));
	// Off has no DisplayName of its own, so its text comes from the enumerator's name.
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(0).ToString(), TEXT("Off"));
	EXPECT_EQ(UEnum::GetValueAsString(ETestMode::Fast), TEXT("ETestMode::Fast"));

	UEnum* Legacy = StaticEnum<ETestLegacy::Type>();
	EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Namespaced);
	EXPECT_EQ(Legacy->GetNameStringByValue(1), TEXT("Second"));
	// First and Second take the indices 0 and 1, so the generated entry follows at 2. Its prefix
	// is the name of the namespace, not Type.
	EXPECT_EQ(Legacy->GetNameByIndex(2), FName(TEXT("ETestLegacy::ETestLegacy_MAX")));
}

TEST(Reflection, CoreStructsAreReflectedWithTheirFields)
{
	// Fields holds the expected property names in the order of iteration, joined by single spaces.
	// For Color that order starts with blue.
	const struct
	{
		UScriptStruct* Struct;
		const TCHAR* Name;
		const TCHAR* Fields;
	} Cases[] = {
		{ TBaseStructure<FVector>::Get(), TEXT("Vector"), TEXT("X Y Z") },
		{ TBaseStructure<FRotator>::Get(), TEXT("Rotator"), TEXT("Pitch Yaw Roll") },
		{ TBaseStructure<FTransform>::Get(), TEXT("Transform"), TEXT("Rotation Translation Scale3D") },
		{ TBaseStructure<FColor>::Get(), TEXT("Color"), TEXT("B G R A") },
		{ TBaseStructure<FBox>::Get(), TEXT("Box"), TEXT("Min Max IsValid") },
		{ TBaseStructure<FMatrix>::Get(), TEXT("Matrix"), TEXT("XPlane YPlane ZPlane WPlane") },
		{ TBaseStructure<FRandomStream>::Get(), TEXT("RandomStream"), TEXT("InitialSeed Seed") },
		{ TBaseStructure<FSoftObjectPath>::Get(), TEXT("SoftObjectPath"), TEXT("AssetPathName SubPathString") },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Struct->GetName(), FString(Case.Name));
		FString Fields;
		for (TFieldIterator<FProperty> It(Case.Struct); It; ++It)
		{
			Fields += (Fields.IsEmpty() ? TEXT("") : TEXT(" ")) + It->GetName();
		}
		EXPECT_EQ(Fields, FString(Case.Fields));
		// The size known to reflection must equal the C++ size. Otherwise code that allocates or
		// steps through structs by the reflected size would miss the real object boundaries.
		EXPECT_EQ(Case.Struct->GetStructureSize(), Case.Struct->GetCppStructOps()->GetSize());
	}

	FTransform Transform(FQuat(0.f, 0.f, 0.f, 1.f), FVector(1.f, 2.f, 3.f), FVector(2.f, 2.f, 2.f));
	FTransform Copy;
	// The destination comes first, then the source. The default-constructed Copy has another
	// translation and scale, so the comparison below holds only if the fields were really copied.
	TBaseStructure<FTransform>::Get()->CopyScriptStruct(&Copy, &Transform);
	EXPECT_TRUE(TBaseStructure<FTransform>::Get()->CompareScriptStruct(&Copy, &Transform));
	EXPECT_EQ(Copy.GetTranslation(), FVector(1.f, 2.f, 3.f));
}
