#pragma once

#include "CoreMinimal.h"

class FOutputDevice;

// Pieces of the engine's property-text form shared by every property kind.
namespace PropertyText
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	// A quoted string (with \" \\ \n \r \t escapes) or a bare word running up to a delimiter
	// (',' ')' '(' '=' or whitespace). Null on an unterminated quote or an empty bare word.
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, bool bAllowEmpty = false);
	// As ReadToken, but a bare word may contain any character but ',' ')' and leading/trailing spaces.
	const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out);
	void AppendQuoted(FString& Out, const FString& Value);
	// Digits as the engine writes them: "%f" when that reads back as the same value, else enough digits to.
	FString FormatFloat(double Value, bool bSinglePrecision);
	// A number at Buffer; null when there is none or it does not fit T.
	template <typename T>
	const TCHAR* ParseNumber(const TCHAR* Buffer, T& Out);
	void Error(FOutputDevice* ErrorText, const FString& Message);
}

class FProperty;
class UScriptStruct;

// One default-initialised value of a property's type, for parsing into and comparing against.
class FTempPropertyValue
{
public:
	explicit FTempPropertyValue(const FProperty* InProperty);
	~FTempPropertyValue();

	FTempPropertyValue(const FTempPropertyValue&) = delete;
	FTempPropertyValue& operator=(const FTempPropertyValue&) = delete;

	void* Get() const { return Value; }

private:
	const FProperty* Property;
	void* Value;
};
