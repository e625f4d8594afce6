#pragma once

#include "CoreMinimal.h"

class FProperty;
class UClass;
class UObject;

// UObject::LoadConfig: the CPF_Config properties of the object from the section "[<class path>]" (e.g.
// "[/Script/TessaryTerrain.TessaryTerrainSettings]") of the class's config file, or of Filename. A global-config
// property reads the section of the class that declares it. An array, set or map takes one element (a map one
// "(Key,Value)" pair) from each value of its key, in file order; anything else takes the key's first value. A value
// that does not parse prints a message naming the file and key and leaves the property as it was.
void LoadObjectConfig(UObject* Object, UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad);
// <root>/Config/Default<ConfigName>.ini
FString GetObjectDefaultConfigFilename(const UObject* Object);
