/*
 * Fills an object's config properties from the ini files held by GConfig. LoadObjectConfig settles
 * the class, file and section, gathers the values of each property's key and passes them to
 * ImportConfigProperty, which parses them and reports failures. A missing cache, file, section or
 * key is no error: the property keeps its value.
 */
#include "ConfigImport.h"

#include "MalformedInput.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/PropertyTextImport.h"
#include "UObject/UnrealType.h"

namespace
{
	// Joins the files a config was combined from, as in "A.ini + B.ini", so a message names them
	// all; without any it gives the requested name.
	FString DescribeConfigFile(const FConfigFile* File, const FString& Filename)
	{
		return File && !File->SourceFiles.IsEmpty() ? FString::Join(File->SourceFiles, TEXT(" + ")) : Filename;
	}

	// Values must not be empty, since a property that is no container reads Values[0].
	void ImportConfigProperty(UObject* Object, FProperty* Property, const TArray<FConfigValue>& Values, const FString& Source,
		const FString& Section)
	{
		FString Error;
		bool bImported = false;
		if (FPropertyTextImport::IsContainer(Property))
		{
			TArray<FString> Elements;
			for (const FConfigValue& Value : Values)
			{
				Elements.Add(Value.GetValue());
			}
			bImported = FPropertyTextImport::ImportElements(Property, Object, Elements, Object, Error);
		}
		else
		{
			bImported = FPropertyTextImport::ImportValue(Property, Object, Values[0].GetValue(), FPropertyTextImport::EMode::Replace,
				Object, Error);
		}
		if (!bImported)
		{
			ReportMalformed(Source, FString::Printf(TEXT("[%s] %s; default kept"), *Section, *Error));
		}
	}
}

void LoadObjectConfig(UObject* Object, UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	UClass* Class = ConfigClass ? ConfigClass : Object->GetClass();
	if (!Class->HasAnyClassFlags(CLASS_Config) || !GConfig)
	{
		return;
	}
	const FString ConfigFilename = Filename && *Filename ? FString(Filename) : Class->GetConfigName();
	// "None" is how an empty FName prints, so it counts as having no config file.
	if (ConfigFilename.IsEmpty() || ConfigFilename == TEXT("None"))
	{
		return;
	}
	const FConfigFile* File = GConfig->Find(ConfigFilename);
	if (!File)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		FProperty* Property = *It;
		if (!Property->HasAnyPropertyFlags(CPF_Config) || (PropertyToLoad && Property != PropertyToLoad))
		{
			continue;
		}
		// For a property declared in Base and loaded for Derived, the section is Derived's path,
		// or Base's if the property is global config.
		const UClass* SectionClass = Property->HasAnyPropertyFlags(CPF_GlobalConfig) ? Property->GetOwnerClass() : Class;
		const FString Section = SectionClass->GetPathName();
		const FConfigSection* Found = File->FindSection(Section);
		TArray<FConfigValue> Values;
		if (Found)
		{
			Found->MultiFind(Property->GetFName(), Values, /*bMaintainOrder=*/true);
		}
		// Without this check a container whose key is absent would be imported from an empty list
		// instead of keeping its default.
		if (!Values.IsEmpty())
		{
			ImportConfigProperty(Object, Property, Values, DescribeConfigFile(File, ConfigFilename), Section);
		}
	}
}

FString GetObjectDefaultConfigFilename(const UObject* Object)
{
	return FPaths::SourceConfigDir() + TEXT("Default") + Object->GetClass()->GetConfigName() + TEXT(".ini");
}
