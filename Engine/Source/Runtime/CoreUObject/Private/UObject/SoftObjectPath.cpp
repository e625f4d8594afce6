/*
 * Converts between objects and text paths. A path is held as an asset part plus an optional
 * subobject part, which SetPath splits at the first ':' and ToString joins again. Construction
 * from an object, text import and loading from an archive all go through SetPath, so they accept
 * the same forms. FSoftObjectPtr tries its weak pointer first, then ResolveObject, which only
 * finds objects already in memory, and LoadSynchronous goes on to the function set by
 * FSoftObjectPathLoader::Install.
 */
#include "UObject/SoftObjectPath.h"

#include "PropertyText.h"
#include "Serialization/Archive.h"
#include "UObject/Class.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/SoftObjectPtr.h"

namespace
{
	FSoftObjectPathLoader::FLoadFunction& Loader()
	{
		static FSoftObjectPathLoader::FLoadFunction Function = nullptr;
		return Function;
	}
}

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
	{
		SetPath(Object->GetPathName());
	}
}

FString FSoftObjectPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return SubPathString.IsEmpty() ? AssetPathName.ToString() : AssetPathName.ToString() + TEXT(":") + SubPathString;
}

FString FSoftObjectPath::GetLongPackageName() const
{
	const FString Path = AssetPathName.ToString();
	int32 Dot = INDEX_NONE;
	// "/Game/A.B" gives "/Game/A"; a path without a dot is taken to be a package name and returned
	// whole.
	return Path.FindChar(TEXT('.'), Dot) ? Path.Left(Dot) : Path;
}

FString FSoftObjectPath::GetAssetName() const
{
	const FString Path = AssetPathName.ToString();
	int32 Dot = INDEX_NONE;
	return Path.FindChar(TEXT('.'), Dot) ? Path.Mid(Dot + 1) : FString();
}

void FSoftObjectPath::SetPath(const FString& Path)
{
	FString Clean = Path;
	Clean.TrimStartAndEndInline();
	// Class'Path' form.
	int32 Quote = INDEX_NONE;
	// For "Class'/Game/A.A'" the quote is at 5 and the length is 16, so Mid(6, 9) keeps
	// "/Game/A.A". The length test stops a single trailing quote from counting as both the opening
	// and the closing one.
	if (Clean.FindChar(TEXT('\''), Quote) && Clean.EndsWith(TEXT("'")) && Clean.Len() > Quote + 1)
	{
		Clean = Clean.Mid(Quote + 1, Clean.Len() - Quote - 2);
	}
	if (Clean.IsEmpty() || Clean == TEXT("None"))
	{
		Reset();
		return;
	}
	int32 Colon = INDEX_NONE;
	if (Clean.FindChar(TEXT(':'), Colon))
	{
		AssetPathName = FName(*Clean.Left(Colon));
		SubPathString = Clean.Mid(Colon + 1);
	}
	else
	{
		AssetPathName = FName(*Clean);
		SubPathString.Empty();
	}
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	if (UObject* Loaded = ResolveObject())
	{
		return Loaded;
	}
	return IsNull() ? nullptr : FSoftObjectPathLoader::Load(*this);
}

bool FSoftObjectPath::ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	const FString Path = IsNull() ? FString(TEXT("None")) : ToString();
	if (PortFlags & PPF_Delimited)
	{
		PropertyText::AppendQuoted(ValueStr, Path);
	}
	else
	{
		ValueStr += Path;
	}
	return true;
}

bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	FString Token;
	const TCHAR* End = PropertyText::ReadToken(PropertyText::SkipWhitespace(Buffer), Token, true);
	if (!End)
	{
		// Buffer and the current path are left untouched when no token can be read.
		return false;
	}
	SetPath(Token);
	Buffer = End;
	return true;
}

bool FSoftObjectPath::Serialize(FArchive& Ar)
{
	FString Path = ToString();
	Ar << Path;
	if (Ar.IsLoading())
	{
		// While loading, the archive has replaced the text taken from the old value, so the path
		// is split afresh.
		SetPath(Path);
	}
	return true;
}

FArchive& operator<<(FArchive& Ar, FSoftObjectPath& Path)
{
	Path.Serialize(Ar);
	return Ar;
}

FSoftClassPath::FSoftClassPath(const UClass* InClass) : FSoftObjectPath(static_cast<const UObject*>(InClass))
{
}

UClass* FSoftClassPath::ResolveClass() const
{
	return Cast<UClass>(ResolveObject());
}

UClass* FSoftClassPath::TryLoadClass() const
{
	return Cast<UClass>(TryLoad());
}

void FSoftObjectPathLoader::Install(FLoadFunction Load)
{
	Loader() = Load;
}

UObject* FSoftObjectPathLoader::Load(const FSoftObjectPath& Path)
{
	// With no load function installed, this can only return what is already in memory.
	return Loader() ? Loader()(Path) : Path.ResolveObject();
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	ObjectID = FSoftObjectPath(Object);
	WeakPtr = Object;
	return *this;
}

UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Cached = WeakPtr.Get())
	{
		return Cached;
	}
	UObject* Resolved = ObjectID.ResolveObject();
	// The cache is refreshed even from a const method. A null result is stored too, so the next
	// call looks the path up again and can find an object made since.
	WeakPtr = Resolved;
	return Resolved;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Loaded = Get())
	{
		return Loaded;
	}
	UObject* Loaded = ObjectID.TryLoad();
	WeakPtr = Loaded;
	return Loaded;
}
