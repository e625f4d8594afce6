/*
 * Builds an object from a text file of Key=Value lines. The first line names the class: an
 * ordinary class gives one object filled from the remaining lines, while UClass itself gives a new
 * class whose default object takes the values. Malformed input is reported with its file, and a
 * bad value ends the load with null, but an unknown property is only reported and skipped. Objects
 * are rooted only after everything has succeeded, because Discard could not mark a rooted object
 * pending kill.
 */
#include "UObject/TextAssetLoader.h"

#include "MalformedInput.h"
#include "ObjectSystem.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PropertyTextImport.h"
#include "UObject/UnrealType.h"

namespace
{
	struct FAssetLine
	{
		int32 Number = 0;
		bool bAppend = false;
		FString Key;
		FString Value;
	};

	bool IsIgnored(const FString& Line)
	{
		// ReadLines trims the line first, so a line of spaces is empty here and an indented ';'
		// still starts a comment. The empty test has to come before Line[0] is read.
		return Line.IsEmpty() || Line[0] == TEXT(';');
	}

	// "[+]Key=Value"; false when the line has no '=' or no key.
	bool SplitLine(const FString& Line, FAssetLine& Out)
	{
		FString Key;
		FString Value;
		if (!Line.Split(TEXT("="), &Key, &Value, ESearchCase::CaseSensitive))
		{
			return false;
		}
		// The split is at the first '=', so "+Tags = A=B" gives bAppend, the key "Tags" and the
		// value "A=B".
		Out.bAppend = Key.StartsWith(TEXT("+"));
		Out.Key = (Out.bAppend ? Key.RightChop(1) : Key).TrimStartAndEnd();
		Out.Value = Value.TrimStartAndEnd();
		return !Out.Key.IsEmpty();
	}

	// The asset's lines, comments and blank lines dropped; false (after the message) on a line that is not "Key=Value".
	bool ReadLines(const FString& Filename, TArray<FAssetLine>& OutLines)
	{
		TArray<FString> Lines;
		if (!FFileHelper::LoadFileToStringArray(Lines, *Filename))
		{
			ReportMalformed(Filename, TEXT("cannot be read"));
			return false;
		}
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			const FString Line = Lines[Index].TrimStartAndEnd();
			if (IsIgnored(Line))
			{
				continue;
			}
			FAssetLine& Parsed = OutLines.AddDefaulted_GetRef();
			// Counted from 1 with ignored lines included, so messages match the line numbers of
			// the file itself. It is set before SplitLine because the error message needs it.
			Parsed.Number = Index + 1;
			if (!SplitLine(Line, Parsed))
			{
				ReportMalformedLine(Filename, Parsed.Number, FString::Printf(TEXT("expected Key=Value, found '%s'"), *Line));
				return false;
			}
		}
		return true;
	}

	UClass* FindAssetClass(const FString& Filename, const TArray<FAssetLine>& Lines)
	{
		if (Lines.IsEmpty() || Lines[0].bAppend || !Lines[0].Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase))
		{
			ReportMalformedLine(Filename, Lines.IsEmpty() ? 1 : Lines[0].Number, TEXT("the first line must be Class=<class path>"));
			return nullptr;
		}
		// The class must already be in memory, since this only searches; a parent class goes
		// through LoadObject instead.
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Lines[0].Value));
		if (!Class || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
		{
			ReportMalformedLine(Filename, Lines[0].Number, FString::Printf(TEXT("'%s' is not a class an asset can have"), *Lines[0].Value));
			return nullptr;
		}
		return Class;
	}

	// A failed load leaves nothing findable: the object moves to the transient package and is left to the collector.
	void Discard(UObject* Object)
	{
		// Moving the object out frees its name in the package, so a later load can make an object
		// of that name without tripping the name check in StaticConstructObject_Internal.
		Object->Rename(nullptr, GetTransientPackage());
		Object->MarkPendingKill();
	}

	// Sets every property the lines from First on give ("Subobject.Property" one of a default subobject's); false
	// (after the message) at the first value that does not parse.
	bool ImportProperties(UObject* Object, const FString& Filename, const TArray<FAssetLine>& Lines, int32 First)
	{
		for (int32 Index = First; Index < Lines.Num(); ++Index)
		{
			const FAssetLine& Line = Lines[Index];
			FString PropertyName;
			UObject* Owner = FPropertyTextImport::FindKeyOwner(Object, Line.Key, PropertyName);
			// A key whose owner cannot be found is treated like an unknown property.
			const FProperty* Property = Owner ? Owner->GetClass()->FindPropertyByName(FName(*PropertyName)) : nullptr;
			if (!Property)
			{
				ReportMalformedLine(Filename, Line.Number,
					FString::Printf(TEXT("%s has no property '%s'; line skipped"), *Object->GetClass()->GetName(), *Line.Key));
				continue;
			}
			FString Error;
			const FPropertyTextImport::EMode Mode = Line.bAppend ? FPropertyTextImport::EMode::AppendElement : FPropertyTextImport::EMode::Replace;
			if (!FPropertyTextImport::ImportValue(Property, Owner, Line.Value, Mode, Owner, Error))
			{
				ReportMalformedLine(Filename, Line.Number, Error);
				return false;
			}
		}
		return true;
	}

	UClass* FindParentClass(const FString& Filename, const TArray<FAssetLine>& Lines)
	{
		// Lines[0] can be read here because FindAssetClass has already accepted it.
		if (Lines.Num() < 2 || Lines[1].bAppend || !Lines[1].Key.Equals(TEXT("ParentClass"), ESearchCase::IgnoreCase))
		{
			ReportMalformedLine(Filename, Lines[0].Number, TEXT("a class asset's second line must be ParentClass=<class path>"));
			return nullptr;
		}
		UClass* Parent = LoadObject<UClass>(nullptr, *Lines[1].Value);
		// An abstract parent is allowed, unlike the class of a plain asset, because here it is
		// only derived from.
		if (!Parent || Parent->HasAnyClassFlags(CLASS_Interface | CLASS_Deprecated) || Parent == UClass::StaticClass())
		{
			ReportMalformedLine(Filename, Lines[1].Number, FString::Printf(TEXT("'%s' is not a class to derive from"), *Lines[1].Value));
			return nullptr;
		}
		return Parent;
	}

	// A class that objects of Parent's C++ type are made of; its default object then takes the asset's values, and
	// every object of the class copies them from there.
	UClass* MakeDerivedClass(UClass* Parent, UPackage* Package, FName Name)
	{
		UClass* Class = NewObject<UClass>(Package, UClass::StaticClass(), Name, RF_Public | RF_Standalone | RF_WasLoaded);
		Class->SetSuperStruct(Parent);
		// The new class adds no properties of its own, so the parent's size and alignment fit.
		// StaticConstructObject_Internal allocates by this size, and the borrowed constructor
		// writes the parent's layout into it.
		Class->SetPropertiesSize(Parent->GetPropertiesSize());
		FObjectSystem::SetMinAlignment(Class, Parent->GetMinAlignment());
		Class->ClassConstructor = Parent->ClassConstructor;
		Class->ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
		Class->ClassFlags = (Parent->ClassFlags & FObjectSystem::InheritedClassFlags) | CLASS_CompiledFromBlueprint | CLASS_Constructed;
		Class->ClassConfigName = Parent->ClassConfigName;
		Class->ClassWithin = Parent->ClassWithin;
		Class->SetUpRuntimeReplicationData();
		return Class;
	}

	// Whether an object of the class already gets a default subobject of that name, from C++ or from an asset.
	bool HasSubobjectNamed(const UClass* Class, FName Name)
	{
		// Goes up through the classes made from assets and stops at the first native one, whose
		// default object shows what the C++ constructors create.
		for (; Class && !Class->IsNative(); Class = Class->GetSuperClass())
		{
			if (Class->AddedSubobjects.ContainsByPredicate([Name](const FClassAddedSubobject& Added) { return Added.Name == Name; }))
			{
				return true;
			}
		}
		// Only the native ancestor is asked for its default object. Asking the new class would
		// make its default object now, before all its added subobjects are known.
		return Class && Class->GetDefaultObject()->GetDefaultSubobjectByName(Name);
	}

	// "+Components=(Name=<name>,Class=<class path>)" lines add default subobjects to the class; the other lines,
	// from the third on, are its defaults.
	bool TakeAddedSubobjects(UClass* Class, const FString& Filename, const TArray<FAssetLine>& Lines, TArray<FAssetLine>& OutDefaults)
	{
		// The first two lines are Class and ParentClass, which their own functions have already
		// checked.
		for (int32 Index = 2; Index < Lines.Num(); ++Index)
		{
			const FAssetLine& Line = Lines[Index];
			if (!Line.Key.Equals(TEXT("Components"), ESearchCase::IgnoreCase))
			{
				OutDefaults.Add(Line);
				continue;
			}
			FString Name;
			FString ClassPath;
			// The '+' is required: a plain "Components=" line is an error here and never reaches
			// the property import.
			const bool bParsed = Line.bAppend && Line.Value.StartsWith(TEXT("(")) && Line.Value.EndsWith(TEXT(")"))
				&& FParse::Value(*Line.Value, TEXT("Name="), Name) && FParse::Value(*Line.Value, TEXT("Class="), ClassPath);
			UClass* SubobjectClass = bParsed ? LoadObject<UClass>(nullptr, *ClassPath) : nullptr;
			if (!SubobjectClass || SubobjectClass->HasAnyClassFlags(CLASS_Abstract) || Name.IsEmpty())
			{
				ReportMalformedLine(Filename, Line.Number, TEXT("expected +Components=(Name=<name>,Class=<class that is not abstract>)"));
				return false;
			}
			if (HasSubobjectNamed(Class, FName(*Name)))
			{
				ReportMalformedLine(Filename, Line.Number, FString::Printf(TEXT("the class already has a subobject '%s'"), *Name));
				return false;
			}
			// Added right after the name check, so a second line with the same name finds this
			// entry and is refused. Otherwise the check in CreateDefaultSubobject would stop the
			// program when the default object is made.
			Class->AddedSubobjects.Add(FClassAddedSubobject{ FName(*Name), SubobjectClass });
		}
		return true;
	}

	UObject* LoadClassAsset(const FString& Filename, const TArray<FAssetLine>& Lines, UPackage* Package, const FString& ObjectName)
	{
		// For the package "/Game/Foo" the only accepted object name is "Foo" followed by the
		// suffix, in any letter case.
		const FString ClassName = FPackageName::GetShortName(Package->GetName()) + FTextAssetLoader::GeneratedClassSuffix;
		if (!ObjectName.Equals(ClassName, ESearchCase::IgnoreCase))
		{
			ReportMalformed(Filename, FString::Printf(TEXT("a class asset holds only its class %s"), *ClassName));
			return nullptr;
		}
		UClass* Parent = FindParentClass(Filename, Lines);
		if (!Parent)
		{
			return nullptr;
		}
		UClass* Class = MakeDerivedClass(Parent, Package, FName(*ObjectName));
		TArray<FAssetLine> Defaults;
		// The order matters: the subobject list has to be complete before GetDefaultObject makes
		// the default object, or that object would lack them and "Subobject.Property" keys would
		// have no owner. The import starts at 0 because Defaults no longer holds the two header
		// lines.
		if (!TakeAddedSubobjects(Class, Filename, Lines, Defaults) || !ImportProperties(Class->GetDefaultObject(), Filename, Defaults, 0))
		{
			// The default object is discarded on its own, as moving the class away does not move
			// an object that lies beside it in the package.
			Discard(Class->GetDefaultObject());
			Discard(Class);
			return nullptr;
		}
		return Class;
	}

	UObject* LoadPlainAsset(const FString& Filename, const TArray<FAssetLine>& Lines, UClass* AssetClass, UPackage* Package,
		const FString& ObjectName)
	{
		if (!ObjectName.Equals(FPackageName::GetShortName(Package->GetName()), ESearchCase::IgnoreCase))
		{
			ReportMalformed(Filename, FString::Printf(TEXT("holds no class %s"), *ObjectName));
			return nullptr;
		}
		UObject* Object = NewObject<UObject>(Package, AssetClass, FName(*ObjectName),
			RF_Public | RF_Standalone | RF_WasLoaded | RF_NeedPostLoad);
		// Starts at 1 to pass over the Class line. PostLoad waits until all values are in, and a
		// discarded object never gets that far.
		if (!ImportProperties(Object, Filename, Lines, 1))
		{
			Discard(Object);
			return nullptr;
		}
		Object->ConditionalPostLoad();
		return Object;
	}

}

// ObjectPath gives both the package and the object name, and that name must still be free in the
// package, because object creation checks for it.
UObject* FTextAssetLoader::Load(const FString& Filename, const FString& ObjectPath)
{
	TArray<FAssetLine> Lines;
	if (!ReadLines(Filename, Lines))
	{
		return nullptr;
	}
	UClass* Class = FindAssetClass(Filename, Lines);
	if (!Class)
	{
		return nullptr;
	}
	// Made only once the class line has been accepted, so a file rejected before that creates no
	// package. An existing package of that name is reused.
	UPackage* Package = CreatePackage(*FPackageName::ObjectPathToPackageName(ObjectPath));
	Package->FileName = Filename;
	const FString ObjectName = FPackageName::ObjectPathToObjectName(ObjectPath);
	UObject* Object = Class == UClass::StaticClass() ? LoadClassAsset(Filename, Lines, Package, ObjectName)
													 : LoadPlainAsset(Filename, Lines, Class, Package, ObjectName);
	if (!Object)
	{
		return nullptr;
	}
	Object->SetFlags(RF_LoadCompleted);
	Object->AddToRoot();
	Package->AddToRoot();
	Package->MarkAsFullyLoaded();
	return Object;
}
