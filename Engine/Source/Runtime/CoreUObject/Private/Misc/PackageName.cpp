/*
 * Turns long package names such as "/Game/Maps/A" into file names under a content folder, and
 * splits object paths by text alone. Conversion checks the name, cuts off its root, finds that
 * root's content folder and appends the rest plus an extension; the existence check repeats this
 * for the asset and map extensions. Registered mount points live in one shared list that is
 * searched before the built-in roots, so registering or removing one changes what later
 * conversions return. The splitting functions touch neither the list nor the disk.
 */
#include "Misc/PackageName.h"

#include "Misc/Paths.h"

namespace
{
	struct FMountPoint
	{
		FString RootPath;
		FString ContentPath;
	};

	// The list is built on first use, so a mount point can be registered while other statics are
	// still being initialised.
	TArray<FMountPoint>& RegisteredMountPoints()
	{
		static TArray<FMountPoint> MountPoints;
		return MountPoints;
	}

	bool IsValidSegmentChar(TCHAR Char)
	{
		return (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z'))
			|| (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_') || Char == TEXT('-');
	}

	// "/Root/" of a long package name.
	FString GetRootPath(const FString& LongPackageName)
	{
		// The search starts at 1 to step over the leading slash: "/Game/Maps/A" finds the slash at
		// 5 and gives "/Game/".
		int32 Slash = LongPackageName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
		return Slash == INDEX_NONE ? FString() : LongPackageName.Left(Slash + 1);
	}

	// The content folder of a mount root, ending in '/', or empty. The default roots are worked out on every call
	// because FPaths reads the root from the environment, which tests change.
	FString FindContentPath(const FString& RootPath)
	{
		for (const FMountPoint& MountPoint : RegisteredMountPoints())
		{
			if (MountPoint.RootPath.Equals(RootPath, ESearchCase::IgnoreCase))
			{
				// Newer registrations sit nearer the front, so the latest one for a root wins.
				return MountPoint.ContentPath;
			}
		}
		if (RootPath == TEXT("/Game/"))
		{
			return FPaths::ProjectContentDir();
		}
		if (RootPath == TEXT("/Engine/"))
		{
			return FPaths::EngineContentDir();
		}
		// These roots have no content folder, and the empty result makes the file name conversion
		// fail.
		if (RootPath == TEXT("/Script/") || RootPath == TEXT("/Temp/"))
		{
			return FString();
		}
		// Other roots are taken as plugin names. Mid drops both slashes: "/Foo/" has length 5, so
		// Mid(1, 3) gives "Foo".
		const FString PluginContent = FPaths::Combine(FPaths::ProjectPluginsDir(), RootPath.Mid(1, RootPath.Len() - 2), TEXT("Content/"));
		return FPaths::DirectoryExists(PluginContent) ? PluginContent : FString();
	}
}

const FString& FPackageName::GetAssetPackageExtension()
{
	static const FString Extension(TEXT(".uasset.txt"));
	return Extension;
}

const FString& FPackageName::GetMapPackageExtension()
{
	static const FString Extension(TEXT(".umap.txt"));
	return Extension;
}

bool FPackageName::IsValidLongPackageName(const FString& InLongPackageName)
{
	// At least "/Root/Name": two non-empty segments, each made of the allowed characters.
	if (!InLongPackageName.StartsWith(TEXT("/")))
	{
		return false;
	}
	int32 Segments = 0;
	int32 SegmentLength = 0;
	// The loop runs one step past the last character so that the end closes a segment just as a
	// slash does. In "/Game/A" the slash at 5 closes "Game" and the end at 7 closes "A".
	for (int32 Index = 1; Index <= InLongPackageName.Len(); ++Index)
	{
		if (Index == InLongPackageName.Len() || InLongPackageName[Index] == TEXT('/'))
		{
			// Doubled slashes and a trailing slash both end up here, as in "/Game//A" and
			// "/Game/".
			if (SegmentLength == 0)
			{
				return false;
			}
			++Segments;
			SegmentLength = 0;
		}
		else if (IsValidSegmentChar(InLongPackageName[Index]))
		{
			++SegmentLength;
		}
		else
		{
			return false;
		}
	}
	// A root alone, such as "/Game", has one segment and is not a package name.
	return Segments >= 2;
}

// OutFilename is written only on success. The file need not exist.
bool FPackageName::TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
	const FString& InExtension)
{
	if (!IsValidLongPackageName(InLongPackageName))
	{
		return false;
	}
	const FString RootPath = GetRootPath(InLongPackageName);
	const FString ContentPath = FindContentPath(RootPath);
	if (ContentPath.IsEmpty())
	{
		return false;
	}
	// For "/Game/Maps/A" the root is 6 characters long, so "Maps/A" is joined to the content
	// folder and the extension follows.
	OutFilename = FPaths::Combine(ContentPath, InLongPackageName.RightChop(RootPath.Len())) + InExtension;
	return true;
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, FString* OutFilename)
{
	// The asset extension is tried first, so an asset hides a map of the same name.
	for (const FString* Extension : {&GetAssetPackageExtension(), &GetMapPackageExtension()})
	{
		FString Filename;
		if (TryConvertLongPackageNameToFilename(LongPackageName, Filename, *Extension) && FPaths::FileExists(Filename))
		{
			if (OutFilename)
			{
				*OutFilename = Filename;
			}
			return true;
		}
	}
	return false;
}

// Cuts at the first dot, or at the first colon when there is no dot: "/Game/A.B:C" gives
// "/Game/A". A path with neither comes back whole.
FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	int32 Colon = INDEX_NONE;
	InObjectPath.FindChar(TEXT('.'), Dot);
	InObjectPath.FindChar(TEXT(':'), Colon);
	const int32 End = Dot != INDEX_NONE ? Dot : Colon;
	return End == INDEX_NONE ? InObjectPath : InObjectPath.Left(End);
}

// Takes what lies between the first dot and the next colon: "/Game/A.B:C" gives "B". Without a dot
// the object is taken to be named after its package, so "/Game/A" gives "A".
FString FPackageName::ObjectPathToObjectName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	if (!InObjectPath.FindChar(TEXT('.'), Dot))
	{
		return GetShortName(ObjectPathToPackageName(InObjectPath));
	}
	FString Name = InObjectPath.RightChop(Dot + 1);
	int32 Colon = INDEX_NONE;
	return Name.FindChar(TEXT(':'), Colon) ? Name.Left(Colon) : Name;
}

FString FPackageName::GetShortName(const FString& InLongPackageName)
{
	int32 Slash = INDEX_NONE;
	return InLongPackageName.FindLastChar(TEXT('/'), Slash) ? InLongPackageName.RightChop(Slash + 1) : InLongPackageName;
}

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	int32 Slash = INDEX_NONE;
	return InLongPackageName.FindLastChar(TEXT('/'), Slash) ? InLongPackageName.Left(Slash) : FString();
}

// RootPath is stored as given and must have the form "/Root/", since that is what lookups compare
// it with. Inserting at the front lets a new mount point override an older one for the same root.
void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	FString Content = ContentPath;
	FPaths::NormalizeDirectoryName(Content);
	RegisteredMountPoints().Insert(FMountPoint{RootPath, Content + TEXT("/")}, 0);
}

// The content folder must go through the same normalising as in RegisterMountPoint, or the
// comparison would miss it. One call removes one entry, so a pair registered twice must be removed
// twice.
void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	FString Content = ContentPath;
	FPaths::NormalizeDirectoryName(Content);
	Content += TEXT("/");
	TArray<FMountPoint>& MountPoints = RegisteredMountPoints();
	for (int32 Index = 0; Index < MountPoints.Num(); ++Index)
	{
		if (MountPoints[Index].RootPath.Equals(RootPath, ESearchCase::IgnoreCase) && MountPoints[Index].ContentPath == Content)
		{
			MountPoints.RemoveAt(Index);
			return;
		}
	}
}
