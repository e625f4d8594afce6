#pragma once

#include "CoreMinimal.h"

class FProperty;
class UScriptStruct;
class FNetPacketReader;
class FNetPacketWriter;
class INetObjectResolver;

// Reflected values on the wire, one element of a property at a time: numbers, booleans, enums, names, strings,
// object references, structs (field by field) and arrays. Reading checks everything: enum values must be known,
// floats finite, counts within the bytes left; a failed read leaves the destination in a valid but unspecified
// state, so callers read into scratch values and apply only what read cleanly.
namespace NetPropertySerializer
{
	// Whether values of this property can travel at all.
	NET_API bool IsSupported(const FProperty* Property);
	NET_API void WriteValue(const FProperty* Property, const void* Value, FNetPacketWriter& Writer, INetObjectResolver& Resolver);
	// False on malformed bytes. bOutUnresolved is set when some object reference inside is not known yet.
	NET_API bool ReadValue(const FProperty* Property, void* Value, FNetPacketReader& Reader, INetObjectResolver& Resolver,
		bool& bOutUnresolved);
	// The fields of a struct value that replicate (those not marked NotReplicated), as a struct property writes them.
	NET_API void WriteStructFields(const UScriptStruct* Struct, const void* Value, FNetPacketWriter& Writer, INetObjectResolver& Resolver);
	NET_API bool ReadStructFields(const UScriptStruct* Struct, void* Value, FNetPacketReader& Reader, INetObjectResolver& Resolver,
		bool& bOutUnresolved);
}

// A value of a property's type (all its elements) with its own storage, for shadows and scratch reads.
class NET_API FNetPropertyValue
{
public:
	explicit FNetPropertyValue(const FProperty* InProperty);
	~FNetPropertyValue();
	FNetPropertyValue(const FNetPropertyValue&) = delete;
	FNetPropertyValue& operator=(const FNetPropertyValue&) = delete;

	void* GetElement(int32 ArrayIndex = 0);
	const FProperty* GetProperty() const { return Property; }

private:
	const FProperty* Property;
	void* Data = nullptr;
};
