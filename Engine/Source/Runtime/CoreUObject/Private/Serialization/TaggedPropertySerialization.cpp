/*
 * Writes and reads the properties of a struct or class as a list of tags, each holding name, type,
 * array index, size and value, closed by an empty name. Because a tag carries its size, a reader
 * can step over a property that is gone or has changed type. Values that hold tagged structs are
 * walked here, through arrays, sets and maps, and come back to the public entry point for each
 * inner struct; other values use the property's own binary form. The save-game filter picks
 * properties at the outer level, and a nesting counter per thread limits the recursion.
 */
#include "Serialization/TaggedPropertySerialization.h"

#include <cstring>

#include "Serialization/ArchiveProxy.h"
#include "UObject/Class.h"
#include "UObject/PropertyText.h"
#include "UObject/UnrealType.h"

namespace
{
	// What a reader sees of one tag's value: reading past its end is an error, and counts inside it are judged
	// against its own size.
	class FTagValueArchive final : public FArchiveProxy
	{
	public:
		// InEnd is an absolute position in the inner archive, not a length.
		FTagValueArchive(FArchive& InInnerArchive, int64 InEnd) : FArchiveProxy(InInnerArchive), End(InEnd) {}

		using FArchiveProxy::operator<<;
		virtual void Serialize(void* Data, int64 Num) override
		{
			// Comparing with the space left, rather than adding Num to the position, cannot
			// overflow for a huge Num.
			if (Num > End - Tell())
			{
				SetError();
			}
			if (IsError())
			{
				// The caller's memory is still filled, so code that reads a count or length after
				// a failure sees zero and not stale data. A negative Num clears nothing.
				std::memset(Data, 0, size_t(Num > 0 ? Num : 0));
				return;
			}
			FArchiveProxy::Serialize(Data, Num);
		}
		virtual int64 TotalSize() override { return End; }
		virtual FArchive& operator<<(FName& Value) override { return CheckEnd(FArchiveProxy::operator<<(Value)); }
		virtual FArchive& operator<<(UObject*& Value) override { return CheckEnd(FArchiveProxy::operator<<(Value)); }

	private:
		// Names and objects are read by the archives below, past this one's bound check.
		FArchive& CheckEnd(FArchive& Ar)
		{
			// The bytes have been read by now, so this can only detect an overrun, not prevent it.
			if (Tell() > End)
			{
				SetError();
			}
			return Ar;
		}

		int64 End;
	};

	// Used when writing and again when matching tags on reading, so both sides leave out the same
	// properties.
	bool ShouldSerialize(const FProperty* Property, const FArchive& Ar)
	{
		if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_SkipSerialization))
		{
			return false;
		}
		return !Ar.ArIsSaveGame || Property->HasAnyPropertyFlags(CPF_SaveGame);
	}

	void SerializeValue(const FProperty* Property, FArchive& Ar, void* Value, const void* Default);

	// Structs without a binary form of their own (and not immutable, as the core math structs are) are written as
	// tags too, wherever they sit, so that their members can change as the object's can.
	bool HoldsTaggedStruct(const FProperty* Property)
	{
		if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			// A struct with its own serializer, or an immutable one, has a fixed binary form and
			// needs no tags.
			const UScriptStruct::ICppStructOps* Ops = StructProperty->Struct->GetCppStructOps();
			return !(Ops && Ops->HasSerializer()) && !(StructProperty->Struct->StructFlags & STRUCT_Immutable);
		}
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			return HoldsTaggedStruct(Array->Inner);
		}
		if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		{
			return HoldsTaggedStruct(Set->ElementProp);
		}
		if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			// One tagged side is enough to have the whole map walked here; SerializeValue then
			// decides again for the key and the value.
			return HoldsTaggedStruct(Map->KeyProp) || HoldsTaggedStruct(Map->ValueProp);
		}
		return false;
	}

	// Count first; a reader judges the count against the bytes left before it makes room.
	bool SerializeCount(FArchive& Ar, int32& Num)
	{
		Ar << Num;
		// Each element is taken to need at least one byte, so a count larger than the bytes left
		// is refused before memory is set aside for it.
		return !Ar.IsError() && (!Ar.IsLoading() || Ar.IsCountPlausible(Num, 1));
	}

	void SerializeArray(const FArrayProperty* Array, FArchive& Ar, void* Value)
	{
		FScriptArrayHelper Helper(Array, Value);
		int32 Num = Helper.Num();
		if (!SerializeCount(Ar, Num))
		{
			return;
		}
		if (Ar.IsLoading())
		{
			// Existing elements beyond Num are dropped, and those kept are read over in place.
			Helper.Resize(Num);
		}
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			SerializeValue(Array->Inner, Ar, Helper.GetRawPtr(Index), nullptr);
		}
	}

	void SerializeSet(const FSetProperty* Set, FArchive& Ar, void* Value)
	{
		FScriptSetHelper Helper(Set, Value);
		int32 Num = Helper.Num();
		if (!SerializeCount(Ar, Num))
		{
			return;
		}
		if (Ar.IsSaving())
		{
			for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
			{
				SerializeValue(Set->ElementProp, Ar, Helper.GetElementPtr(Index), nullptr);
			}
			return;
		}
		// Old elements must go first, or the loaded ones would be merged with them.
		Helper.EmptyElements();
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			// An element is read into temporary storage and then added, because its place in the
			// set depends on its finished value.
			const FTempPropertyValue Element(Set->ElementProp);
			SerializeValue(Set->ElementProp, Ar, Element.Get(), nullptr);
			Helper.AddElement(Element.Get());
		}
	}

	void SerializeMap(const FMapProperty* Map, FArchive& Ar, void* Value)
	{
		FScriptMapHelper Helper(Map, Value);
		int32 Num = Helper.Num();
		if (!SerializeCount(Ar, Num))
		{
			return;
		}
		if (Ar.IsSaving())
		{
			for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
			{
				SerializeValue(Map->KeyProp, Ar, Helper.GetKeyPtr(Index), nullptr);
				SerializeValue(Map->ValueProp, Ar, Helper.GetValuePtr(Index), nullptr);
			}
			return;
		}
		Helper.EmptyValues();
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			const FTempPropertyValue Key(Map->KeyProp);
			// The key has to be complete before FindOrAddValue can look it up. The value is then
			// read straight into the map, so for a repeated key the later value is read over the
			// earlier one.
			SerializeValue(Map->KeyProp, Ar, Key.Get(), nullptr);
			SerializeValue(Map->ValueProp, Ar, Helper.FindOrAddValue(Key.Get()), nullptr);
		}
	}

	// Default reaches only plain values and structs. Container elements are handled without
	// defaults, so they are written in full.
	void SerializeValue(const FProperty* Property, FArchive& Ar, void* Value, const void* Default)
	{
		if (!HoldsTaggedStruct(Property))
		{
			Property->SerializeItem(Ar, Value, Default);
		}
		else if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			SerializeTaggedProperties(StructProperty->Struct, Ar, static_cast<uint8*>(Value), StructProperty->Struct,
				static_cast<const uint8*>(Default));
		}
		else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			SerializeArray(Array, Ar, Value);
		}
		else if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		{
			SerializeSet(Set, Ar, Value);
		}
		else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			SerializeMap(Map, Ar, Value);
		}
	}

	// A value chosen by the save-game filter travels whole.
	void SerializeTaggedValue(const FProperty* Property, FArchive& Ar, void* Value, const void* Default)
	{
		// Members of a chosen struct need no save-game flag of their own, so the filter is off
		// while the value is handled. It must be restored before the next property is tested.
		const bool bWasSaveGame = Ar.ArIsSaveGame;
		Ar.ArIsSaveGame = false;
		SerializeValue(Property, Ar, Value, Default);
		Ar.ArIsSaveGame = bWasSaveGame;
	}

	void WriteTags(const UStruct* Struct, FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults)
	{
		// Defaults can be read at this struct's offsets only if they belong to the same type or
		// one derived from it.
		const bool bUseDefaults = Defaults && DefaultsStruct && DefaultsStruct->IsChildOf(Struct);
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			const FProperty* Property = *It;
			if (!ShouldSerialize(Property, Ar))
			{
				continue;
			}
			// Each element of a fixed-size array gets a tag of its own, so a single changed
			// element can be written alone.
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				const void* Default = bUseDefaults ? Property->ContainerPtrToValuePtr<void>(Defaults, Index) : nullptr;
				if (Default && Property->Identical_InContainer(Data, Defaults, Index))
				{
					continue;
				}
				FString Name = Property->GetName();
				FString Type = Property->GetCPPType();
				int32 ArrayIndex = Index;
				// The size is unknown until the value is written, so a zero holds its place. With
				// the size at offset 40 and the value from 44 to 50, the code seeks back to 40,
				// writes 6 and returns to 50. The archive must therefore support seeking when
				// saving.
				int32 Size = 0;
				Ar << Name << Type << ArrayIndex;
				const int64 SizeOffset = Ar.Tell();
				Ar << Size;
				const int64 ValueStart = Ar.Tell();
				SerializeTaggedValue(Property, Ar, Property->ContainerPtrToValuePtr<void>(Data, Index), Default);
				const int64 ValueEnd = Ar.Tell();
				Size = int32(ValueEnd - ValueStart);
				Ar.Seek(SizeOffset);
				Ar << Size;
				Ar.Seek(ValueEnd);
			}
		}
		// The empty name ends the list. It is written even when no property was, since ReadTags
		// stops on it.
		FString End;
		Ar << End;
	}

	// The property a tag names, when it still has the tag's type and index.
	const FProperty* FindTaggedProperty(const UStruct* Struct, const FString& Name, const FString& Type, int32 ArrayIndex,
		const FArchive& Ar)
	{
		// FNAME_Find looks a name up without adding it, so unknown names in the data do not fill
		// the name table.
		const FProperty* Property = Struct->FindPropertyByName(FName(*Name, FNAME_Find));
		// The index check keeps the value pointer inside the property, and the type check keeps
		// bytes of one type from being read as another.
		if (!Property || !ShouldSerialize(Property, Ar) || ArrayIndex < 0 || ArrayIndex >= Property->ArrayDim
			|| Property->GetCPPType() != Type)
		{
			return nullptr;
		}
		return Property;
	}

	// Properties without a tag keep the value they had in Data, so the caller must supply
	// initialised memory.
	void ReadTags(const UStruct* Struct, FArchive& Ar, uint8* Data)
	{
		for (;;)
		{
			FString Name;
			Ar << Name;
			if (Ar.IsError() || Name.IsEmpty())
			{
				return;
			}
			FString Type;
			int32 ArrayIndex = 0;
			int32 Size = 0;
			Ar << Type << ArrayIndex << Size;
			// Size becomes an end position below, so it has to be checked against the remaining
			// bytes first.
			if (Ar.IsError() || !Ar.IsCountPlausible(Size, 1))
			{
				Ar.SetError();
				return;
			}
			const int64 ValueEnd = Ar.Tell() + Size;
			if (const FProperty* Property = FindTaggedProperty(Struct, Name, Type, ArrayIndex, Ar))
			{
				// The value is read through a bounded view, so a bad value cannot run on unnoticed
				// into the next tag.
				FTagValueArchive ValueAr(Ar, ValueEnd);
				SerializeTaggedValue(Property, ValueAr, Property->ContainerPtrToValuePtr<void>(Data, ArrayIndex), nullptr);
				// Reading too little is an error as well as reading too much, since the next tag
				// starts exactly at ValueEnd.
				if (ValueAr.IsError() || Ar.Tell() != ValueEnd)
				{
					Ar.SetError();
					return;
				}
			}
			else
			{
				// The property no longer matches, so its value is stepped over and reading goes on
				// with the next tag.
				Ar.Seek(ValueEnd);
			}
		}
	}
}

void SerializeTaggedProperties(const UStruct* Struct, FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults)
{
	// A struct that holds an array of itself nests as deep as the bytes say; corrupt bytes must not run the stack out.
	constexpr int32 MaxNesting = 64;
	// Counted per thread, so work on one thread does not use up another's depth. Calls entering at
	// 0 to 63 are let through and the 65th nested one fails.
	thread_local int32 Nesting = 0;
	if (Nesting >= MaxNesting)
	{
		Ar.SetError();
		return;
	}
	++Nesting;
	if (Ar.IsLoading())
	{
		ReadTags(Struct, Ar, Data);
	}
	else
	{
		WriteTags(Struct, Ar, Data, DefaultsStruct, Defaults);
	}
	// Must balance the increment on every path; a return added in between would use up a level of
	// this thread for good.
	--Nesting;
}
