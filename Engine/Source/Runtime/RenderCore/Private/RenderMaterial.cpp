/*
 * Turns a program name into its enum value by searching a fixed table, ignoring case.
 */
#include "RenderMaterial.h"

bool FindShaderProgram(const FString& Name, EShaderProgram& OutProgram)
{
	static const TPair<const TCHAR*, EShaderProgram> Programs[] = {
		{TEXT("DefaultLit"), EShaderProgram::DefaultLit},
		{TEXT("Unlit"), EShaderProgram::Unlit},
		{TEXT("Terrain"), EShaderProgram::Terrain},
		{TEXT("TerrainSimple"), EShaderProgram::TerrainSimple},
		{TEXT("Water"), EShaderProgram::Water},
	};
	for (const TPair<const TCHAR*, EShaderProgram>& Program : Programs)
	{
		if (Name.Equals(Program.Key, ESearchCase::IgnoreCase))
		{
			OutProgram = Program.Value;
			return true;
		}
	}
	// OutProgram keeps the caller's value when no name matches.
	return false;
}
