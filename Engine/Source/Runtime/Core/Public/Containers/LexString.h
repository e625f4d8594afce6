#pragma once

#include "CoreTypes.h"

class FString;

// Text forms of numbers and booleans, as the engine's Lex functions: LexToString writes, LexFromString reads
// leniently (as Atoi/Atof: garbage gives 0, overflow saturates), LexTryParseString reads strictly (the whole
// text must be one number that fits the type, surrounding white space allowed).
CORE_API FString LexToString(int8 Value);
CORE_API FString LexToString(uint8 Value);
CORE_API FString LexToString(int16 Value);
CORE_API FString LexToString(uint16 Value);
CORE_API FString LexToString(int32 Value);
CORE_API FString LexToString(uint32 Value);
CORE_API FString LexToString(int64 Value);
CORE_API FString LexToString(uint64 Value);
CORE_API FString LexToString(long long Value);
CORE_API FString LexToString(unsigned long long Value);
// "%f", as the engine's: LexToSanitizedString drops the trailing zeros.
CORE_API FString LexToString(float Value);
CORE_API FString LexToString(double Value);
CORE_API FString LexToString(bool Value);
CORE_API FString LexToString(const TCHAR* Value);
CORE_API FString LexToString(const FString& Value);
CORE_API FString LexToSanitizedString(float Value);
CORE_API FString LexToSanitizedString(double Value);

CORE_API void LexFromString(int8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(float& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(double& OutValue, const TCHAR* Buffer);
// "True", "Yes", "On" or a non-zero number.
CORE_API void LexFromString(bool& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(FString& OutValue, const TCHAR* Buffer);

CORE_API bool LexTryParseString(int8& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint8& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int16& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint16& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int64& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer);
// Decimal or exponent form, "inf" and "nan" included.
CORE_API bool LexTryParseString(float& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(double& OutValue, const TCHAR* Buffer);
// "true"/"false", "yes"/"no", "on"/"off" (any case), "1"/"0".
CORE_API bool LexTryParseString(bool& OutValue, const TCHAR* Buffer);
