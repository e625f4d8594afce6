// The text forms of the math types: ToString, InitFromString and the hex form of colours.
#include "Containers/UnrealString.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/RandomStream.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Misc/Char.h"
#include "Misc/Parse.h"

#include <cstdio>
#include <string>

namespace
{
	// Reads every "Key=" given, in order; false as soon as one is missing.
	template <typename ValueType, int32 Count>
	bool ParseKeys(const FString& Source, const TCHAR* const (&Keys)[Count], ValueType* const (&Values)[Count])
	{
		for (int32 i = 0; i < Count; ++i)
		{
			// Each search starts again at the beginning of Source, so the pairs may stand in
			// another order than Keys.
			if (!FParse::Value(*Source, Keys[i], *Values[i]))
			{
				// Values read before the missing key stay written. Parsing "X=5" as an FVector
				// returns false and leaves X at 5 and the others at the zeros its caller set.
				return false;
			}
		}
		return true;
	}

	const TCHAR* BoolText(bool bValue)
	{
		return bValue ? TEXT("true") : TEXT("false");
	}
}

FString FIntPoint::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
}

bool FIntPoint::InitFromString(const FString& InSourceString)
{
	// Reset first, so that a member whose key is missing ends up as 0 instead of keeping its old
	// value. The other InitFromString methods built on ParseKeys do the same with their own
	// defaults.
	X = Y = 0;
	return ParseKeys<int32, 2>(InSourceString, {TEXT("X="), TEXT("Y=")}, {&X, &Y});
}

FString FIntVector::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z);
}

bool FIntVector::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0;
	return ParseKeys<int32, 3>(InSourceString, {TEXT("X="), TEXT("Y="), TEXT("Z=")}, {&X, &Y, &Z});
}

FString FVector2D::ToString() const
{
	// Three decimals are kept, so reading the text back gives a rounded value: 1.23456 is written
	// as 1.235.
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
}

bool FVector2D::InitFromString(const FString& InSourceString)
{
	X = Y = 0.f;
	return ParseKeys<float, 2>(InSourceString, {TEXT("X="), TEXT("Y=")}, {&X, &Y});
}

FString FVector::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z);
}

bool FVector::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	return ParseKeys<float, 3>(InSourceString, {TEXT("X="), TEXT("Y="), TEXT("Z=")}, {&X, &Y, &Z});
}

FString FVector4::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W);
}

bool FVector4::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	// W is optional: it is read apart from the three required keys, keeps 1 when absent and does
	// not affect the result.
	W = 1.f;
	const bool bSuccessful = ParseKeys<float, 3>(InSourceString, {TEXT("X="), TEXT("Y="), TEXT("Z=")}, {&X, &Y, &Z});
	FParse::Value(*InSourceString, TEXT("W="), W);
	return bSuccessful;
}

FString FRotator::ToString() const
{
	return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}

bool FRotator::InitFromString(const FString& InSourceString)
{
	Pitch = Yaw = Roll = 0.f;
	// P, Y and R stand for pitch, yaw and roll, so "Y=" means yaw here and not a coordinate.
	return ParseKeys<float, 3>(InSourceString, {TEXT("P="), TEXT("Y="), TEXT("R=")}, {&Pitch, &Yaw, &Roll});
}

FString FQuat::ToString() const
{
	// Components of a unit quaternion lie within -1..1, where three decimals would visibly change
	// the rotation; hence nine.
	return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W);
}

bool FQuat::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	W = 1.f;
	// Unlike FVector4, a missing W makes this fail, although W has already been set to 1.
	return ParseKeys<float, 4>(InSourceString, {TEXT("X="), TEXT("Y="), TEXT("Z="), TEXT("W=")}, {&X, &Y, &Z, &W});
}

FString FMatrix::ToString() const
{
	FString Output;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		// One bracketed group per row, each followed by a space, the last one too. %g keeps six
		// significant digits.
		Output += FString::Printf(TEXT("[%g %g %g %g] "), M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
	}
	return Output;
}

FString FTransform::ToString() const
{
	// The rotation is written as pitch, yaw and roll, the form InitFromString turns back into a
	// quaternion.
	const FRotator R(Rotator());
	return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}

bool FTransform::InitFromString(const FString& InSourceString)
{
	// Nine numbers "X,Y,Z|Pitch,Yaw,Roll|SX,SY,SZ" and nothing after them.
	std::string Narrow;
	for (int32 i = 0; i < InSourceString.Len(); ++i)
	{
		const TCHAR C = InSourceString[i];
		// sscanf needs narrow characters. Anything outside ASCII becomes '?', which the format
		// does not accept, so it cannot be cut down to a character that looks valid. One character
		// in gives one out, which keeps the length check below meaningful.
		Narrow += (C < 128) ? (char)C : '?';
	}
	float V[9];
	int32 Consumed = 0;
	// %n stores how many characters were used and is not counted in Read, so full success is 9.
	// The space before it also takes in trailing blanks.
	const int32 Read = std::sscanf(Narrow.c_str(), " %f , %f , %f | %f , %f , %f | %f , %f , %f %n", &V[0], &V[1], &V[2], &V[3], &V[4], &V[5], &V[6], &V[7], &V[8], &Consumed);
	// "1,2,3|0,90,0|1,1,1" uses all 18 characters and passes; with an "x" added the size is 19 and
	// it fails. The transform is not modified on failure, since the numbers went into V.
	if (Read != 9 || Consumed != (int32)Narrow.size())
	{
		return false;
	}
	// The arguments run rotation, translation, scale, while the text starts with the translation.
	SetComponents(FQuat(FRotator(V[3], V[4], V[5])), FVector(V[0], V[1], V[2]), FVector(V[6], V[7], V[8]));
	return true;
}

FString FBox::ToString() const
{
	return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), BoolText(IsValid != 0), *Min.ToString(), *Max.ToString());
}

FString FBox2D::ToString() const
{
	return FString::Printf(TEXT("bIsValid=%s, Min=(%s), Max=(%s)"), BoolText(bIsValid), *Min.ToString(), *Max.ToString());
}

FString FBoxSphereBounds::ToString() const
{
	// The origin is written without the parentheses that surround the other two.
	return FString::Printf(TEXT("Origin=%s, BoxExtent=(%s), SphereRadius=(%f)"), *Origin.ToString(), *BoxExtent.ToString(), SphereRadius);
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& InSourceString)
{
	R = G = B = 0.f;
	// Opaque unless the text says otherwise; a missing "A=" does not make the parse fail.
	A = 1.f;
	const bool bSuccessful = ParseKeys<float, 3>(InSourceString, {TEXT("R="), TEXT("G="), TEXT("B=")}, {&R, &G, &B});
	FParse::Value(*InSourceString, TEXT("A="), A);
	return bSuccessful;
}

FString FColor::ToString() const
{
	return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
}

bool FColor::InitFromString(const FString& InSourceString)
{
	R = G = B = 0;
	// As for FLinearColor, alpha is optional, with 255 as the opaque default.
	A = 255;
	const bool bSuccessful = ParseKeys<uint8, 3>(InSourceString, {TEXT("R="), TEXT("G="), TEXT("B=")}, {&R, &G, &B});
	FParse::Value(*InSourceString, TEXT("A="), A);
	return bSuccessful;
}

FString FColor::ToHex() const
{
	// Two digits per channel with alpha last, the order FromHex reads for eight digits: (26, 188,
	// 156, 255) gives "1ABC9CFF".
	return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

FColor FColor::FromHex(const FString& HexString)
{
	const int32 Start = (!HexString.IsEmpty() && HexString[0] == TEXT('#')) ? 1 : 0;
	const int32 NumDigits = HexString.Len() - Start;
	// Does no bounds check of its own; the digit counts tested below keep each index inside the
	// string. A leading '#' is skipped through Start.
	auto Digit = [&HexString, Start](int32 Index) { return (uint8)FChar::ConvertCharDigitToInt(HexString[Start + Index]); };
	// Joins two digits, high one first: "BC" is 11 * 16 + 12 = 188.
	auto Byte = [&Digit](int32 Index) { return (uint8)((Digit(Index) << 4) + Digit(Index + 1)); };

	if (NumDigits == 3)
	{
		// Multiplying by 17 doubles the digit, as in CSS short colours: 8 becomes 0x88 = 136 and F
		// becomes 255.
		return FColor((uint8)(Digit(0) * 17), (uint8)(Digit(1) * 17), (uint8)(Digit(2) * 17), 255);
	}
	if (NumDigits == 6)
	{
		return FColor(Byte(0), Byte(2), Byte(4), 255);
	}
	if (NumDigits == 8)
	{
		return FColor(Byte(0), Byte(2), Byte(4), Byte(6));
	}
	// Any other number of digits, none included, gives transparent black.
	return FColor(0, 0, 0, 0);
}

FString FRandomStream::ToString() const
{
	// InitialSeed is printed signed and Seed unsigned, so equal bits can read differently, such as
	// -1 and 4294967295.
	return FString::Printf(TEXT("FRandomStream(InitialSeed=%i, Seed=%u)"), InitialSeed, Seed);
}
