#pragma once

#include "Serialization/ArchiveProxy.h"

// Names travel as their strings.
class COREUOBJECT_API FNameAsStringProxyArchive : public FArchiveProxy
{
public:
	using FArchiveProxy::FArchiveProxy;

	using FArchiveProxy::operator<<;
	virtual FArchive& operator<<(FName& Value) override;
};

// Names as strings and objects as their path names ("" for null), so the bytes mean the same in another run. A
// path that is not in memory is loaded when bLoadIfFindFails, else read as null.
class COREUOBJECT_API FObjectAndNameAsStringProxyArchive : public FNameAsStringProxyArchive
{
public:
	FObjectAndNameAsStringProxyArchive(FArchive& InInnerArchive, bool bInLoadIfFindFails);

	using FNameAsStringProxyArchive::operator<<;
	virtual FArchive& operator<<(UObject*& Value) override;

	bool bLoadIfFindFails;
};
