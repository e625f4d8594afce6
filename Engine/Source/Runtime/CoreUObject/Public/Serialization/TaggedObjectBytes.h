#pragma once

#include "CoreMinimal.h"

class UClass;
class UObject;

// One object as bytes that another run can read back (a save game, for instance): a magic number, a format
// version, the class path, then the tagged properties (see Serialization/TaggedPropertySerialization.h), with names
// and object references as strings.
struct COREUOBJECT_API FTaggedObjectBytes
{
	// False when the object holds what cannot be written (structs nested deeper than a reader accepts).
	static bool Save(UObject* Object, TArray<uint8>& OutBytes, bool bSaveGameOnly);

	// A new object in the transient package, of the class the bytes name, which must be RequiredClass or derive from
	// it. Null, after one message on stderr naming SourceName and the byte offset, when the bytes are truncated,
	// corrupt or of another kind; no object of a failed load stays reachable.
	static UObject* Load(const TArray<uint8>& Bytes, const FString& SourceName, UClass* RequiredClass, bool bSaveGameOnly);
};
