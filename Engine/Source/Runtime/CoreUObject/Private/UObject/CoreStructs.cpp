/*
 * Describes the core maths and value types as script structs. Each IMPLEMENT_BASE_STRUCTURE line
 * defines the TBaseStructure getter of one type, with a static parameter table and a callback that
 * adds its fields, and a static registrar that has the getter called at start-up. Fields are
 * reached by offset, so the descriptions must agree with the real C++ layouts.
 */
#include "UObject/GeneratedCodeHelpers.h"
#include "UObject/SoftObjectPath.h"

// Script structs of the core value types, with the fields the engine reflects.
namespace
{
	// Layout twins of types whose fields are private.
	struct FRandomStreamFields
	{
		int32 InitialSeed;
		int32 Seed;
	};
	// Compares sizes only. Both members are int32, so their order must be kept in step with the
	// real type by hand.
	static_assert(sizeof(FRandomStreamFields) == sizeof(FRandomStream));

	struct FSoftObjectPathFields
	{
		FName AssetPathName;
		FString SubPathString;
	};
	static_assert(sizeof(FSoftObjectPathFields) == sizeof(FSoftObjectPath));

	constexpr EPropertyFlags FieldFlags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic;
}

// Takes type, name and offset from the member itself, so they cannot drift apart. It expects a
// builder called B, the parameter name of the callback in the macro below.
#define FIELD(Type, Member) B.Property<decltype(Type::Member)>(TEXT(#Member), STRUCT_OFFSET(Type, Member), FieldFlags)

// The table is static because the build queue keeps its address, and the plus sign turns the
// captureless lambda into a plain function pointer. Fields are separated by semicolons, since a
// bare comma would start a new macro argument. T is pasted into the registrar's name and so must
// be a plain identifier.
#define IMPLEMENT_BASE_STRUCTURE(T, Name, Super, FieldList) \
	UScriptStruct* TBaseStructure<T>::Get() \
	{ \
		static const UE4CodeGen::FStructParams Params = { TEXT("/Script/CoreUObject"), TEXT(Name), Super, \
			STRUCT_Atomic | STRUCT_Immutable, +[](UE4CodeGen::FFieldBuilder& B) { FieldList; } }; \
		return UE4CodeGen::TStaticStruct<T>::Get(Params); \
	} \
	static UE4CodeGen::FRegisterCompiledIn Z_Register_##T(&TBaseStructure<T>::Get);

// The order within a line is the order in which fields are added, while FIELD offsets come from
// the type. FMatrix instead gives literal offsets 0, 16, 32 and 48, which requires four
// consecutive planes of 16 bytes each. FSoftClassPath adds no fields and relies on its super
// struct, FSoftObjectPath.
IMPLEMENT_BASE_STRUCTURE(FVector, "Vector", nullptr, FIELD(FVector, X); FIELD(FVector, Y); FIELD(FVector, Z))
IMPLEMENT_BASE_STRUCTURE(FVector2D, "Vector2D", nullptr, FIELD(FVector2D, X); FIELD(FVector2D, Y))
IMPLEMENT_BASE_STRUCTURE(FVector4, "Vector4", nullptr, FIELD(FVector4, X); FIELD(FVector4, Y); FIELD(FVector4, Z); FIELD(FVector4, W))
IMPLEMENT_BASE_STRUCTURE(FRotator, "Rotator", nullptr, FIELD(FRotator, Pitch); FIELD(FRotator, Yaw); FIELD(FRotator, Roll))
IMPLEMENT_BASE_STRUCTURE(FQuat, "Quat", nullptr, FIELD(FQuat, X); FIELD(FQuat, Y); FIELD(FQuat, Z); FIELD(FQuat, W))
IMPLEMENT_BASE_STRUCTURE(FTransform, "Transform", nullptr,
	FIELD(FTransform, Rotation); FIELD(FTransform, Translation); FIELD(FTransform, Scale3D))
IMPLEMENT_BASE_STRUCTURE(FLinearColor, "LinearColor", nullptr,
	FIELD(FLinearColor, R); FIELD(FLinearColor, G); FIELD(FLinearColor, B); FIELD(FLinearColor, A))
IMPLEMENT_BASE_STRUCTURE(FColor, "Color", nullptr, FIELD(FColor, B); FIELD(FColor, G); FIELD(FColor, R); FIELD(FColor, A))
IMPLEMENT_BASE_STRUCTURE(FIntPoint, "IntPoint", nullptr, FIELD(FIntPoint, X); FIELD(FIntPoint, Y))
IMPLEMENT_BASE_STRUCTURE(FIntVector, "IntVector", nullptr, FIELD(FIntVector, X); FIELD(FIntVector, Y); FIELD(FIntVector, Z))
IMPLEMENT_BASE_STRUCTURE(FBox, "Box", nullptr, FIELD(FBox, Min); FIELD(FBox, Max); FIELD(FBox, IsValid))
IMPLEMENT_BASE_STRUCTURE(FBox2D, "Box2D", nullptr, FIELD(FBox2D, Min); FIELD(FBox2D, Max); FIELD(FBox2D, bIsValid))
IMPLEMENT_BASE_STRUCTURE(FBoxSphereBounds, "BoxSphereBounds", nullptr,
	FIELD(FBoxSphereBounds, Origin); FIELD(FBoxSphereBounds, BoxExtent); FIELD(FBoxSphereBounds, SphereRadius))
IMPLEMENT_BASE_STRUCTURE(FPlane, "Plane", nullptr, FIELD(FPlane, X); FIELD(FPlane, Y); FIELD(FPlane, Z); FIELD(FPlane, W))
IMPLEMENT_BASE_STRUCTURE(FMatrix, "Matrix", nullptr,
	B.Property<FPlane>(TEXT("XPlane"), 0, FieldFlags); B.Property<FPlane>(TEXT("YPlane"), 16, FieldFlags);
	B.Property<FPlane>(TEXT("ZPlane"), 32, FieldFlags); B.Property<FPlane>(TEXT("WPlane"), 48, FieldFlags))
IMPLEMENT_BASE_STRUCTURE(FRandomStream, "RandomStream", nullptr,
	FIELD(FRandomStreamFields, InitialSeed); FIELD(FRandomStreamFields, Seed))
IMPLEMENT_BASE_STRUCTURE(FSoftObjectPath, "SoftObjectPath", nullptr,
	FIELD(FSoftObjectPathFields, AssetPathName); FIELD(FSoftObjectPathFields, SubPathString))
IMPLEMENT_BASE_STRUCTURE(FSoftClassPath, "SoftClassPath", &TBaseStructure<FSoftObjectPath>::Get, )
