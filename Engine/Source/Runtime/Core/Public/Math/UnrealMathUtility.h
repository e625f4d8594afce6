/*
 * Defines float constants and tolerances as macros, then a struct of static functions for scalar
 * maths: rounding, roots, trigonometry, clamping, angle wrapping, interpolation and random
 * numbers. The functions build on one another, so a change low down spreads: conversion to int32
 * ends in SaturatingToInt, the functions based on the C generator draw from Rand, and the float
 * and double forms of Fmod share one private template. The inline functions keep no state beyond
 * that of the C generator, which RandInit seeds and Rand advances. Functions marked CORE_API are
 * only declared here.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/NumericLimits.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#undef PI
// Redefining a macro with a different body is an error, so a PI from an earlier header is removed
// first. The f suffix keeps expressions that use it in single precision.
#define PI (3.1415926535897932f)
#define INV_PI (0.31830988618f)
#define HALF_PI (1.57079632679f)
#define TWO_PI (6.28318530717958647692f)
// Compared with lengths in some places and with squared lengths in others; as a squared length it
// stands for a length of 1.e-4.
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
// Just below MAX_FLT and still finite, so it can stand in for infinity, as in FVector::Reciprocal.
#define BIG_NUMBER (3.4e+38f)
#define EULERS_NUMBER (2.71828182845904523536f)
#define MAX_FLT (3.402823466e+38F)
#define DELTA (0.00001f)
// 2^23: a float has 24 significant bits, so from this size on it has no fractional part. Fmod
// relies on that.
#define FLOAT_NON_FRACTIONAL (8388608.f)

// These aliases expand to the short names at the point of use, so redefining PI later in a source
// file changes UE_PI there as well.
#define UE_PI PI
#define UE_INV_PI INV_PI
#define UE_HALF_PI HALF_PI
#define UE_TWO_PI TWO_PI
#define UE_SMALL_NUMBER SMALL_NUMBER
#define UE_KINDA_SMALL_NUMBER KINDA_SMALL_NUMBER
#define UE_BIG_NUMBER BIG_NUMBER
#define UE_DELTA DELTA
#define UE_SQRT_2 (1.4142135623730950488016887242097f)
#define UE_SQRT_3 (1.7320508075688772935274463415059f)
#define UE_INV_SQRT_2 (0.70710678118654752440084436210485f)
#define UE_HALF_SQRT_2 (0.70710678118654752440084436210485f)

#define FLOAT_NORMAL_THRESH (0.0001f)
#define THRESH_POINT_ON_PLANE (0.10f)
#define THRESH_POINTS_ARE_SAME (0.00002f)
#define THRESH_POINTS_ARE_NEAR (0.015f)
#define THRESH_NORMALS_ARE_SAME (0.00002f)
#define THRESH_VECTORS_ARE_NEAR (0.0004f)
#define THRESH_ZERO_NORM_SQUARED (0.0001f)
// A cosine, not an angle: unit normals less than about one degree apart, or that close to
// opposite, pass in FVector::Parallel. The next constant is the matching limit around a right
// angle.
#define THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
// FVector::IsNormalized compares this with the error of the squared length, so it allows the
// length itself to be off by about 0.5 percent.
#define THRESH_VECTOR_NORMALIZED (0.01f)
#define THRESH_QUAT_NORMALIZED (0.01f)

struct FMath
{
	// Out-of-range float-to-int conversion is undefined in C++ and differs between processors, yet terrain far
	// from the origin floors huge coordinates: every conversion here saturates to the int32 range and maps NaN
	// to 0, so the result is the same on every machine.
	template <typename FloatType>
	static constexpr int32 SaturatingToInt(FloatType Value)
	{
		// NaN is the one value that differs from itself. It must be caught first, because it would
		// fail both range checks below and reach the cast.
		if (!(Value == Value))
		{
			return 0;
		}
		// The bound is 2^31 and not MAX_int32, because a float cannot hold 2147483647 and would
		// round it up. The largest float below the bound, 2147483520, still converts exactly.
		if (Value >= (FloatType)2147483648.0)
		{
			return MAX_int32;
		}
		if (Value <= (FloatType)-2147483648.0)
		{
			return MIN_int32;
		}
		return (int32)Value;
	}

	// Truncation goes toward zero and FloorToInt goes down: -1.7 gives -1 here but -2 there.
	static FORCEINLINE int32 TruncToInt(float F) { return SaturatingToInt(F); }
	static FORCEINLINE float TruncToFloat(float F) { return std::trunc(F); }
	static FORCEINLINE int32 FloorToInt(float F) { return SaturatingToInt(std::floor(F)); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE double FloorToDouble(double F) { return std::floor(F); }
	// Halves go up, not away from zero: 2.5 gives 3, while -2.5 becomes -2.0 and gives -2.
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static FORCEINLINE float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static FORCEINLINE double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
	static FORCEINLINE int32 CeilToInt(float F) { return SaturatingToInt(std::ceil(F)); }
	static FORCEINLINE float CeilToFloat(float F) { return std::ceil(F); }
	static FORCEINLINE double CeilToDouble(double F) { return std::ceil(F); }
	// Keeps the sign of Value, whereas Frac measures from the floor and is not negative: -1.25
	// gives -0.25 here and 0.75 from Frac.
	static FORCEINLINE float Fractional(float Value) { return Value - TruncToFloat(Value); }
	static FORCEINLINE float Frac(float Value) { return Value - FloorToFloat(Value); }
	static FORCEINLINE double Frac(double Value) { return Value - FloorToDouble(Value); }

	// Double overloads keep generation code that runs in double precision in double.
	static FORCEINLINE float Sqrt(float Value) { return std::sqrt(Value); }
	static FORCEINLINE double Sqrt(double Value) { return std::sqrt(Value); }
	// Zero gives infinity, so callers that may hold a zero length test it first, as
	// FVector::GetSafeNormal does.
	static FORCEINLINE float InvSqrt(float F) { return 1.0f / std::sqrt(F); }
	static FORCEINLINE double InvSqrt(double F) { return 1.0 / std::sqrt(F); }
	// There is no integer form: two int arguments fit the float and double overloads equally well
	// and do not compile, so cast them first.
	static FORCEINLINE float Pow(float A, float B) { return std::pow(A, B); }
	static FORCEINLINE double Pow(double A, double B) { return std::pow(A, B); }
	static FORCEINLINE float Exp(float Value) { return std::exp(Value); }
	static FORCEINLINE double Exp(double Value) { return std::exp(Value); }
	static FORCEINLINE float Loge(float Value) { return std::log(Value); }
	static FORCEINLINE double Loge(double Value) { return std::log(Value); }
	// Integers go through float, as they did before the double overloads existed.
	template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
	static FORCEINLINE float Sqrt(T Value) { return Sqrt((float)Value); }
	// Without this template an integer argument would be ambiguous between float and double. The
	// enable_if condition takes it out of the running for floating-point arguments.
	template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
	static FORCEINLINE float InvSqrt(T Value) { return InvSqrt((float)Value); }
	template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
	static FORCEINLINE float Exp(T Value) { return Exp((float)Value); }
	template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
	static FORCEINLINE float Loge(T Value) { return Loge((float)Value); }
	// Change of base: LogX(2, 8) is 2.0794 / 0.6931 = 3. A Base of 1 makes the divisor zero.
	static FORCEINLINE float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	// The factor is 1 / ln(2), which saves the second logarithm that LogX would take.
	static FORCEINLINE float Log2(float Value) { return Loge(Value) * 1.4426950f; }

	static FORCEINLINE float Sin(float Value) { return std::sin(Value); }
	static FORCEINLINE double Sin(double Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return std::cos(Value); }
	static FORCEINLINE double Cos(double Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return std::tan(Value); }
	static FORCEINLINE double Tan(double Value) { return std::tan(Value); }
	// Rounding can leave a computed sine or cosine at 1.0000001, for which the library returns
	// NaN; the clamp turns that into the end of the range. Asin and Acos share this rule.
	static FORCEINLINE float Asin(float Value) { return std::asin(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE double Asin(double Value) { return std::asin(Clamp(Value, -1.0, 1.0)); }
	static FORCEINLINE float Acos(float Value) { return std::acos(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE double Acos(double Value) { return std::acos(Clamp(Value, -1.0, 1.0)); }
	static FORCEINLINE float Atan(float Value) { return std::atan(Value); }
	static FORCEINLINE double Atan(double Value) { return std::atan(Value); }
	/** A minimax polynomial, so that every library and processor gives the same angle. */
	static CORE_API float Atan2(float Y, float X);
	// This overload calls the library, so unlike the float one its last bits may vary between
	// platforms.
	static FORCEINLINE double Atan2(double Y, double X) { return std::atan2(Y, X); }

	/** Sine and cosine by minimax polynomials (max error about 1e-7), identical on every machine. */
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		// Map Value to y in [-pi, pi], x = 2 * pi * quotient + remainder.
		float Quotient = (INV_PI * 0.5f) * Value;
		// Adding or subtracting a half before truncating rounds to the nearest whole turn. For
		// Value = 4 the quotient 0.637 becomes 1.137, then 1, which leaves Y = 4 - 6.283 = -2.283.
		Quotient = TruncToFloat(Value >= 0.0f ? Quotient + 0.5f : Quotient - 0.5f);
		float Y = Value - (2.0f * PI) * Quotient;

		// Map y to [-pi/2, pi/2] with sin(y) = sin(Value).
		float Sign = 1.0f;
		// Reflecting about a quarter turn keeps the sine but negates the cosine, hence Sign.
		// Continuing with Y = -2.283, the other branch gives -3.142 + 2.283 = -0.858, whose sine,
		// -0.757, is that of 4.
		if (Y > HALF_PI)
		{
			Y = PI - Y;
			Sign = -1.0f;
		}
		else if (Y < -HALF_PI)
		{
			Y = -PI - Y;
			Sign = -1.0f;
		}

		// Sine is odd and cosine even, so both polynomials run in Y squared and the sine gets one
		// last factor of Y. They are accurate only on the reduced range, so the mapping above must
		// come first.
		const float Y2 = Y * Y;
		*ScalarSin = (((((-2.3889859e-08f * Y2 + 2.7525562e-06f) * Y2 - 0.00019840874f) * Y2 + 0.0083333310f) * Y2 - 0.16666667f) * Y2 + 1.0f) * Y;
		const float P = ((((-2.6051615e-07f * Y2 + 2.4760495e-05f) * Y2 - 0.0013888378f) * Y2 + 0.041666638f) * Y2 - 0.5f) * Y2 + 1.0f;
		*ScalarCos = Sign * P;
	}

	/** Arc sine by a 7th-degree minimax polynomial (max error about 7e-5 rad). */
	static float FastAsin(float Value)
	{
		// Serves both as the constant term of the polynomial and as the value subtracted at the
		// end. With Value = 0 the root is 1 and the two cancel to exactly 0, so change them
		// together.
		constexpr float FastAsinHalfPi = 1.5707963050f;
		const bool bNonNegative = (Value >= 0.0f);
		const float X = Abs(Value);
		float OneMinusX = 1.0f - X;
		// An input slightly beyond 1 or -1 would put a negative number under the root and give
		// NaN. With the clamp, Root is 0 and the result is a quarter turn.
		if (OneMinusX < 0.0f)
		{
			OneMinusX = 0.0f;
		}
		const float Root = Sqrt(OneMinusX);
		float Result = ((((((-0.0012624911f * X + 0.0066700901f) * X - 0.0170881256f) * X + 0.0308918810f) * X - 0.0501743046f) * X + 0.0889789874f) * X - 0.2145988016f) * X + FastAsinHalfPi;
		Result *= Root;
		// The polynomial works on the absolute value, and arc sine is odd, so a negative input
		// gets the negated result: 1 gives FastAsinHalfPi and -1 gives -FastAsinHalfPi.
		return bNonNegative ? FastAsinHalfPi - Result : Result - FastAsinHalfPi;
	}

	/** X - Y * trunc(X / Y), kept inside [-|Y|, |Y|]; 0 when |Y| is tiny. */
	static float Fmod(float X, float Y) { return FmodImpl(X, Y, FLOAT_NON_FRACTIONAL, 1.e-8f); }
	// The threshold is 2^52, the size from which a double has no fractional part.
	static double Fmod(double X, double Y) { return FmodImpl(X, Y, 4503599627370496.0, 1.e-8); }

	// Both arguments must have the same type, or T cannot be deduced. A NaN fails the comparison,
	// so the result is then B, whichever argument is NaN.
	template <class T>
	static constexpr T Max(const T A, const T B) { return (A >= B) ? A : B; }
	template <class T>
	static constexpr T Min(const T A, const T B) { return (A <= B) ? A : B; }
	template <class T>
	static constexpr T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }
	template <class T>
	static constexpr T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }
	// MinValue must not exceed MaxValue. A NaN X fails both comparisons and comes out as MaxValue.
	template <class T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : X < MaxValue ? X : MaxValue;
	}

	// The float and double overloads below win over this template for those types. The lowest
	// value of a signed integer type has no positive counterpart and must not be passed.
	template <class T>
	static constexpr T Abs(const T A) { return (A >= (T)0) ? A : -A; }
	static FORCEINLINE float Abs(float A) { return std::fabs(A); }
	static FORCEINLINE double Abs(double A) { return std::fabs(A); }
	template <class T>
	static constexpr T Sign(const T A) { return (A > (T)0) ? (T)1 : ((A < (T)0) ? (T)-1 : (T)0); }
	template <class T>
	static constexpr T Square(const T A) { return A * A; }
	template <class T>
	static constexpr T Cube(const T A) { return A * A * A; }

	// Negative zero counts as zero and selects ValueGEZero; NaN fails the comparison and selects
	// ValueLTZero.
	static constexpr float FloatSelect(float Comparand, float ValueGEZero, float ValueLTZero)
	{
		return Comparand >= 0.f ? ValueGEZero : ValueLTZero;
	}
	static constexpr bool IsNegativeFloat(float A) { return A < 0.0f; }

	static FORCEINLINE bool IsNaN(float A) { return std::isnan(A); }
	static FORCEINLINE bool IsNaN(double A) { return std::isnan(A); }
	static FORCEINLINE bool IsFinite(float A) { return std::isfinite(A); }
	static FORCEINLINE bool IsFinite(double A) { return std::isfinite(A); }

	// The tolerance is absolute, not relative. Neighbouring floats just above 1 are about 1.2e-7
	// apart, so with the default only equal values match there; pass a larger tolerance for larger
	// numbers. NaN matches nothing.
	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyEqual(double A, double B, double ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyZero(double Value, double ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}

	// The upper bound is excluded, as suits an index against a count: IsWithin(3, 0, 3) is false,
	// while IsWithinInclusive(3, 0, 3) is true.
	template <class T>
	static constexpr bool IsWithin(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return (TestValue >= MinValue) && (TestValue < MaxValue);
	}
	template <class T>
	static constexpr bool IsWithinInclusive(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return (TestValue >= MinValue) && (TestValue <= MaxValue);
	}

	// Subtracting 1 flips the lowest set bit and those below it, so a single-bit value shares no
	// bits with the result: 8 & 7 is 0, 6 & 5 is 4. Zero passes too, so a caller that cannot
	// accept it must test for it.
	template <typename T>
	static constexpr bool IsPowerOfTwo(T Value) { return ((Value & (Value - 1)) == (T)0); }
	// For positive integers whose sum fits in T: 10 by 4 gives 13 / 4 = 3, and 8 by 4 gives 11 / 4
	// = 2.
	template <class T>
	static constexpr T DivideAndRoundUp(T Dividend, T Divisor) { return (Dividend + Divisor - 1) / Divisor; }
	template <class T>
	static constexpr T DivideAndRoundDown(T Dividend, T Divisor) { return Dividend / Divisor; }

	// Alpha is not clamped, so values outside [0, 1] extrapolate. The cast truncates for integers:
	// Lerp(10, 20, 0.25f) is 12.
	template <class T, class U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha) { return (T)(A + Alpha * (B - A)); }

	/** 0 below A, 1 at or above B, the Hermite curve in between. */
	template <class T>
	static constexpr T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return (T)0;
		}
		// With A equal to B, this check and the one above catch every ordinary X, so the division
		// below never sees a zero width.
		if (X >= B)
		{
			return (T)1;
		}
		// For A = 0, B = 10 and X = 2.5 the fraction is 0.25 and the result 0.0625 * 2.5 =
		// 0.15625.
		const T InterpFraction = (X - A) / (B - A);
		return InterpFraction * InterpFraction * ((T)3 - (T)2 * InterpFraction);
	}

	// The return type follows the multiplication: an int gives a float and a double gives a
	// double, though the factor itself has float precision.
	template <class T>
	static constexpr auto DegreesToRadians(T const& DegVal) -> decltype(DegVal * (PI / 180.f))
	{
		return DegVal * (PI / 180.f);
	}
	template <class T>
	static constexpr auto RadiansToDegrees(T const& RadVal) -> decltype(RadVal * (180.f / PI))
	{
		return RadVal * (180.f / PI);
	}

	/** The angle in [-180, 180]; NaN for an infinite angle. */
	template <class T>
	static T UnwindDegrees(T A) { return UnwindAngle(A, (T)180); }
	/** The angle in [-pi, pi]; NaN for an infinite angle. */
	template <class T>
	static T UnwindRadians(T A) { return UnwindAngle(A, (T)PI); }

	// The shorter way round from A1 to A2: from 10 to 350 is 340, which becomes -20. At most one
	// full turn is corrected, so the inputs may differ by up to 540 degrees; unwind larger angles
	// first.
	template <class T>
	static constexpr T FindDeltaAngleDegrees(T A1, T A2)
	{
		T Delta = A2 - A1;
		if (Delta > (T)180)
		{
			Delta = Delta - (T)360;
		}
		else if (Delta < (T)-180)
		{
			Delta = Delta + (T)360;
		}
		return Delta;
	}

	/** Clamps an angle in degrees to the arc from Min to Max (clockwise), the result in (-180, 180]. */
	static CORE_API float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

	// Rounds to the nearest multiple of Grid, halves going up: with Grid 5, 7 gives floor(1.9) * 5
	// = 5 and 7.5 gives 10. A zero Grid means no snapping and avoids the division.
	static FORCEINLINE float GridSnap(float Location, float Grid)
	{
		return Grid == 0.f ? Location : FloorToFloat((Location + 0.5f * Grid) / Grid) * Grid;
	}

	static float GetRangePct(float MinValue, float MaxValue, float Value)
	{
		const float Divisor = MaxValue - MinValue;
		// An empty range acts as a step at MaxValue instead of dividing by almost zero. Otherwise
		// the result is not clamped, and a Value outside the range gives less than 0 or more than
		// 1.
		if (Abs(Divisor) <= SMALL_NUMBER)
		{
			return (Value >= MaxValue) ? 1.f : 0.f;
		}
		return (Value - MinValue) / Divisor;
	}
	static CORE_API float GetRangePct(const FVector2D& Range, float Value);
	static CORE_API float GetRangeValue(const FVector2D& Range, float Pct);
	static CORE_API float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);
	static CORE_API float GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);

	// Covers a share of the remaining distance per call, so it slows near the target: from 0 to 10
	// with DeltaTime 0.1 and InterpSpeed 2 it returns 2, then 3.6. The clamp on the share prevents
	// overshoot on a long frame.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		if (InterpSpeed <= 0.f)
		{
			return Target;
		}
		const float Dist = Target - Current;
		// The distance is squared, so the value snaps to Target once it is within about 1.e-4.
		// This ends an approach that would otherwise only creep closer.
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
	}
	// Moves at a fixed rate: from 0 to 10 with speed 5 and DeltaTime 0.1 it returns 0.5. Unlike in
	// FInterpTo, a zero speed stays at Current unless Target is already within the snap distance.
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		const float Dist = Target - Current;
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		// Must not be negative, or the two clamp bounds below would swap.
		const float Step = InterpSpeed * DeltaTime;
		return Current + Clamp<float>(Dist, -Step, Step);
	}
	static CORE_API FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed);

	// C rand() is masked to 15 bits because RAND_MAX is 32767 on some platforms and 2^31 - 1 on others.
	static constexpr int32 RandMax = 0x7fff;
	// The C generator is shared by the whole process, so other calls to rand() or srand() alter
	// the sequence.
	static FORCEINLINE void RandInit(int32 Seed) { std::srand((unsigned)Seed); }
	static FORCEINLINE int32 Rand() { return std::rand() & RandMax; }
	/** A fraction in [0, 1], both ends included. */
	static FORCEINLINE float FRand() { return (float)Rand() / (float)RandMax; }
	/** An integer in [0, A), 0 when A <= 0. */
	static FORCEINLINE int32 RandHelper(int32 A) { return A > 0 ? Min(TruncToInt(FRand() * (float)A), A - 1) : 0; }
	/** An integer in [Min, Max], both ends included. */
	static FORCEINLINE int32 RandRange(int32 MinValue, int32 MaxValue)
	{
		// Computed in uint32 because the signed difference could overflow. A count that comes out
		// as zero or negative makes RandHelper return 0 and the result MinValue, as in
		// RandRange(5, 4).
		const int32 Range = (int32)((uint32)MaxValue - (uint32)MinValue + 1u);
		return MinValue + RandHelper(Range);
	}
	static FORCEINLINE float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
	static FORCEINLINE float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	// The range is 2, so Rand values up to 16383 give 0 and the rest give 1. The top value, 32767,
	// first yields 2 and is brought back to 1 in RandHelper, which leaves the halves equal.
	static FORCEINLINE bool RandBool() { return RandRange(0, 1) == 1; }
	/** A uniformly distributed unit vector. */
	static CORE_API FVector VRand();
	static CORE_API FVector RandPointInBox(const FBox& Box);
	/** The engine's own seeded generator, independent of rand(): a fraction in [0, 1). */
	static CORE_API void SRandInit(int32 Seed);
	static CORE_API int32 GetRandSeed();
	static CORE_API float SRand();

	/** Whether the segment from Start to End (Direction = End - Start) touches the box. */
	static CORE_API bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& Direction);
	static CORE_API bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& Direction, const FVector& OneOverDirection);
	static CORE_API FVector RayPlaneIntersection(const FVector& RayOrigin, const FVector& RayDirection, const FPlane& Plane);
	static CORE_API FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal);
	static CORE_API FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane);
	static CORE_API FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static CORE_API float PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static CORE_API float PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static CORE_API float PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin);
	static CORE_API bool SphereAABBIntersection(const FVector& SphereCenter, float RadiusSquared, const FBox& AABB);
	static CORE_API bool SphereAABBIntersection(const FSphere& Sphere, const FBox& AABB);

private:
	// Removes the whole multiples of Y, so the result takes the sign of X: for -7.5 and 2 the
	// quotient -3.75 truncates to -3, and -7.5 + 6 leaves -1.5.
	template <class T>
	static T FmodImpl(T X, T Y, T NonFractional, T Tiny)
	{
		const T AbsY = std::fabs(Y);
		if (AbsY <= Tiny)
		{
			return (T)0;
		}
		const T Div = X / Y;
		// Values at or above NonFractional are whole numbers already, and truncating them could overflow.
		const T Quotient = std::fabs(Div) < NonFractional ? std::trunc(Div) : Div;
		T IntPortionY = Quotient * Y;
		// Rounding can push the whole part past X and the result outside the range, e.g. Fmod(55.8, 9.3).
		if (std::fabs(IntPortionY) > std::fabs(X))
		{
			IntPortionY = X;
		}
		return Clamp(X - IntPortionY, -AbsY, AbsY);
	}

	// fmod is exact, so this equals repeated subtraction of a full turn, without looping on huge angles.
	template <class T>
	static T UnwindAngle(T A, T HalfTurn)
	{
		// The remainder keeps the sign of A and is smaller than a full turn, so one correction
		// below is enough: 550 leaves 190, then -170. Exactly half a turn stays as it is, with
		// either sign.
		A = std::fmod(A, HalfTurn * (T)2);
		if (A > HalfTurn)
		{
			A -= HalfTurn * (T)2;
		}
		else if (A < -HalfTurn)
		{
			A += HalfTurn * (T)2;
		}
		return A;
	}
};
