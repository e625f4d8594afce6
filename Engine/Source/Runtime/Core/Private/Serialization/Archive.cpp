/*
 * Turns bools, strings and raw bytes into a flat byte stream and back. The operators work in both
 * directions through Serialize, which the memory writer implements by growing a byte array and the
 * memory reader by copying out of one. Failures are not returned but kept in the archive's error
 * flag, so callers check that after loading.
 */
#include "Serialization/Archive.h"

#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <cstring>

FArchive& FArchive::operator<<(FName& Value)
{
	// Plain archives have no name table; archives that carry names override this.
	SetError();
	return *this;
}

FArchive& FArchive::operator<<(UObject*& Value)
{
	// Plain archives cannot carry object references; archives that resolve them override this.
	SetError();
	return *this;
}

bool FArchive::IsCountPlausible(int64 Count, int64 BytesPerElement)
{
	// Divides instead of multiplying so that a huge count cannot overflow. With 10 bytes left and
	// 4 per element the limit is 2, so a count of 3 fails.
	if (Count < 0 || (BytesPerElement > 0 && Count > RemainingBytes() / BytesPerElement))
	{
		SetError();
		return false;
	}
	return true;
}

FArchive& FArchive::operator<<(bool& Value)
{
	// Stored as four bytes, as the engine does; anything but 0 or 1 is corrupt.
	uint32 Word = Value ? 1u : 0u;
	Serialize(&Word, sizeof(Word));
	if (IsLoading())
	{
		if (Word > 1)
		{
			SetError();
		}
		Value = Word == 1;
	}
	return *this;
}

FArchive& FArchive::operator<<(FString& Value)
{
	// UTF-16 code units with their terminator, preceded by the negated count (the engine's wide-string form).
	if (IsLoading())
	{
		int32 SaveNum = 0;
		*this << SaveNum;
		Value.Empty();
		if (IsError() || SaveNum == 0)
		{
			return *this;
		}
		// Widened before negating, because the lowest int32 has no positive counterpart. A count
		// of -3 means three two-byte units, terminator included; a positive count means one byte
		// per character.
		const int64 Units = SaveNum < 0 ? -int64(SaveNum) : int64(SaveNum);
		const int64 UnitSize = SaveNum < 0 ? 2 : 1;
		if (!IsCountPlausible(Units, UnitSize))
		{
			return *this;
		}
		TArray<TCHAR>& Chars = Value.GetCharArray();
		Chars.SetNumUninitialized(int32(Units));
		if (UnitSize == 2)
		{
			Serialize(Chars.GetData(), Units * 2);
		}
		else
		{
			for (int64 Index = 0; Index < Units; ++Index)
			{
				uint8 Byte = 0;
				Serialize(&Byte, 1);
				Chars[int32(Index)] = TCHAR(Byte);
			}
		}
		// The count is at least 1 here, so Last has an element to read.
		if (IsError() || Chars.Last() != 0)
		{
			SetError();
			Value.Empty();
		}
		return *this;
	}
	int32 SaveNum = Value.Len() ? -(Value.Len() + 1) : 0;
	*this << SaveNum;
	if (SaveNum != 0)
	{
		Serialize(const_cast<TCHAR*>(*Value), int64(Value.Len() + 1) * 2);
	}
	return *this;
}

FMemoryWriter::FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent, bool bSetOffset)
	: Bytes(InBytes), Offset(bSetOffset ? InBytes.Num() : 0)
{
	SetIsSaving(true);
	SetIsPersistent(bIsPersistent);
}

void FMemoryWriter::Serialize(void* Data, int64 Num)
{
	if (Num <= 0)
	{
		return;
	}
	const int64 End = Offset + Num;
	// Only the part past the end is added: writing 4 bytes at offset 8 of 10 overwrites 2 and
	// appends 2.
	if (End > Bytes.Num())
	{
		Bytes.AddUninitialized(int32(End - Bytes.Num()));
	}
	std::memcpy(Bytes.GetData() + Offset, Data, size_t(Num));
	Offset = End;
}

void FMemoryWriter::Seek(int64 InPos)
{
	Offset = InPos < 0 ? 0 : (InPos > Bytes.Num() ? Bytes.Num() : InPos);
}

FMemoryReader::FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent)
	: Bytes(InBytes)
{
	SetIsLoading(true);
	SetIsPersistent(bIsPersistent);
}

void FMemoryReader::Serialize(void* Data, int64 Num)
{
	if (Num <= 0)
	{
		return;
	}
	// After one error every further non-empty read yields zeros and leaves Offset where it is, so
	// callers never see uninitialized data.
	if (IsError() || Num > Bytes.Num() - Offset)
	{
		SetError();
		std::memset(Data, 0, size_t(Num));
		return;
	}
	std::memcpy(Data, Bytes.GetData() + Offset, size_t(Num));
	Offset += Num;
}

void FMemoryReader::Seek(int64 InPos)
{
	if (InPos < 0 || InPos > Bytes.Num())
	{
		SetError();
		return;
	}
	Offset = InPos;
}
