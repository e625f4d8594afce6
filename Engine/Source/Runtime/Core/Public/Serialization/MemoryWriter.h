#pragma once

#include "Serialization/Archive.h"

// Appends to (or overwrites from Offset in) a byte array it does not own.
class CORE_API FMemoryWriter : public FArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent = false, bool bSetOffset = false);

	virtual void Serialize(void* Data, int64 Num) override;
	virtual int64 Tell() override { return Offset; }
	virtual int64 TotalSize() override { return Bytes.Num(); }
	virtual void Seek(int64 InPos) override;
	virtual FString GetArchiveName() const override { return TEXT("FMemoryWriter"); }

private:
	TArray<uint8>& Bytes;
	int64 Offset = 0;
};
