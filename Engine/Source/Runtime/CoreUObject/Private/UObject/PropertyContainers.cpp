/*
 * Compares, prints, parses, serializes and reference-scans array, map and set values whose element
 * types are known only at run time. The properties own the properties describing their elements
 * and reach the raw container through a short-lived helper. Map and set helpers call a table of
 * container operations and keep a list of pointers into the container for access by index. That
 * list goes stale when the container changes, so adding or removing through the helper renews it.
 * Text follows one parenthesized list grammar, with the item reader supplied by the property.
 * Archives hold a count followed by the items.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "Serialization/Archive.h"

namespace
{
	// "(" item ("," item)* ")" with each item read by ReadItem; an empty list is "()".
	template <typename FReadItem>
	const TCHAR* ImportList(const TCHAR* Buffer, const FString& Name, FOutputDevice* ErrorText, FReadItem ReadItem)
	{
		const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer);
		if (*Cursor != TEXT('('))
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected '('"), *Name));
			return nullptr;
		}
		Cursor = PropertyText::SkipWhitespace(Cursor + 1);
		// A comma is followed by a fresh test for ')', so a trailing comma is accepted: "(1,2,)"
		// reads two items. After an item the text must show a comma, which is consumed, or ')',
		// otherwise the import fails. The loop therefore ends even if ReadItem consumes nothing,
		// and text that stops after an item, such as "(1", ends in the error below.
		while (*Cursor != TEXT(')'))
		{
			Cursor = ReadItem(Cursor);
			// No message is added here, because the readers pass ErrorText on to the nested import
			// themselves.
			if (!Cursor)
			{
				return nullptr;
			}
			Cursor = PropertyText::SkipWhitespace(Cursor);
			if (*Cursor == TEXT(','))
			{
				Cursor = PropertyText::SkipWhitespace(Cursor + 1);
			}
			else if (*Cursor != TEXT(')'))
			{
				PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected ',' or ')'"), *Name));
				return nullptr;
			}
		}
		return Cursor + 1;
	}

	// A negative count is refused in either direction. Only when loading does the archive also
	// judge the count, since a count being saved comes from a live container.
	bool IsCountPlausible(FArchive& Ar, int32 Count)
	{
		return Count >= 0 && (!Ar.IsLoading() || Ar.IsCountPlausible(Count, 1));
	}
}

// ---- arrays ------------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FArrayProperty)

FArrayProperty::FArrayProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, const FScriptArrayOps* InArrayOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), ArrayOps(InArrayOps)
{
}

// The element property belongs to this property, so it must not be shared or deleted elsewhere.
FArrayProperty::~FArrayProperty()
{
	delete Inner;
}

// Elements are compared position by position, so (1,2) and (2,1) differ. A null B stands for an
// empty array and has to be handled before a helper is built on it.
bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	const int32 Num = HelperA.Num();
	if (!B)
	{
		return Num == 0;
	}
	FScriptArrayHelper HelperB(this, B);
	if (HelperB.Num() != Num)
	{
		return false;
	}
	for (int32 Index = 0; Index < Num; ++Index)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

// DefaultValue is not used: elements get a null default and are written out in full. Three
// integers 1, 2, 3 give "(1,2,3)" and an empty array gives "()". PPF_Delimited tells the element
// property that its text sits between separators.
void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FScriptArrayHelper Helper(this, Data);
	// Old contents go first, so a failed import does not bring them back; the array is left with
	// what had been read up to that point.
	Helper.EmptyValues();
	return ImportList(Buffer, GetName(), ErrorText,
		[&](const TCHAR* Cursor)
		{
			// The slot is added before parsing and its address taken only afterwards, because
			// growing the array can move its elements.
			const int32 Index = Helper.AddValue();
			return Inner->ImportText(Cursor, Helper.GetRawPtr(Index), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
		});
}

void FArrayProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FScriptArrayHelper Helper(this, Value);
	int32 Num = Helper.Num();
	// Saving writes the count; loading replaces the local Num with the stored one, which then
	// drives the loop below.
	Ar << Num;
	if (Ar.IsLoading())
	{
		// The check comes before Resize so that a corrupt count neither allocates memory nor
		// disturbs the existing elements.
		if (!IsCountPlausible(Ar, Num))
		{
			Ar.SetError();
			return;
		}
		Helper.Resize(Num);
	}
	// The error state is tested before each element, so a failed archive stops the loop instead of
	// running through the remaining count.
	for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
	{
		Inner->SerializeItem(Ar, Helper.GetRawPtr(Index));
	}
}

FString FArrayProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TArray<%s>"), *Inner->GetCPPType());
}

// Element addresses inside the array are passed on, so a reference the collector clears is cleared
// in the array itself.
void FArrayProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->AddReferencedObjects(Helper.GetRawPtr(Index), Collector, Referencer);
	}
}

// ---- maps --------------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FMapProperty)

FMapProperty::FMapProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
	const FScriptMapOps* InMapOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), MapOps(InMapOps)
{
}

// Key and value properties are both owned here.
FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

// Pair order does not matter: each key of A is looked up in B and the values compared. Equal
// counts plus unique keys make one direction enough, since B then has no room for a key that A
// lacks. A null B stands for an empty map.
bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper HelperA(this, A);
	if (!B)
	{
		return HelperA.Num() == 0;
	}
	FScriptMapHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		const uint8* Other = HelperB.FindValueFromKey(HelperA.GetKeyPtr(Index));
		if (!Other || !ValueProp->Identical(HelperA.GetValuePtr(Index), Other, PortFlags))
		{
			return false;
		}
	}
	return true;
}

// Pairs are nested lists, so a map of 1 to 10 and 2 to 20 gives "((1,10),(2,20))". They come in
// the map's iteration order, which means that two maps that compare equal can still print
// differently.
void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		ValueStr += Index > 0 ? TEXT(",(") : TEXT("(");
		KeyProp->ExportTextItem(ValueStr, Helper.GetKeyPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(",");
		ValueProp->ExportTextItem(ValueStr, Helper.GetValuePtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	}
	ValueStr += TEXT(")");
}

const TCHAR* FMapProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FScriptMapHelper Helper(this, Data);
	Helper.EmptyValues();
	return ImportList(Buffer, GetName(), ErrorText,
		[&](const TCHAR* Cursor) -> const TCHAR*
		{
			// ImportList has already skipped whitespace in front of the item, so the pair's '('
			// must be right here.
			if (*Cursor != TEXT('('))
			{
				PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected '(' before a pair"), *GetName()));
				return nullptr;
			}
			// Key and value are parsed into temporaries, and the map is touched only once the
			// closing ')' has been seen. A pair that fails halfway therefore leaves no entry
			// behind.
			const FTempPropertyValue Key(KeyProp);
			const FTempPropertyValue Value(ValueProp);
			Cursor = KeyProp->ImportText(PropertyText::SkipWhitespace(Cursor + 1), Key.Get(), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
			// The condition also advances Cursor past whitespace, and the null test must stay
			// first because SkipWhitespace would otherwise get a failed cursor. The message covers
			// both a key that did not parse and a missing comma.
			if (!Cursor || *(Cursor = PropertyText::SkipWhitespace(Cursor)) != TEXT(','))
			{
				PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected ',' after a key"), *GetName()));
				return nullptr;
			}
			Cursor = ValueProp->ImportText(PropertyText::SkipWhitespace(Cursor + 1), Value.Get(), PortFlags | PPF_Delimited, OwnerObject,
				ErrorText);
			if (!Cursor || *(Cursor = PropertyText::SkipWhitespace(Cursor)) != TEXT(')'))
			{
				PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected ')' after a value"), *GetName()));
				return nullptr;
			}
			// A repeated key overwrites the earlier value: "((1,10),(1,30))" leaves one entry, 1
			// with 30. The pointer from FindOrAddValue is used at once, before another insertion
			// can move the storage.
			ValueProp->CopySingleValue(Helper.FindOrAddValue(Key.Get()), Value.Get());
			return Cursor + 1;
		});
}

void FMapProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FScriptMapHelper Helper(this, Value);
	int32 Num = Helper.Num();
	Ar << Num;
	if (Ar.IsSaving())
	{
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			KeyProp->SerializeItem(Ar, Helper.GetKeyPtr(Index));
			ValueProp->SerializeItem(Ar, Helper.GetValuePtr(Index));
		}
		return;
	}
	if (!IsCountPlausible(Ar, Num))
	{
		Ar.SetError();
		return;
	}
	// Emptying waits until the count has passed, so a refused count leaves the old pairs in place.
	Helper.EmptyValues();
	for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
	{
		// The key is read in full before insertion because its content decides where the map files
		// it. The value needs no temporary and is read straight into its place in the map.
		const FTempPropertyValue Key(KeyProp);
		KeyProp->SerializeItem(Ar, Key.Get());
		ValueProp->SerializeItem(Ar, Helper.FindOrAddValue(Key.Get()));
	}
}

FString FMapProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TMap<%s, %s>"), *KeyProp->GetCPPType(), *ValueProp->GetCPPType());
}

// A reference on either side is enough. The null tests let the question be asked while the key or
// value property is not set.
bool FMapProperty::ContainsObjectReference() const
{
	return (KeyProp && KeyProp->ContainsObjectReference()) || (ValueProp && ValueProp->ContainsObjectReference());
}

void FMapProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	// Keys are visited too; a key cleared to null by the collector stays in the map, as in the engine.
	FScriptMapHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		KeyProp->AddReferencedObjects(Helper.GetKeyPtr(Index), Collector, Referencer);
		ValueProp->AddReferencedObjects(Helper.GetValuePtr(Index), Collector, Referencer);
	}
}

// The const_cast lets one helper serve both reading and changing. Callers that start from a const
// map, such as Identical and ExportTextItem, must keep to the reading methods.
FScriptMapHelper::FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Property(InProperty), Map(const_cast<void*>(InMap))
{
	Refresh();
}

// Walks the whole map and records one key and value pointer per pair, which gives the index-based
// getters their order. The callback captures nothing, so the list to fill reaches it through
// Context.
void FScriptMapHelper::Refresh()
{
	Pairs.Reset();
	Property->GetMapOps()->ForEach(
		Map, [](void* Context, void* Key, void* Value) { static_cast<TArray<TPair<void*, void*>>*>(Context)->Add(TPair<void*, void*>(Key, Value)); },
		&Pairs);
}

// The refresh runs even if the key was already there, so each call costs a walk of the map. The
// returned pointer holds until the map next changes.
uint8* FScriptMapHelper::FindOrAddValue(const void* Key)
{
	uint8* Value = static_cast<uint8*>(Property->GetMapOps()->FindOrAdd(Map, Key));
	Refresh();
	return Value;
}

// Asks the map itself, not the list of pairs, and yields null for a missing key, which Identical
// relies on.
uint8* FScriptMapHelper::FindValueFromKey(const void* Key) const
{
	return static_cast<uint8*>(Property->GetMapOps()->Find(Map, Key));
}

// Indexes taken before this call may name other pairs after it, so a loop that removes must not
// carry on with its old position or count.
bool FScriptMapHelper::RemovePair(const void* Key)
{
	const bool bRemoved = Property->GetMapOps()->Remove(Map, Key);
	Refresh();
	return bRemoved;
}

void FScriptMapHelper::EmptyValues()
{
	Property->GetMapOps()->Empty(Map);
	// An empty map has nothing to walk, so clearing the list replaces a full refresh.
	Pairs.Reset();
}

// ---- sets --------------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FSetProperty)

FSetProperty::FSetProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
	const FScriptSetOps* InSetOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), SetOps(InSetOps)
{
}

FSetProperty::~FSetProperty()
{
	delete ElementProp;
}

// Equal counts and one-way membership suffice because set elements are unique. Equality is decided
// by the set's own operations, so PortFlags has no influence here.
bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptSetHelper HelperA(this, A);
	if (!B)
	{
		return HelperA.Num() == 0;
	}
	FScriptSetHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		if (!HelperB.Contains(HelperA.GetElementPtr(Index)))
		{
			return false;
		}
	}
	return true;
}

// Elements are written in iteration order, so sets that compare equal can print in different
// orders.
void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		ElementProp->ExportTextItem(ValueStr, Helper.GetElementPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FSetProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FScriptSetHelper Helper(this, Data);
	Helper.EmptyElements();
	return ImportList(Buffer, GetName(), ErrorText,
		[&](const TCHAR* Cursor) -> const TCHAR*
		{
			// The element is parsed outside the set, since its place there depends on its finished
			// value. Duplicates collapse: "(1,1,2)" leaves two elements.
			const FTempPropertyValue Element(ElementProp);
			Cursor = ElementProp->ImportText(Cursor, Element.Get(), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
			if (Cursor)
			{
				Helper.AddElement(Element.Get());
			}
			return Cursor;
		});
}

void FSetProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FScriptSetHelper Helper(this, Value);
	int32 Num = Helper.Num();
	Ar << Num;
	if (Ar.IsSaving())
	{
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			ElementProp->SerializeItem(Ar, Helper.GetElementPtr(Index));
		}
		return;
	}
	if (!IsCountPlausible(Ar, Num))
	{
		Ar.SetError();
		return;
	}
	Helper.EmptyElements();
	for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
	{
		// A fresh temporary is filled before it is added, for the same reason as in text import.
		// Repeated elements in the data leave the set smaller than the stored count.
		const FTempPropertyValue Element(ElementProp);
		ElementProp->SerializeItem(Ar, Element.Get());
		Helper.AddElement(Element.Get());
	}
}

FString FSetProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSet<%s>"), *ElementProp->GetCPPType());
}

void FSetProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptSetHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		ElementProp->AddReferencedObjects(Helper.GetElementPtr(Index), Collector, Referencer);
	}
}

FScriptSetHelper::FScriptSetHelper(const FSetProperty* InProperty, const void* InSet) : Property(InProperty), Set(const_cast<void*>(InSet))
{
	Refresh();
}

// Must run after each change to the set, because the stored element pointers may no longer be
// valid.
void FScriptSetHelper::Refresh()
{
	Elements.Reset();
	Property->GetSetOps()->ForEach(
		Set, [](void* Context, void* Element) { static_cast<TArray<void*>*>(Context)->Add(Element); }, &Elements);
}

bool FScriptSetHelper::AddElement(const void* Element)
{
	const bool bAdded = Property->GetSetOps()->Add(Set, Element);
	Refresh();
	return bAdded;
}

// Queries the set directly and so does not depend on the pointer list.
bool FScriptSetHelper::Contains(const void* Element) const
{
	return Property->GetSetOps()->Contains(Set, Element);
}

bool FScriptSetHelper::RemoveElement(const void* Element)
{
	const bool bRemoved = Property->GetSetOps()->Remove(Set, Element);
	Refresh();
	return bRemoved;
}

void FScriptSetHelper::EmptyElements()
{
	Property->GetSetOps()->Empty(Set);
	Elements.Reset();
}
