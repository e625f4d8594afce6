#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;
struct FCollisionShape;
struct FComponentCollisionGeometry;
class UMaterialInstanceDynamic;

// A scene component with geometry: collision settings (what the collision queries read), shadow casting and
// materials.
UCLASS(Abstract, BlueprintType)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	// Collision settings.
	UFUNCTION(BlueprintCallable, Category = "Collision")
	virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const;
	bool IsPhysicsCollisionEnabled() const;
	// A known profile sets the enabled state, object type and responses; an unknown one changes nothing.
	UFUNCTION(BlueprintCallable, Category = "Collision")
	virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	UFUNCTION(BlueprintPure, Category = "Collision")
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	UFUNCTION(BlueprintCallable, Category = "Collision")
	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	UFUNCTION(BlueprintCallable, Category = "Collision")
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	UFUNCTION(BlueprintCallable, Category = "Collision")
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	UFUNCTION(BlueprintPure, Category = "Collision")
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return ResponseToChannels; }
	UFUNCTION(BlueprintCallable, Category = "Collision")
	void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
	bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
	// What collision queries test of this component, in world space; parts whose bounds miss QueryBounds may be
	// left out.
	virtual void GetCollisionGeometry(const FBox& QueryBounds, FComponentCollisionGeometry& OutGeometry) const;
	// The component's own shape for sweeps (capsule, sphere, box), grown by Inflation; a line for the others.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;
	// With bSweep, the component's shape is swept and stops short of the first blocking hit.
	virtual bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None) override;
	using USceneComponent::MoveComponent;

	// Rendering settings.
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetCastShadow(bool NewCastShadow) { CastShadow = NewCastShadow; }
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetOwnerNoSee(bool bNewOwnerNoSee) { bOwnerNoSee = bNewOwnerNoSee; }
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetOnlyOwnerSee(bool bNewOnlyOwnerSee) { bOnlyOwnerSee = bNewOnlyOwnerSee; }
	// Whether a view from ViewActor shows this component, as bOwnerNoSee and bOnlyOwnerSee ask; the owner is the
	// component's actor or any actor up its owner chain.
	bool IsShownTo(const AActor* ViewActor) const;
	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
	// A dynamic instance of SourceMaterial (default: the element's material) set on the element; the element's
	// instance itself when it already is one and no source is given; null without a material.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr,
		FName OptionalName = NAME_None);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Lighting")
	bool CastShadow = true;

	// Hidden from a view whose actor owns the component (a first-person body).
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Rendering")
	bool bOwnerNoSee = false;

	// Shown only to a view whose actor owns the component (a held first-person tool).
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Rendering")
	bool bOnlyOwnerSee = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Collision")
	bool bGenerateOverlapEvents = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rendering")
	float LDMaxDrawDistance = 0.0f;

protected:
	UPROPERTY(EditAnywhere, Category = "Collision")
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	UPROPERTY(EditAnywhere, Category = "Collision")
	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;

	UPROPERTY(EditAnywhere, Category = "Collision")
	FName CollisionProfileName;

	FCollisionResponseContainer ResponseToChannels;
};
