/*
 * Wraps another archive and passes reads and writes through to it, with variants that store names
 * and object references as strings. The flags are copied once, at construction, so later changes
 * to them on either archive do not reach the other. Errors are copied outwards after each
 * forwarded call.
 */
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include "UObject/AssetRegistry.h"
#include "UObject/Object.h"

FArchiveProxy::FArchiveProxy(FArchive& InInnerArchive)
	: InnerArchive(InInnerArchive)
{
	SetIsLoading(InInnerArchive.IsLoading());
	SetIsPersistent(InInnerArchive.IsPersistent());
	ArIsSaveGame = InInnerArchive.ArIsSaveGame;
	TakeInnerError();
}

// Copies an error one way only: an error set on the proxy does not reach the inner archive here.
void FArchiveProxy::TakeInnerError()
{
	if (InnerArchive.IsError())
	{
		SetError();
	}
}

void FArchiveProxy::Serialize(void* Data, int64 Num)
{
	InnerArchive.Serialize(Data, Num);
	TakeInnerError();
}

void FArchiveProxy::Seek(int64 InPos)
{
	InnerArchive.Seek(InPos);
	TakeInnerError();
}

FArchive& FArchiveProxy::operator<<(FName& Value)
{
	InnerArchive << Value;
	TakeInnerError();
	return *this;
}

FArchive& FArchiveProxy::operator<<(UObject*& Value)
{
	InnerArchive << Value;
	TakeInnerError();
	return *this;
}

FArchive& FNameAsStringProxyArchive::operator<<(FName& Value)
{
	FString Text = IsLoading() ? FString() : Value.ToString();
	*this << Text;
	if (IsLoading())
	{
		// After a failed read Text cannot be relied on, so the name is reset.
		Value = IsError() ? FName() : FName(*Text);
	}
	return *this;
}

FObjectAndNameAsStringProxyArchive::FObjectAndNameAsStringProxyArchive(FArchive& InInnerArchive, bool bInLoadIfFindFails)
	: FNameAsStringProxyArchive(InInnerArchive), bLoadIfFindFails(bInLoadIfFindFails)
{
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(UObject*& Value)
{
	// A null reference is written as an empty path, which reads back as null.
	FString Path = IsLoading() || !Value ? FString() : Value->GetPathName();
	*this << Path;
	if (IsLoading())
	{
		Value = nullptr;
		if (!IsError() && !Path.IsEmpty())
		{
			// An object already in memory is preferred; loading is tried only if none is found or
			// the one found is no longer valid.
			Value = StaticFindObject(nullptr, nullptr, *Path);
			if (!IsValid(Value))
			{
				Value = bLoadIfFindFails ? FAssetRegistry::Get().LoadObject(nullptr, Path) : nullptr;
			}
		}
	}
	return *this;
}
