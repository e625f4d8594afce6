/*
 * Holds a component's collision set-up and its visibility towards its owner.
 * SetCollisionProfileName copies the enabled state, object type and channel responses from one
 * named template. Later changes to the type or responses mark the profile as custom, so that the
 * name does not stand for values it no longer describes.
 */
#include "Components/PrimitiveComponent.h"

#include "Engine/CollisionProfile.h"
#include "GameFramework/Actor.h"

UPrimitiveComponent::UPrimitiveComponent()
{
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
}

bool UPrimitiveComponent::IsShownTo(const AActor* ViewActor) const
{
	if (!bOwnerNoSee && !bOnlyOwnerSee)
	{
		return true;
	}
	bool bOwnedByViewer = false;
	// The step limit cuts an owner cycle.
	const AActor* Owner = GetOwner();
	// Climbs from the direct owner upwards, so an item owned by a weapon owned by the viewer
	// counts as the viewer's. A null owner or viewer skips the loop and counts as not owned.
	for (int32 Step = 0; Owner && ViewActor && Step < 64 && !bOwnedByViewer; ++Step)
	{
		bOwnedByViewer = Owner == ViewActor;
		Owner = Owner->GetOwner();
	}
	// Each flag concerns one side: bOwnerNoSee hides from the owner, bOnlyOwnerSee from everybody
	// else. With both set, nobody sees it.
	return bOwnedByViewer ? !bOwnerNoSee : !bOnlyOwnerSee;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
	return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

bool UPrimitiveComponent::IsPhysicsCollisionEnabled() const
{
	return CollisionEnabled == ECollisionEnabled::PhysicsOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	FCollisionResponseTemplate Template;
	// An unknown profile name leaves the whole set-up, including the old name, unchanged.
	if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
	{
		return;
	}
	CollisionProfileName = InCollisionProfileName;
	CollisionEnabled = Template.CollisionEnabled;
	ObjectType = Template.ObjectType;
	ResponseToChannels = Template.ResponseToChannels;
}

// Changing any part by hand makes the set-up a custom one.
void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	ObjectType = Channel;
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (ResponseToChannels.SetResponse(Channel, NewResponse))
	{
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	if (ResponseToChannels.SetAllChannels(NewResponse))
	{
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	// Setting responses equal to the present ones keeps the named profile.
	if (ResponseToChannels != NewResponses)
	{
		ResponseToChannels = NewResponses;
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
	return ResponseToChannels.GetResponse(Channel);
}
