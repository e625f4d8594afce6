/*
 * Holds process-wide application state: frame timing values, a replaceable project name and a
 * command-line check for unattended runs.
 */
#include "Misc/App.h"

#include "Containers/UnrealString.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

double FApp::DeltaTime = 1.0 / 30.0;
double FApp::CurrentTime = 0.0;
double FApp::FixedDeltaTime = 1.0 / 30.0;
bool FApp::bUseFixedTimeStep = false;

namespace
{
	FString& ProjectName()
	{
		// Built on first use, so static initialisers elsewhere may call this.
		static FString Name = TEXT("TessaryDemo");
		return Name;
	}
}

const TCHAR* FApp::GetProjectName()
{
	return *ProjectName();
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	ProjectName() = InProjectName;
}

bool FApp::IsUnattended()
{
	return FParse::Param(FCommandLine::Get(), TEXT("unattended"));
}
