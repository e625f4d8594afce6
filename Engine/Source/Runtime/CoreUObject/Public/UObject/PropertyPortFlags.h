#pragma once

// How property text is written and read.
enum EPropertyPortFlags
{
	PPF_None = 0,
	PPF_Localized = 1 << 0,
	// Inside a struct, array or map: strings and names are quoted.
	PPF_Delimited = 1 << 1,
	PPF_CheckReferences = 1 << 2,
	PPF_ExportsNotFullyQualified = 1 << 3,
	PPF_AttemptNonQualifiedSearch = 1 << 4,
	PPF_RestrictImportTypes = 1 << 5,
	PPF_SubobjectsOnly = 1 << 8,
	PPF_DeepComparison = 1 << 9,
	PPF_DeepCompareInstances = 1 << 10,
	PPF_Copy = 1 << 11,
	PPF_Duplicate = 1 << 12,
	PPF_SimpleObjectText = 1 << 13,
	PPF_ParsingDefaultProperties = 1 << 15,
	PPF_IncludeTransient = 1 << 17,
	PPF_PropertyWindow = 1 << 19,
	PPF_DebugDump = 1 << 21,
	PPF_ConsoleVariable = 1 << 26,
	PPF_ExportCpp = 1 << 30,
};
