/*
 * Saves one object to a byte array and builds a new object from such bytes. The layout is magic,
 * version, class path and then the tagged properties, and both directions must keep that order.
 * Names and object references travel as strings through the proxy archive. Load checks each part
 * before using the next, and reports the source and offset when it gives up.
 */
#include "Serialization/TaggedObjectBytes.h"

#include "UObject/MalformedInput.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "Serialization/TaggedPropertySerialization.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

namespace
{
	// With the low byte first, the value 54 4F 42 4A spells the letters.
	constexpr uint32 ObjectBytesMagic = 0x4A424F54; // "TOBJ"
	constexpr uint32 ObjectBytesVersion = 1;

	UClass* FindLoadableClass(const FString& ClassPath, UClass* RequiredClass)
	{
		// The class is only looked up in memory, so it must exist before Load is called.
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *ClassPath));
		if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || (RequiredClass && !Class->IsChildOf(RequiredClass)))
		{
			return nullptr;
		}
		return Class;
	}
}

// Object must not be null. OutBytes is emptied first and may hold partial data when false is
// returned.
bool FTaggedObjectBytes::Save(UObject* Object, TArray<uint8>& OutBytes, bool bSaveGameOnly)
{
	OutBytes.Empty();
	FMemoryWriter Writer(OutBytes, /*bIsPersistent=*/true);
	FObjectAndNameAsStringProxyArchive Ar(Writer, /*bInLoadIfFindFails=*/false);
	Ar.ArIsSaveGame = bSaveGameOnly;
	uint32 Magic = ObjectBytesMagic;
	uint32 Version = ObjectBytesVersion;
	FString ClassPath = Object->GetClass()->GetPathName();
	Ar << Magic << Version << ClassPath;
	UClass* Class = Object->GetClass();
	// Passing the class default object leaves out properties that still have their default value.
	// Load relies on a new object starting from those defaults.
	SerializeTaggedProperties(Class, Ar, reinterpret_cast<uint8*>(Object), Class, reinterpret_cast<const uint8*>(Class->GetDefaultObject()));
	return !Ar.IsError();
}

// bSaveGameOnly must match the value used for Save, or properties outside the filter are skipped
// on reading.
UObject* FTaggedObjectBytes::Load(const TArray<uint8>& Bytes, const FString& SourceName, UClass* RequiredClass, bool bSaveGameOnly)
{
	FMemoryReader Reader(Bytes, /*bIsPersistent=*/true);
	FObjectAndNameAsStringProxyArchive Ar(Reader, /*bInLoadIfFindFails=*/true);
	Ar.ArIsSaveGame = bSaveGameOnly;
	uint32 Magic = 0;
	uint32 Version = 0;
	Ar << Magic << Version;
	if (Ar.IsError() || Magic != ObjectBytesMagic)
	{
		ReportMalformedBytes(SourceName, 0, TEXT("not a serialised object"));
		return nullptr;
	}
	if (Version != ObjectBytesVersion)
	{
		// The magic fills bytes 0 to 3, so the version starts at offset 4.
		ReportMalformedBytes(SourceName, 4, FString::Printf(TEXT("format version %u, this build reads %u"), Version, ObjectBytesVersion));
		return nullptr;
	}
	// Remembered before the path is read, so that a report points at its start.
	const int64 ClassOffset = Ar.Tell();
	FString ClassPath;
	Ar << ClassPath;
	UClass* Class = Ar.IsError() ? nullptr : FindLoadableClass(ClassPath, RequiredClass);
	if (!Class)
	{
		ReportMalformedBytes(SourceName, ClassOffset, FString::Printf(TEXT("'%s' is not a class this can load"), *ClassPath));
		return nullptr;
	}
	UObject* Object = NewObject<UObject>(GetTransientPackage(), Class);
	SerializeTaggedProperties(Class, Ar, reinterpret_cast<uint8*>(Object), nullptr, nullptr);
	// Leftover bytes count as a failure too: a sound file ends exactly where its properties do.
	if (Ar.IsError() || !Ar.AtEnd())
	{
		ReportMalformedBytes(SourceName, Ar.Tell(), Ar.IsError() ? TEXT("truncated or corrupt property data") : TEXT("unexpected bytes after the properties"));
		// The object already exists by now, so it is marked for collection rather than left half
		// filled.
		Object->MarkPendingKill();
		return nullptr;
	}
	return Object;
}
