#pragma once

#include "Serialization/Archive.h"

// Reads a byte array it does not own; reading past the end sets the error and yields zero bytes.
class CORE_API FMemoryReader : public FArchive
{
public:
	explicit FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent = false);

	virtual void Serialize(void* Data, int64 Num) override;
	virtual int64 Tell() override { return Offset; }
	virtual int64 TotalSize() override { return Bytes.Num(); }
	virtual void Seek(int64 InPos) override;
	virtual FString GetArchiveName() const override { return TEXT("FMemoryReader"); }

private:
	const TArray<uint8>& Bytes;
	int64 Offset = 0;
};
