/*
 * Holds the built-in collision profiles and looks them up by name. The constructor builds each one
 * with MakeProfile, and Get hands out the single shared instance.
 */
#include "Engine/CollisionProfile.h"

FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));
FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
FName UCollisionProfile::Trigger_ProfileName(TEXT("Trigger"));
FName UCollisionProfile::Spectator_ProfileName(TEXT("Spectator"));

namespace
{
	FCollisionResponseTemplate MakeProfile(FName Name, ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType,
		ECollisionResponse AllResponse, std::initializer_list<TPair<ECollisionChannel, ECollisionResponse>> Exceptions = {})
	{
		FCollisionResponseTemplate Template;
		Template.Name = Name;
		Template.CollisionEnabled = Enabled;
		Template.ObjectType = ObjectType;
		// The general response has to come first, because it overwrites each channel and would
		// wipe out the exceptions applied after it.
		Template.ResponseToChannels.SetAllChannels(AllResponse);
		for (const TPair<ECollisionChannel, ECollisionResponse>& Exception : Exceptions)
		{
			Template.ResponseToChannels.SetResponse(Exception.Key, Exception.Value);
		}
		return Template;
	}
}

UCollisionProfile::UCollisionProfile()
{
	using namespace ECollisionEnabled;
	Profiles.Add(MakeProfile(NoCollision_ProfileName, NoCollision, ECC_WorldStatic, ECR_Ignore));
	Profiles.Add(MakeProfile(BlockAll_ProfileName, QueryAndPhysics, ECC_WorldStatic, ECR_Block));
	Profiles.Add(MakeProfile(OverlapAll_ProfileName, QueryOnly, ECC_WorldStatic, ECR_Overlap));
	Profiles.Add(MakeProfile(BlockAllDynamic_ProfileName, QueryAndPhysics, ECC_WorldDynamic, ECR_Block));
	Profiles.Add(MakeProfile(OverlapAllDynamic_ProfileName, QueryOnly, ECC_WorldDynamic, ECR_Overlap));
	// With its one exception a pawn blocks each channel but ECC_Visibility, which it ignores.
	Profiles.Add(MakeProfile(Pawn_ProfileName, QueryAndPhysics, ECC_Pawn, ECR_Block, { { ECC_Visibility, ECR_Ignore } }));
	Profiles.Add(MakeProfile(PhysicsActor_ProfileName, QueryAndPhysics, ECC_PhysicsBody, ECR_Block));
	Profiles.Add(MakeProfile(Trigger_ProfileName, QueryOnly, ECC_WorldDynamic, ECR_Overlap, { { ECC_Visibility, ECR_Ignore } }));
	// The reverse pattern: a spectator ignores everything except ECC_WorldStatic, which blocks it.
	Profiles.Add(MakeProfile(Spectator_ProfileName, QueryOnly, ECC_Pawn, ECR_Ignore, { { ECC_WorldStatic, ECR_Block } }));
}

UCollisionProfile* UCollisionProfile::Get()
{
	// Built on the first call, so the profile names defined above must already be initialized by
	// then.
	static UCollisionProfile Instance;
	return &Instance;
}

// Copies the first profile with this name into OutTemplate. When none matches it returns false and
// leaves OutTemplate as it was, so the caller must test the result. The constructor adds no
// template for the "Custom" name, so that name is not found among the built-in ones.
bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	for (const FCollisionResponseTemplate& Profile : Profiles)
	{
		if (Profile.Name == ProfileName)
		{
			OutTemplate = Profile;
			return true;
		}
	}
	return false;
}
