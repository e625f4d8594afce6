/*
 * Writes and reads reflected property values, choosing the format by property type and recursing
 * through arrays and structs. No names, types or field counts go into the stream, so both ends
 * must walk the same properties in the same order. WriteValue and ReadValue, like the two struct
 * functions, are mirror images and must change together. Reading checks what arrives and returns
 * false on bad input, while references that cannot be resolved yet only raise a flag.
 * FNetPropertyValue supplies standalone storage for one property's value.
 */
#include "Net/NetPropertySerializer.h"

#include "Engine/NetSerialization.h"
#include "Net/NetObjectResolver.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
constexpr int32 MaxNetStringLength = 64 * 1024;

uint32 ZigZag(int32 Value)
{
	// Folds the sign into the lowest bit so small negative numbers pack short: 0, -1, 1, -2 become
	// 0, 1, 2, 3.
	return (uint32(Value) << 1) ^ uint32(Value >> 31);
}

int32 UnZigZag(uint32 Value)
{
	// Undoes ZigZag: 3 gives 1 ^ -1 = -2.
	return int32(Value >> 1) ^ -int32(Value & 1);
}

void WriteQuantizedVector(int32 Scale, const FVector& Vector, FNetPacketWriter& Writer)
{
	for (const float Component : {Vector.X, Vector.Y, Vector.Z})
	{
		if (Scale == NetQuantize::NormalScale)
		{
			// Normals take a fixed two bytes a component; other scales use a packed number whose
			// length grows with the value.
			Writer.WriteUInt16(uint16(NetQuantize::QuantizeNormalComponent(Component)));
		}
		else
		{
			Writer.WritePackedUInt32(ZigZag(NetQuantize::QuantizeComponent(Component, Scale)));
		}
	}
}

bool ReadQuantizedVector(int32 Scale, FVector& Vector, FNetPacketReader& Reader)
{
	// Read into a local array first, so the caller's vector stays unchanged if the packet runs
	// out.
	float Components[3];
	for (float& Component : Components)
	{
		if (Scale == NetQuantize::NormalScale)
		{
			Component = NetQuantize::DequantizeNormalComponent(int16(Reader.ReadUInt16()));
		}
		else
		{
			// The bound admits quantized values from -2^30 to 2^30. With a scale of 10, a received
			// 125 becomes 12.5.
			Component = float(double(UnZigZag(Reader.ReadPackedBounded(1u << 31))) / double(Scale));
		}
	}
	if (Reader.IsError())
	{
		return false;
	}
	Vector = FVector(Components[0], Components[1], Components[2]);
	return true;
}

bool IsEnumValueKnown(const UEnum* Enum, int64 Value)
{
	// A number with no enum attached accepts every value.
	return !Enum || Enum->IsValidEnumValue(Value);
}

void WriteNumeric(const FNumericProperty* Numeric, const void* Value, FNetPacketWriter& Writer)
{
	if (Numeric->IsFloatingPoint())
	{
		if (Numeric->ElementSize == 4)
		{
			Writer.WriteFloat(*static_cast<const float*>(Value));
		}
		else
		{
			uint64 Bits;
			FMemory::Memcpy(&Bits, Value, sizeof(Bits));
			Writer.WriteUInt32(uint32(Bits));
			Writer.WriteUInt32(uint32(Bits >> 32));
		}
		return;
	}
	// Integers go as their bytes, little-endian, at their own width.
	const uint64 Bits = Numeric->IsSigned() ? uint64(Numeric->GetSignedIntPropertyValue(Value)) : Numeric->GetUnsignedIntPropertyValue(Value);
	for (int32 Byte = 0; Byte < Numeric->ElementSize; ++Byte)
	{
		Writer.WriteUInt8(uint8(Bits >> (8 * Byte)));
	}
}

bool ReadNumeric(const FNumericProperty* Numeric, void* Value, FNetPacketReader& Reader)
{
	if (Numeric->IsFloatingPoint())
	{
		if (Numeric->ElementSize == 4)
		{
			const float Read = Reader.ReadFloat();
			*static_cast<float*>(Value) = Read;
			return !Reader.IsError();
		}
		const uint64 Bits = uint64(Reader.ReadUInt32()) | uint64(Reader.ReadUInt32()) << 32;
		double Read;
		FMemory::Memcpy(&Read, &Bits, sizeof(Read));
		if (Reader.IsError() || !FMath::IsFinite(Read))
		{
			Reader.SetError();
			return false;
		}
		*static_cast<double*>(Value) = Read;
		return true;
	}
	uint64 Bits = 0;
	for (int32 Byte = 0; Byte < Numeric->ElementSize; ++Byte)
	{
		Bits |= uint64(Reader.ReadUInt8()) << (8 * Byte);
	}
	if (Reader.IsError())
	{
		return false;
	}
	if (Numeric->IsSigned())
	{
		const int32 Unused = 64 - 8 * Numeric->ElementSize;
		// Moves the sign bit to the top and back to extend it: an int16 arriving as FFFE hex is
		// shifted by 48 each way and becomes -2.
		const int64 Signed = Unused > 0 ? int64(Bits << Unused) >> Unused : int64(Bits);
		if (!IsEnumValueKnown(Numeric->GetIntPropertyEnum(), Signed))
		{
			return false;
		}
		Numeric->SetIntPropertyValue(Value, Signed);
		return true;
	}
	if (!IsEnumValueKnown(Numeric->GetIntPropertyEnum(), int64(Bits)))
	{
		return false;
	}
	Numeric->SetIntPropertyValue(Value, Bits);
	return true;
}
}

// Tells beforehand whether a property can be sent, looking inside arrays and structs. Ask it
// first: WriteValue writes nothing for a type it has no branch for, and ReadValue fails on one.
bool NetPropertySerializer::IsSupported(const FProperty* Property)
{
	if (CastField<FNumericProperty>(Property) || CastField<FBoolProperty>(Property) || CastField<FNameProperty>(Property)
		|| CastField<FStrProperty>(Property) || CastField<FObjectProperty>(Property) || CastField<FWeakObjectProperty>(Property))
	{
		return true;
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		return Enum->GetUnderlyingProperty() != nullptr;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return IsSupported(Array->Inner);
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
		{
			// Skipped fields may have unsupported types, since the struct functions pass over them
			// as well.
			if (!It->HasAnyPropertyFlags(CPF_RepSkip) && !IsSupported(*It))
			{
				return false;
			}
		}
		return true;
	}
	return false;
}

void NetPropertySerializer::WriteValue(const FProperty* Property, const void* Value, FNetPacketWriter& Writer, INetObjectResolver& Resolver)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		// A bool may be a single bit in a shared byte, so it is fetched through the property
		// rather than copied.
		Writer.WriteUInt8(Bool->GetPropertyValue(Value) ? 1 : 0);
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		WriteNumeric(Enum->GetUnderlyingProperty(), Value, Writer);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		WriteNumeric(Numeric, Value, Writer);
	}
	else if (CastField<FNameProperty>(Property))
	{
		Writer.WriteString(static_cast<const FName*>(Value)->ToString());
	}
	else if (CastField<FStrProperty>(Property))
	{
		Writer.WriteString(*static_cast<const FString*>(Value));
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		// The resolver decides how a reference looks on the wire; here it is just one more value
		// in the stream.
		Resolver.WriteObject(Writer, Object->GetObjectPropertyValue(Value));
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		Writer.WritePackedUInt32(uint32(Helper.Num()));
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			WriteValue(Array->Inner, Helper.GetRawPtr(Index), Writer, Resolver);
		}
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		// A nonzero scale marks a quantized vector struct, which is handled as an FVector instead
		// of field by field. ReadValue must make the same choice.
		if (const int32 Scale = NetQuantize::GetScaleOfStruct(Struct->Struct->GetFName()))
		{
			WriteQuantizedVector(Scale, *static_cast<const FVector*>(Value), Writer);
			return;
		}
		WriteStructFields(Struct->Struct, Value, Writer, Resolver);
	}
}

void NetPropertySerializer::WriteStructFields(const UScriptStruct* Struct, const void* Value, FNetPacketWriter& Writer,
	INetObjectResolver& Resolver)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_RepSkip))
		{
			continue;
		}
		// A fixed-size array member has an ArrayDim above 1, and its elements go one after another
		// without a count.
		for (int32 Element = 0; Element < It->ArrayDim; ++Element)
		{
			WriteValue(*It, It->ContainerPtrToValuePtr<void>(Value, Element), Writer, Resolver);
		}
	}
}

// A failure can leave the target partly written, as earlier array elements and struct fields are
// stored as they are read. Callers must not use the value after false.
bool NetPropertySerializer::ReadValue(const FProperty* Property, void* Value, FNetPacketReader& Reader, INetObjectResolver& Resolver,
	bool& bOutUnresolved)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		const uint8 Byte = Reader.ReadUInt8();
		// Only 0 and 1 are accepted, the two values WriteValue sends.
		if (Reader.IsError() || Byte > 1)
		{
			return false;
		}
		Bool->SetPropertyValue(Value, Byte != 0);
		return true;
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		FNumericProperty* Underlying = Enum->GetUnderlyingProperty();
		const int32 Size = Underlying->ElementSize;
		// The number lands here first, so an unknown enum value is refused before it reaches the
		// property. Eight bytes hold the widest integer type.
		uint8 Scratch[8] = {};
		if (!ReadNumeric(Underlying, Scratch, Reader) || !Enum->GetEnum()->IsValidEnumValue(Underlying->GetSignedIntPropertyValue(Scratch)))
		{
			return false;
		}
		FMemory::Memcpy(Value, Scratch, Size);
		return true;
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		return ReadNumeric(Numeric, Value, Reader);
	}
	if (CastField<FNameProperty>(Property))
	{
		const FString Text = Reader.ReadString(1024);
		*static_cast<FName*>(Value) = Reader.IsError() ? NAME_None : FName(*Text);
		return !Reader.IsError();
	}
	if (CastField<FStrProperty>(Property))
	{
		*static_cast<FString*>(Value) = Reader.ReadString(MaxNetStringLength);
		return !Reader.IsError();
	}
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Read = nullptr;
		bool bUnresolved = false;
		if (!Resolver.ReadObject(Reader, Read, bUnresolved))
		{
			return false;
		}
		// A reference to an object of the wrong class is refused rather than stored.
		if (Read && !Read->IsA(Object->PropertyClass))
		{
			return false;
		}
		// An unresolved reference is still a successful read: null is stored and the flag tells
		// the caller to try again later.
		bOutUnresolved |= bUnresolved;
		Object->SetObjectPropertyValue(Value, Read);
		return true;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// Every element takes at least a byte, so the count is bounded by what is left.
		const int32 Count = int32(Reader.ReadPackedBounded(uint32(Reader.GetBytesLeft())));
		if (Reader.IsError())
		{
			return false;
		}
		FScriptArrayHelper Helper(Array, Value);
		// Resizes to exactly the received count, so elements beyond it from the old value are
		// dropped.
		Helper.Resize(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!ReadValue(Array->Inner, Helper.GetRawPtr(Index), Reader, Resolver, bOutUnresolved))
			{
				return false;
			}
		}
		return true;
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (const int32 Scale = NetQuantize::GetScaleOfStruct(Struct->Struct->GetFName()))
		{
			return ReadQuantizedVector(Scale, *static_cast<FVector*>(Value), Reader);
		}
		return ReadStructFields(Struct->Struct, Value, Reader, Resolver, bOutUnresolved);
	}
	return false;
}

// Reads into the existing struct: fields marked CPF_RepSkip keep their values. The unresolved flag
// gathers over the fields and is not cleared here.
bool NetPropertySerializer::ReadStructFields(const UScriptStruct* Struct, void* Value, FNetPacketReader& Reader,
	INetObjectResolver& Resolver, bool& bOutUnresolved)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_RepSkip))
		{
			continue;
		}
		for (int32 Element = 0; Element < It->ArrayDim; ++Element)
		{
			if (!ReadValue(*It, It->ContainerPtrToValuePtr<void>(Value, Element), Reader, Resolver, bOutUnresolved))
			{
				return false;
			}
		}
	}
	return true;
}

FNetPropertyValue::FNetPropertyValue(const FProperty* InProperty) : Property(InProperty)
{
	// Room for all elements of a fixed-size array, and at least one byte. This is raw memory, so
	// InitializeValue has to construct the value before it is read or destroyed.
	Data = FMemory::Malloc(SIZE_T(FMath::Max(1, Property->ElementSize * Property->ArrayDim)), 16);
	Property->InitializeValue(Data);
}

FNetPropertyValue::~FNetPropertyValue()
{
	// Destroying comes before freeing because strings and arrays own further memory. The property
	// is used here, so it must outlive this object.
	Property->DestroyValue(Data);
	FMemory::Free(Data);
}

void* FNetPropertyValue::GetElement(int32 ArrayIndex)
{
	// The index is not checked: it must lie from 0 to ArrayDim - 1. With 12-byte elements, index 2
	// is at offset 24.
	return static_cast<uint8*>(Data) + Property->ElementSize * ArrayIndex;
}
