#pragma once

#include "CoreMinimal.h"

class FArchive;
class UStruct;

// The form files keep reflected properties in, installed as UStruct::SerializeTaggedProperties. Each property
// (each element of a fixed array) is one tag: its name, its C++ type ("int32", "TArray<FVector>"), its index and
// the size of its value, then the value; an empty name ends the list. A reader skips, by size, a tag whose property
// is gone or has another type now, so values written by an older build load into a newer one. Transient and
// skip-serialization properties never travel; with Ar.ArIsSaveGame only CPF_SaveGame properties of Struct do (a
// struct or container value that travels goes whole). When Defaults is given, values equal to it are not written.
//
// Structs without a binary form of their own are tags too, wherever they sit (inside arrays, sets and maps as well),
// nested at most 64 deep. A reader checks every name, size, count and index against the bytes left, and the nesting
// against its limit, before using them; on bad data it stops with the archive in error and Data partly read, for the caller to throw
// away. A writer asked to go deeper puts the archive in error.
COREUOBJECT_API void SerializeTaggedProperties(const UStruct* Struct, FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct,
	const uint8* Defaults);
