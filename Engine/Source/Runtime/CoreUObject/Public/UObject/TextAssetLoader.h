#pragma once

#include "CoreMinimal.h"

class UObject;

/*
 * Text assets: one file per asset, <content folder>/<Folder>/<Name>.uasset.txt, the object "/<Mount>/<Folder>/<Name>.<Name>".
 *
 *     ; Lines starting with ';' are comments; blank lines are ignored.
 *     Class=/Script/TessaryTerrain.TessaryTerrainProfile
 *     Seed=42
 *     DisplayName="Green hills"
 *     Octaves=(Frequency=0.01,Amplitude=120.0)
 *     Biomes=((Name="Meadow",Weight=1.0),(Name="Rock",Weight=0.5))
 *     +Trees=/TessaryTerrain/Meshes/SM_Tree.SM_Tree
 *     +Trees=/TessaryTerrain/Meshes/SM_Pine.SM_Pine
 *     +Materials=(Grass, /TessaryTerrain/Materials/M_Grass.M_Grass)
 *
 * - The first line that is not a comment names the class: "Class=<class path>"; the class must not be abstract.
 * - Every other line is "Key=Value" or "+Key=Value". Key is a property name (case does not matter). "Key=" sets the
 *   whole value in the engine's property-text form: numbers, True/False, enum names, strings bare or in double
 *   quotes (\" \\ \n \t escapes), structs "(A=1,B=(C=2),D="x")", arrays "(1,2,3)", maps "((K1,V1),(K2,V2))".
 *   "+Key=" adds one element to an array or set, or one "(Key,Value)" pair to a map. Nothing may follow a value.
 * - Object references are object paths; the asset they name is loaded first. An asset that needs itself, directly
 *   or through others, does not load.
 * - Properties not given keep the class defaults. An unknown key prints a message naming the file and line and is
 *   skipped (a stale property), but the asset still loads. Any other mistake (no class line, a line without '=', a
 *   value that does not parse) prints one message naming the file and line, and the asset does not load.
 * - A class asset derives a class from another one: its class line is "Class=/Script/CoreUObject.Class", its second
 *   line "ParentClass=<class path>", and the file <Name>.uasset.txt holds the class "/<Mount>/<Folder>/<Name>.<Name>_C".
 *   "+Components=(Name=<name>,Class=<class path>)" adds a default subobject to those the parent's constructor makes.
 *   Its other lines set defaults of the class default object ("Component.Property=" a property of one of its default
 *   subobjects); the class's objects are constructed as the parent's and then take these defaults.
 * - PostLoad runs once every property is set; the asset's package holds the file name (UPackage::FileName), so a
 *   class can read files that sit beside its asset there.
 */
struct COREUOBJECT_API FTextAssetLoader
{
	static constexpr const TCHAR* GeneratedClassSuffix = TEXT("_C");

	// Loads the asset in Filename as the object ObjectPath. Null when the file is malformed (with the message);
	// nothing of a failed load stays findable.
	static UObject* Load(const FString& Filename, const FString& ObjectPath);
};
