#pragma once

#include "Serialization/Archive.h"

// An archive that passes everything to another; subclasses change what they need (names, objects). It starts with
// the inner archive's direction and flags, and takes on the inner archive's errors.
class COREUOBJECT_API FArchiveProxy : public FArchive
{
public:
	explicit FArchiveProxy(FArchive& InInnerArchive);

	using FArchive::operator<<;
	virtual void Serialize(void* Data, int64 Num) override;
	virtual int64 Tell() override { return InnerArchive.Tell(); }
	virtual int64 TotalSize() override { return InnerArchive.TotalSize(); }
	virtual void Seek(int64 InPos) override;
	virtual FString GetArchiveName() const override { return InnerArchive.GetArchiveName(); }
	virtual FArchive& operator<<(FName& Value) override;
	virtual FArchive& operator<<(UObject*& Value) override;

protected:
	void TakeInnerError();

	FArchive& InnerArchive;
};
