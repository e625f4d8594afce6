#pragma once

#include <type_traits>

// What a USTRUCT's C++ type does for itself instead of the reflected default. A struct states its traits by
// specialising TStructOpsTypeTraits after its declaration:
//
//   template <> struct TStructOpsTypeTraits<FMyList> : public TStructOpsTypeTraitsBase2<FMyList>
//   {
//       enum { WithNetDeltaSerializer = true };
//   };
//
// The struct's ops table (UScriptStruct::TCppStructOps) reads them when the generated code registers the struct.
template <class CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
	enum
	{
		// Copied with operator= rather than as bytes (the same thing for plain old data).
		WithCopy = !std::is_trivially_copyable_v<CPPSTRUCT>,
		// Compared with operator== rather than property by property.
		WithIdenticalViaEquality = false,
		// bool NetSerialize(FArchive& Ar, UPackageMap* Map, bool& bOutSuccess): the whole value in one go.
		WithNetSerializer = false,
		// bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms): only what changed since a connection's base state.
		WithNetDeltaSerializer = false,
	};
};

template <class CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2<CPPSTRUCT>
{
};
