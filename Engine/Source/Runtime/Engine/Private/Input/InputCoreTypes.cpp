/*
 * Defines the key constants and a table of each key's display names and flags, both generated from
 * the one list ENGINE_INPUT_KEYS, so a key added there appears in both. Questions to an FKey, such
 * as IsAxis1D or GetDisplayName, are answered by looking its name up in the table. A name that is
 * not in the table can still be held, imported and shown, but it has no flags and is not valid.
 */
#include "InputCoreTypes.h"

#include "Containers/Map.h"

#define ENGINE_DEFINE_KEY(Name, LongName, ShortName, Flags) const FKey EKeys::Name(TEXT(#Name));
ENGINE_INPUT_KEYS(ENGINE_DEFINE_KEY)
#undef ENGINE_DEFINE_KEY
const FKey EKeys::Invalid;

namespace
{
	const TMap<FName, EKeys::FDetails>& GetKeyDetailsTable()
	{
		// Built on the first call, so code that asks about a key during static initialization
		// already gets the full table.
		static const TMap<FName, EKeys::FDetails> Table = [] {
			TMap<FName, EKeys::FDetails> Built;
			auto Register = [&Built](const TCHAR* Name, const TCHAR* LongName, const TCHAR* ShortName, uint8 Flags) {
				EKeys::FDetails Details;
				Details.LongDisplayName = FText::AsCultureInvariant(FString(LongName));
				// A key listed with an empty short name shows its long name in both forms.
				Details.ShortDisplayName = FText::AsCultureInvariant(FString(*ShortName ? ShortName : LongName));
				Details.Flags = Flags;
				Built.Add(FName(Name), MoveTemp(Details));
			};
#define ENGINE_REGISTER_KEY(Name, LongName, ShortName, Flags) Register(TEXT(#Name), TEXT(LongName), TEXT(ShortName), uint8(Flags));
			ENGINE_INPUT_KEYS(ENGINE_REGISTER_KEY)
#undef ENGINE_REGISTER_KEY
			return Built;
		}();
		return Table;
	}

	bool HasFlag(const FKey& Key, uint8 Flag)
	{
		const EKeys::FDetails* Details = EKeys::GetKeyDetails(Key);
		return Details && (Details->Flags & Flag) != 0;
	}

	bool IsKeyNameChar(TCHAR Char)
	{
		return (Char >= TEXT('A') && Char <= TEXT('Z')) || (Char >= TEXT('a') && Char <= TEXT('z'))
			|| (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_');
	}
}

const EKeys::FDetails* EKeys::GetKeyDetails(const FKey& Key)
{
	return GetKeyDetailsTable().Find(Key.GetFName());
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
	for (const auto& Pair : GetKeyDetailsTable())
	{
		OutKeys.Add(FKey(Pair.Key));
	}
}

bool FKey::IsValid() const
{
	return !KeyName.IsNone() && EKeys::GetKeyDetails(*this) != nullptr;
}

bool FKey::IsGamepadKey() const
{
	return HasFlag(*this, FKeyDetails::GamepadKey);
}

bool FKey::IsMouseButton() const
{
	return HasFlag(*this, FKeyDetails::MouseButton);
}

bool FKey::IsModifierKey() const
{
	return HasFlag(*this, FKeyDetails::ModifierKey);
}

bool FKey::IsAxis1D() const
{
	return HasFlag(*this, FKeyDetails::Axis1D);
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
	if (const EKeys::FDetails* Details = EKeys::GetKeyDetails(*this))
	{
		return bLongDisplayName ? Details->LongDisplayName : Details->ShortDisplayName;
	}
	// An unknown key still shows what it is called.
	return FText::AsCultureInvariant(KeyName.IsNone() ? FString() : KeyName.ToString());
}

bool FKey::ExportTextItem(FString& ValueStr, const FKey& DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += KeyName.IsNone() ? FString(TEXT("None")) : KeyName.ToString();
	return true;
}

// Reads a key name, plain or in double quotes, and moves Buffer past it. From SpaceBar,Next it
// takes SpaceBar and stops at the comma; on an empty name or a missing end quote it returns false
// with Buffer and KeyName unchanged. The name is not checked against the table.
bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	const TCHAR* Cursor = Buffer;
	const bool bQuoted = *Cursor == TEXT('"');
	if (bQuoted)
	{
		++Cursor;
	}
	const TCHAR* Start = Cursor;
	while (IsKeyNameChar(*Cursor))
	{
		++Cursor;
	}
	if (Cursor == Start || (bQuoted && *Cursor != TEXT('"')))
	{
		return false;
	}
	KeyName = FName(*FString(int32(Cursor - Start), Start));
	Buffer = bQuoted ? Cursor + 1 : Cursor;
	return true;
}
