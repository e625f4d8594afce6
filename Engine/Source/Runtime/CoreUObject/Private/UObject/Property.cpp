/*
 * Implements reflected properties, which find a field inside a container by offset and can build,
 * destroy, copy, compare, serialize and convert it to and from text. FProperty runs the loops over
 * array elements and hands each element to the Internal methods, which typed classes override or
 * leave to the CppOps table. Text import returns the position after the value, or null on failure,
 * so a caller can parse one value after another. Export writes forms that the matching import can
 * read, which ties the two methods of a type together.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "Internationalization/Text.h"
#include "Serialization/Archive.h"

// ---- FField ------------------------------------------------------------------------------------------------

FFieldClass* FField::StaticClass()
{
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

// A field may belong to another field, as an array's element property does, so this climbs until
// the owner is an object.
UStruct* FField::GetOwnerStruct() const
{
	FFieldVariant Current = Owner;
	while (Current.IsValid() && !Current.IsUObject())
	{
		Current = Current.ToField()->Owner;
	}
	return Current.ToUObject();
}

UClass* FField::GetOwnerClass() const
{
	UStruct* Struct = GetOwnerStruct();
	return Struct ? Cast<UClass>(Struct) : nullptr;
}

// Builds the path from the outermost owner inwards, with a colon after the object and dots between
// nested fields: a field Inner inside Items of the object Pkg.Thing gives Pkg.Thing:Items.Inner.
FString FField::GetPathName() const
{
	FString Path;
	if (Owner.IsUObject())
	{
		Path = Owner.ToUObject()->GetPathName() + TEXT(":");
	}
	else if (Owner.ToField())
	{
		Path = Owner.ToField()->GetPathName() + TEXT(".");
	}
	return Path + GetName();
}

FString FField::GetFullName() const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName();
}

const FString& FField::GetMetaData(const FName& Key) const
{
	// The result is a reference, so the answer for a missing key needs a string that outlives the
	// call.
	static const FString Empty;
	const FString* Found = MetaData.Find(Key);
	return Found ? *Found : Empty;
}

// ---- FProperty ---------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FProperty)

FProperty::FProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps)
	: FField(InOwner, InName), PropertyFlags(InFlags), CppOps(InCppOps), Offset_Internal(InOffset)
{
	// Without ops the constructor leaves size and alignment alone, and the derived class has to
	// set them, as the bit-field constructor of FBoolProperty does.
	if (CppOps)
	{
		ElementSize = CppOps->Size;
		Alignment = CppOps->Alignment;
	}
}

// Expects raw memory for all ArrayDim elements. With three elements of 8 bytes they are built at
// offsets 0, 8 and 16; the widening to int64 keeps the product from overflowing.
void FProperty::InitializeValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		InitializeValueInternal(static_cast<uint8*>(Dest) + int64(Index) * ElementSize);
	}
}

void FProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		DestroyValueInternal(static_cast<uint8*>(Dest) + int64(Index) * ElementSize);
	}
}

// Dest must hold a constructed value. Destroying it first releases what it owns, and building it
// again leaves a value that can be used or destroyed later.
void FProperty::ClearValue(void* Dest) const
{
	DestroyValue(Dest);
	InitializeValue(Dest);
}

// Resets the one element at ArrayIndex, while ClearValue resets the whole array.
void FProperty::ClearValue_InContainer(void* Container, int32 ArrayIndex) const
{
	void* Value = ContainerPtrToValuePtr<void>(Container, ArrayIndex);
	DestroyValueInternal(Value);
	InitializeValueInternal(Value);
}

// Copies one element, whatever ArrayDim is; CopyCompleteValue does the full array.
void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest != Src)
	{
		CopyValueInternal(Dest, Src);
	}
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	if (Dest == Src)
	{
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CopyValueInternal(static_cast<uint8*>(Dest) + int64(Index) * ElementSize, static_cast<const uint8*>(Src) + int64(Index) * ElementSize);
	}
}

// A null B is passed on as null rather than offset into a bad pointer. The typed comparisons take
// it as the default value, for example false for a bool.
bool FProperty::Identical_InContainer(const void* A, const void* B, int32 ArrayIndex, uint32 PortFlags) const
{
	return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), B ? ContainerPtrToValuePtr<void>(B, ArrayIndex) : nullptr, PortFlags);
}

const TCHAR* FProperty::ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	if (!Buffer)
	{
		return nullptr;
	}
	return ImportText_Internal(Buffer, Data, PortFlags, OwnerObject, ErrorText);
}

// Writes the value only when it differs from Delta, and the result says whether anything was
// written. Passing the same pointer twice skips the comparison and forces the export.
bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	if (Data == Delta || !Identical(Data, Delta, PortFlags))
	{
		ExportTextItem(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
		return true;
	}
	return false;
}

bool FProperty::SameType(const FProperty* Other) const
{
	// The field class alone is not enough: two byte properties with different enums share it and
	// differ only in their C++ type.
	return Other && GetClass() == Other->GetClass() && GetCPPType() == Other->GetCPPType();
}

void FProperty::InitializeValueInternal(void* Dest) const
{
	// The base versions need CppOps, so a property built without it must override each of them
	// that gets called.
	CppOps->Construct(Dest);
}

void FProperty::DestroyValueInternal(void* Dest) const
{
	CppOps->Destruct(Dest);
}

void FProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	CppOps->Copy(Dest, Src);
}

// Fallback for types without a hash. A type used as a set element or map key has to override it.
uint32 FProperty::GetValueTypeHashInternal(const void* Src) const
{
	checkf(false, "%s cannot be hashed", *GetFullName());
	return 0;
}

// ---- numbers -----------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FByteProperty)

template <typename T>
FString TProperty_Numeric<T>::GetNumericPropertyValueToString(const void* Data) const
{
	const T Value = *static_cast<const T*>(Data);
	if constexpr (std::is_floating_point_v<T>)
	{
		// The second argument tells the formatter that the double was widened from a float.
		return PropertyText::FormatFloat(double(Value), std::is_same_v<T, float>);
	}
	else if constexpr (std::is_signed_v<T>)
	{
		// Widening to 64 bits lets one format string serve every signed width; the unsigned branch
		// does the same.
		return FString::Printf(TEXT("%lld"), (long long)Value);
	}
	else
	{
		return FString::Printf(TEXT("%llu"), (unsigned long long)Value);
	}
}

template <typename T>
void TProperty_Numeric<T>::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	// Parsed into a local, so text that is not a number leaves the stored value as it was, without
	// an error message.
	T Parsed{};
	if (PropertyText::ParseNumber(PropertyText::SkipWhitespace(Value), Parsed))
	{
		*static_cast<T*>(Data) = Parsed;
	}
}

template <typename T>
void TProperty_Numeric<T>::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

template <typename T>
const TCHAR* TProperty_Numeric<T>::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	T Parsed{};
	const TCHAR* End = PropertyText::ParseNumber(PropertyText::SkipWhitespace(Buffer), Parsed);
	// The error is reported before anything is written, so a failed import does not disturb Data.
	if (!End)
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: not a number: %s"), *GetName(), Buffer));
		return nullptr;
	}
	*static_cast<T*>(Data) = Parsed;
	return End;
}

template <typename T>
void TProperty_Numeric<T>::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<T*>(Value);
}

template <typename T>
uint32 TProperty_Numeric<T>::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(*static_cast<const T*>(Src));
}

// The template bodies are visible only in this source file, so the number types are instantiated
// here for other files to link against.
template class TProperty_Numeric<int8>;
template class TProperty_Numeric<int16>;
template class TProperty_Numeric<int32>;
template class TProperty_Numeric<int64>;
template class TProperty_Numeric<uint8>;
template class TProperty_Numeric<uint16>;
template class TProperty_Numeric<uint32>;
template class TProperty_Numeric<uint64>;
template class TProperty_Numeric<float>;
template class TProperty_Numeric<double>;

// ---- enums -------------------------------------------------------------------------------------------------

namespace
{
	void ExportEnumValue(FString& ValueStr, const UEnum* Enum, int64 Value)
	{
		const FString Name = Enum->GetNameStringByValue(Value);
		// A value without a name is still written, as its number: 7 comes out as 7 if no entry has
		// that value.
		if (Name.IsEmpty())
		{
			ValueStr += FString::Printf(TEXT("%lld"), (long long)Value);
		}
		else
		{
			ValueStr += Name;
		}
	}

	// A value name (short or with the "EMyEnum::" prefix) or a number that is one of the enum's values.
	const TCHAR* ImportEnumValue(const TCHAR* Buffer, const UEnum* Enum, int64& OutValue, const FString& PropertyName,
		FOutputDevice* ErrorText)
	{
		FString Token;
		Buffer = PropertyText::SkipWhitespace(Buffer);
		const TCHAR* End = PropertyText::ReadToken(Buffer, Token);
		if (!End)
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: missing enum value"), *PropertyName));
			return nullptr;
		}
		// The name is tried first and a number second. The number must fill the whole token, so 2x
		// is refused although it begins with a digit, and it must belong to an entry of the enum.
		int32 Index = Enum->GetIndexByNameString(Token);
		if (Index == INDEX_NONE)
		{
			int64 Number = 0;
			const TCHAR* NumberEnd = PropertyText::ParseNumber(*Token, Number);
			if (NumberEnd && *NumberEnd == 0)
			{
				Index = Enum->GetIndexByValue(Number);
			}
		}
		if (Index == INDEX_NONE)
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: %s is not a value of %s"), *PropertyName, *Token, *Enum->GetName()));
			return nullptr;
		}
		// Taken from the entry found, so a name and a number for the same entry give the same
		// result.
		OutValue = Enum->GetValueByIndex(Index);
		return End;
	}
}

FString FByteProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (!Enum)
	{
		return TEXT("uint8");
	}
	// The C++ type of a namespaced enum sits inside the namespace, so an enum EMode becomes
	// TEnumAsByte<EMode::Type>.
	const bool bNamespaced = Enum->GetCppForm() == UEnum::ECppForm::Namespaced;
	return FString::Printf(TEXT("TEnumAsByte<%s%s>"), *Enum->GetName(), bNamespaced ? TEXT("::Type") : TEXT(""));
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	if (Enum)
	{
		ExportEnumValue(ValueStr, Enum, *static_cast<const uint8*>(PropertyValue));
		return;
	}
	TProperty_Numeric<uint8>::ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	if (!Enum)
	{
		return TProperty_Numeric<uint8>::ImportText_Internal(Buffer, Data, PortFlags, OwnerObject, ErrorText);
	}
	// The lookup works in 64 bits for enums of any width; the value is narrowed to a byte only
	// when stored, and only on success.
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, Value, GetName(), ErrorText);
	if (End)
	{
		*static_cast<uint8*>(Data) = uint8(Value);
	}
	return End;
}

IMPLEMENT_FIELD(FEnumProperty)

FEnumProperty::FEnumProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
	UEnum* InEnum)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), Enum(InEnum)
{
}

// The underlying property belongs to this one and dies with it. Deleting a null pointer does
// nothing, so an enum property that never got one can be destroyed too.
FEnumProperty::~FEnumProperty()
{
	delete UnderlyingProp;
}

// Enum supplies only the names; how wide the stored number is, UnderlyingProp knows. Comparison,
// hashing and serialization therefore go through it, and since the constructor does not set it, it
// has to be attached before a value is handled.
bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return UnderlyingProp->Identical(A, B, PortFlags);
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ExportEnumValue(ValueStr, Enum, UnderlyingProp->GetSignedIntPropertyValue(PropertyValue));
}

const TCHAR* FEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, Value, GetName(), ErrorText);
	if (End)
	{
		// Stored through the underlying property, which writes the enum's real width instead of a
		// fixed 64 bits.
		UnderlyingProp->SetIntPropertyValue(Data, Value);
	}
	return End;
}

void FEnumProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	UnderlyingProp->SerializeItem(Ar, Value, Defaults);
}

FString FEnumProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return Enum ? Enum->GetName() : FString(TEXT("uint8"));
}

uint32 FEnumProperty::GetValueTypeHashInternal(const void* Src) const
{
	return UnderlyingProp->GetValueTypeHash(Src);
}

// ---- bool --------------------------------------------------------------------------------------------------

IMPLEMENT_FIELD(FBoolProperty)

FBoolProperty::FBoolProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, InOffset, InFlags, GetCppValueOps<bool>())
{
}

// A bit-field has no address, so no offset can be given here. The setter and the container size
// are kept until ResolveBitfield finds the place, and until then the offset of 0 is only a
// placeholder. Size and alignment describe the one byte that holds the bit.
FBoolProperty::FBoolProperty(FFieldVariant InOwner, FName InName, void (*InSetBit)(void*), int32 InContainerSize, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, 0, InFlags, nullptr), SetBit(InSetBit), ContainerSize(InContainerSize)
{
	ElementSize = 1;
	Alignment = 1;
}

// Finds the bit by trial: the setter turns it on in a zeroed buffer, and the first nonzero byte is
// its place. The first PreservedPrefix bytes come from Sample and may be nonzero already, so the
// search starts after them. If byte 42 becomes 0x04, the offset is 42 and both masks are 0x04.
void FBoolProperty::ResolveBitfield(const void* Sample, int32 PreservedPrefix)
{
	TArray<uint8> Probe;
	Probe.SetNumZeroed(ContainerSize);
	std::memcpy(Probe.GetData(), Sample, size_t(PreservedPrefix));
	SetBit(Probe.GetData());
	int32 Offset = PreservedPrefix;
	while (Offset < ContainerSize && Probe[Offset] == 0)
	{
		++Offset;
	}
	// x & (x - 1) removes the lowest set bit, so zero means a single bit: 0x04 & 0x03 is 0, but
	// 0x06 & 0x05 is 0x04 and fails. The offset is tested first, which keeps the index inside the
	// buffer.
	checkf(Offset < ContainerSize && (Probe[Offset] & (Probe[Offset] - 1)) == 0, "Bitfield %s is not one bit", *GetName());
	Offset_Internal = Offset;
	ByteMask = Probe[Offset];
	FieldMask = Probe[Offset];
	bBitfieldResolved = true;
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = PropertyText::ReadToken(PropertyText::SkipWhitespace(Buffer), Token);
	if (End)
	{
		// FString's == ignores case, so true and TRUE are accepted as well. A missing token and an
		// unknown word both end at the error below.
		if (Token == TEXT("True") || Token == TEXT("Yes") || Token == TEXT("On") || Token == TEXT("1"))
		{
			SetPropertyValue(Data, true);
			return End;
		}
		if (Token == TEXT("False") || Token == TEXT("No") || Token == TEXT("Off") || Token == TEXT("0"))
		{
			SetPropertyValue(Data, false);
			return End;
		}
	}
	PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: not a bool: %s"), *GetName(), Buffer));
	return nullptr;
}

void FBoolProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// A bit-field cannot be bound to a reference, so the value travels through a local and is
	// stored back only when the archive is loading.
	bool bValue = GetPropertyValue(Value);
	Ar << bValue;
	if (Ar.IsLoading())
	{
		SetPropertyValue(Value, bValue);
	}
}

FString FBoolProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// A bit-field is declared as uint8 with a width of one, hence the different type name.
	return IsNativeBool() ? FString(TEXT("bool")) : FString(TEXT("uint8"));
}

// The base version would call CppOps, which is null for a bit-field. Going through the property's
// own accessors serves both kinds of bool.
void FBoolProperty::InitializeValueInternal(void* Dest) const
{
	SetPropertyValue(Dest, false);
}

void FBoolProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	SetPropertyValue(Dest, GetPropertyValue(Src));
}

uint32 FBoolProperty::GetValueTypeHashInternal(const void* Src) const
{
	return GetPropertyValue(Src) ? 1u : 0u;
}

// ---- names, strings, texts ---------------------------------------------------------------------------------

IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FTextProperty)

namespace
{
	// Outside structs and containers a string or name is the whole rest of the text; inside, it is quoted or
	// runs to the next ',' or ')'.
	const TCHAR* ImportStringText(const TCHAR* Buffer, int32 PortFlags, FString& Out)
	{
		if (*Buffer == TEXT('"'))
		{
			return PropertyText::ReadToken(Buffer, Out);
		}
		if (PortFlags & PPF_Delimited)
		{
			return PropertyText::ReadValueText(Buffer, Out);
		}
		Out = Buffer;
		// This is the terminating zero, which tells the caller that the whole text was used up.
		return Buffer + Out.Len();
	}
}

bool FNameProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : FName());
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	const FString Text = GetPropertyValue(PropertyValue).ToString();
	// Inside a struct or container the quotes keep a comma or bracket in the name from ending the
	// value early. Outside, the bare text is what ImportStringText takes whole.
	if (PortFlags & PPF_Delimited)
	{
		PropertyText::AppendQuoted(ValueStr, Text);
	}
	else
	{
		ValueStr += Text;
	}
}

const TCHAR* FNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FString Text;
	// Leading spaces are not skipped, since outside a container they are part of the value.
	const TCHAR* End = ImportStringText(Buffer, PortFlags, Text);
	if (!End)
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: unterminated name"), *GetName()));
		return nullptr;
	}
	SetPropertyValue(Data, FName(*Text));
	return End;
}

void FNameProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FName*>(Value);
}

uint32 FNameProperty::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(GetPropertyValue(Src));
}

bool FStrProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Case matters, unlike FString's operator==.
	return GetPropertyValue(A).Equals(B ? GetPropertyValue(B) : FString(), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	// Uses the same quoting rule as names, because both are read back by ImportStringText.
	if (PortFlags & PPF_Delimited)
	{
		PropertyText::AppendQuoted(ValueStr, GetPropertyValue(PropertyValue));
	}
	else
	{
		ValueStr += GetPropertyValue(PropertyValue);
	}
}

const TCHAR* FStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FString Text;
	const TCHAR* End = ImportStringText(Buffer, PortFlags, Text);
	if (!End)
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: unterminated string"), *GetName()));
		return nullptr;
	}
	SetPropertyValue(Data, Text);
	return End;
}

void FStrProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FString*>(Value);
}

uint32 FStrProperty::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(GetPropertyValue(Src));
}

// Texts that read alike may still be translated differently, so namespace and key must match too:
// Open under the key Door is not Open under the key File. Without a B, an empty text counts as
// equal.
bool FTextProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FText& TextA = GetPropertyValue(A);
	if (!B)
	{
		return TextA.IsEmpty();
	}
	const FText& TextB = GetPropertyValue(B);
	return TextA.ToString().Equals(TextB.ToString(), ESearchCase::CaseSensitive)
		&& FTextInspector::GetNamespace(TextA) == FTextInspector::GetNamespace(TextB)
		&& FTextInspector::GetKey(TextA) == FTextInspector::GetKey(TextB);
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	const FText& Text = GetPropertyValue(PropertyValue);
	const TOptional<FString> Namespace = FTextInspector::GetNamespace(Text);
	const TOptional<FString> Key = FTextInspector::GetKey(Text);
	// Picks the form that keeps the text's identity: NSLOCTEXT with namespace, key and source for
	// a localized text, INVTEXT for a culture-invariant one, and a plain quoted string for the
	// rest. ImportText_Internal recognizes all three.
	if (Namespace.IsSet() && Key.IsSet())
	{
		const FString* Source = FTextInspector::GetSourceString(Text);
		ValueStr += TEXT("NSLOCTEXT(");
		PropertyText::AppendQuoted(ValueStr, Namespace.GetValue());
		ValueStr += TEXT(", ");
		PropertyText::AppendQuoted(ValueStr, Key.GetValue());
		ValueStr += TEXT(", ");
		// The source string is preferred because the display string may be a translation into the
		// current language.
		PropertyText::AppendQuoted(ValueStr, Source ? *Source : Text.ToString());
		ValueStr += TEXT(")");
	}
	else if (Text.IsCultureInvariant())
	{
		ValueStr += TEXT("INVTEXT(");
		PropertyText::AppendQuoted(ValueStr, Text.ToString());
		ValueStr += TEXT(")");
	}
	else
	{
		PropertyText::AppendQuoted(ValueStr, Text.ToString());
	}
}

const TCHAR* FTextProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer);
	// Shares Cursor with StartsWithMacro and so carries on right after the opening bracket. It
	// wants exactly Count quoted strings with commas between them and then a closing bracket, and
	// returns the position after that bracket; Out must have room for Count strings.
	auto ReadArguments = [&](int32 Count, FString* Out) -> const TCHAR*
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Cursor = PropertyText::SkipWhitespace(Cursor);
			if (Index > 0)
			{
				if (*Cursor != TEXT(','))
				{
					return nullptr;
				}
				Cursor = PropertyText::SkipWhitespace(Cursor + 1);
			}
			// An unterminated string sets Cursor to null inside the condition. The lambda returns
			// at once, and the failure path reads only Buffer, so the null is not followed.
			if (*Cursor != TEXT('"') || !(Cursor = PropertyText::ReadToken(Cursor, Out[Index])))
			{
				return nullptr;
			}
		}
		Cursor = PropertyText::SkipWhitespace(Cursor);
		return *Cursor == TEXT(')') ? Cursor + 1 : nullptr;
	};
	// Moves Cursor only on a match, by 8 characters for LOCTEXT( for instance, so a failed test
	// leaves it in place for the next one.
	auto StartsWithMacro = [&](const TCHAR* Macro) -> bool
	{
		const int32 Length = FCString::Strlen(Macro);
		if (FCString::Strncmp(Cursor, Macro, Length) == 0)
		{
			Cursor += Length;
			return true;
		}
		return false;
	};

	FString Arguments[3];
	const TCHAR* End = nullptr;
	if (StartsWithMacro(TEXT("NSLOCTEXT(")))
	{
		// Once a macro name has matched, bad arguments are an error; the text is not tried again
		// as a plain string.
		if ((End = ReadArguments(3, Arguments)))
		{
			SetPropertyValue(Data, FText::FromLocalized(*Arguments[0], *Arguments[1], *Arguments[2]));
		}
	}
	else if (StartsWithMacro(TEXT("LOCTEXT(")))
	{
		if ((End = ReadArguments(2, Arguments)))
		{
			SetPropertyValue(Data, FText::FromLocalized(TEXT(""), *Arguments[0], *Arguments[1]));
		}
	}
	else if (StartsWithMacro(TEXT("INVTEXT(")))
	{
		if ((End = ReadArguments(1, Arguments)))
		{
			SetPropertyValue(Data, FText::AsCultureInvariant(Arguments[0]));
		}
	}
	else if ((End = ImportStringText(Cursor, PortFlags, Arguments[0])))
	{
		SetPropertyValue(Data, FText::FromString(Arguments[0]));
	}
	// The four branches share this one report, and in each of them Data is written only after its
	// text parsed completely.
	if (!End)
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: malformed text: %s"), *GetName(), Buffer));
	}
	return End;
}

void FTextProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// Saving and loading share this path: the locals start from the current text, and the archive
	// either writes them or replaces them. The order of the four values is the stored format, so
	// changing it would break data already saved.
	FText& Text = *static_cast<FText*>(Value);
	FString Namespace = FTextInspector::GetNamespace(Text).Get(FString());
	FString Key = FTextInspector::GetKey(Text).Get(FString());
	FString Display = Text.ToString();
	// Kept as a separate flag because a missing key and an empty one both turn into an empty
	// string above.
	uint8 bLocalized = FTextInspector::GetKey(Text).IsSet() ? 1 : 0;
	Ar << bLocalized << Namespace << Key << Display;
	// Rebuilt only after a load without errors, so a failed read leaves the old text in place.
	if (Ar.IsLoading() && !Ar.IsError())
	{
		Text = bLocalized ? FText::FromLocalized(*Namespace, *Key, *Display) : FText::FromString(Display);
	}
}
