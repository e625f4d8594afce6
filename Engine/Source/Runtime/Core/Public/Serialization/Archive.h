#pragma once

#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

class FName;
class UObject;

// A byte stream that both writes and reads with the same operator<<, so one function serialises both ways.
// Readers validate every count against the bytes left and turn bad data into an error, never into a crash.
class CORE_API FArchive
{
public:
	virtual ~FArchive() = default;

	virtual void Serialize(void* Data, int64 Num) = 0;
	virtual int64 Tell() { return 0; }
	virtual int64 TotalSize() { return 0; }
	virtual void Seek(int64 InPos) {}
	virtual FString GetArchiveName() const { return TEXT("FArchive"); }

	virtual FArchive& operator<<(FName& Value);
	virtual FArchive& operator<<(UObject*& Value);

	bool AtEnd() { return Tell() >= TotalSize(); }
	int64 RemainingBytes() { return TotalSize() - Tell(); }

	bool IsLoading() const { return bArIsLoading; }
	bool IsSaving() const { return bArIsSaving; }
	bool IsError() const { return bArIsError; }
	bool IsPersistent() const { return bArIsPersistent; }
	void SetIsLoading(bool bLoading) { bArIsLoading = bLoading; bArIsSaving = !bLoading; }
	void SetIsSaving(bool bSaving) { bArIsSaving = bSaving; bArIsLoading = !bSaving; }
	void SetIsPersistent(bool bPersistent) { bArIsPersistent = bPersistent; }
	void SetError() { bArIsError = true; }
	void ClearError() { bArIsError = false; }

	// Set while writing or reading a save game: only save-game properties travel.
	bool ArIsSaveGame = false;

	// A reader's guard for a count about to be read: false (and the archive in error) when the count is negative
	// or needs more bytes than are left.
	bool IsCountPlausible(int64 Count, int64 BytesPerElement);

	FArchive& operator<<(bool& Value);
	FArchive& operator<<(FString& Value);

	template <typename T>
	std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, FArchive&> operator<<(T& Value)
	{
		// Little-endian on every platform this runs on; the bytes are written as they are in memory.
		Serialize(&Value, sizeof(T));
		return *this;
	}

protected:
	bool bArIsLoading = false;
	bool bArIsSaving = false;
	bool bArIsError = false;
	bool bArIsPersistent = false;
};

template <typename ElementType, typename AllocatorType>
FArchive& operator<<(FArchive& Ar, TArray<ElementType, AllocatorType>& Array)
{
	int32 Num = Array.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		// Each element takes at least one byte on the wire, which bounds what a corrupt count can allocate.
		if (Ar.IsError() || !Ar.IsCountPlausible(Num, 1))
		{
			Array.Empty();
			return Ar;
		}
		Array.Empty(Num);
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			Ar << Array.AddDefaulted_GetRef();
		}
		if (Ar.IsError())
		{
			Array.Empty();
		}
		return Ar;
	}
	for (ElementType& Element : Array)
	{
		Ar << Element;
	}
	return Ar;
}
