/*
 * Keeps the process command line in a state object built on first use, and can assemble one from
 * argv. The current text may be replaced or extended, while the original is fixed by the first
 * Set.
 */
#include "Misc/CommandLine.h"

#include "Containers/StringConv.h"

namespace
{
	struct FCommandLineState
	{
		FString Current;
		FString Original;
		bool bInitialized = false;
	};

	FCommandLineState& GetState()
	{
		static FCommandLineState State;
		return State;
	}

	// Quotes only the value of a Name=Value argument, so -Name=My Game becomes -Name="My Game".
	// Other arguments with a space are quoted whole.
	FString QuoteArgument(const FString& Argument)
	{
		if (!Argument.Contains(TEXT(" ")))
		{
			return Argument;
		}
		FString Name;
		FString Value;
		if (Argument.Split(TEXT("="), &Name, &Value))
		{
			return Name + TEXT("=\"") + Value + TEXT("\"");
		}
		return TEXT("\"") + Argument + TEXT("\"");
	}
}

const TCHAR* FCommandLine::Get()
{
	return *GetState().Current;
}

const TCHAR* FCommandLine::GetOriginal()
{
	return *GetState().Original;
}

bool FCommandLine::IsInitialized()
{
	return GetState().bInitialized;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& State = GetState();
	State.Current = NewCommandLine;
	// Later calls, like Append, change only Current.
	if (!State.bInitialized)
	{
		State.Original = State.Current;
		State.bInitialized = true;
	}
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	GetState().Current += AppendString;
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, ANSICHAR* ArgV[], const TCHAR* Suffix)
{
	FString Result = Prefix ? Prefix : TEXT("");
	// Starts at 1 because argv[0] is by convention the program itself.
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += QuoteArgument(FString(UTF8_TO_TCHAR(ArgV[Index])));
	}
	if (Suffix && *Suffix)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += Suffix;
	}
	return Result;
}
