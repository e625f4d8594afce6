#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "TessaryTerrainTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "TessaryExampleCharacter.generated.h"

class APlayerController;
class ATessaryExampleHUD;
class ATessaryTerrain;
class UCameraComponent;
class UInputComponent;
class UMaterialInterface;
class UTessaryTerrainProfile;
struct FHitResult;

/**
 * The player of the terrain example: walks, runs and flies, digs, raises and flattens the ground, chops trees and
 * breaks rocks. Every change of the shared world is a server request; only the host's own player may replace the
 * world.
 */
UCLASS(config = Game)
class TESSARYTERRAIN_API ATessaryExampleCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	ATessaryExampleCharacter();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

	/** First-person camera; traces start at its location. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Camera")
	UCameraComponent* Camera = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Movement")
	float WalkSpeed = 700.0f;

	/** Walking speed while LeftShift is held. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Movement")
	float RunSpeed = 1600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Movement")
	float FlySpeed = 6000.0f;

	/** Flying speed while LeftShift is held. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Movement")
	float FastFlySpeed = 30000.0f;

	/** R may roll a random world. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|World")
	bool bAllowReroll = true;

	/** Tab opens the seed menu, and new-world requests are honoured. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|World")
	bool bAllowSeedMenu = true;

	/** Presets offered by the seed menu; a new-world request names one by its index here. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|World")
	TArray<UTessaryTerrainProfile*> MenuPresets;

	/** Materials that M cycles through on this screen. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|World")
	TArray<UMaterialInterface*> TerrainMaterials;

	/** Length of the interaction trace. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Interaction")
	float InteractReach = 450.0f;

	/** Mouse-button editing; the server enforces it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Editing")
	bool bAllowEditing = true;

	/** Radius of a dig or raise; flatten uses one and a half times it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Editing")
	float EditRadius = 350.0f;

	/** Height change of one dig or raise step. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Editing")
	float EditStrength = 30.0f;

	/** Seconds between the steps of a held edit button. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Editing")
	float EditInterval = 0.08f;

	/** Length of the edit trace. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Editing")
	float EditReach = 3000.0f;

	/** Not a client, and this pawn is controlled here. */
	UFUNCTION(BlueprintPure, Category = "Tessary|World")
	bool CanChangeWorld() const;

	/** The next of TerrainMaterials on this screen only. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void CycleTerrainMaterial();

	/** The first terrain of the world, cached; null when there is none. */
	UFUNCTION(BlueprintPure, Category = "Tessary|World")
	ATessaryTerrain* GetTerrain() const;

	/** Chops the tree or rock under the crosshair, through the server. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|Interaction")
	void Interact();

	UFUNCTION(BlueprintPure, Category = "Tessary|Movement")
	bool IsFlying() const;

	/** Moves the character onto dry, gentle ground near where it stands. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void PlaceOnGround();

	/** Asks the server for a new world; PresetIndex points into MenuPresets, any other value keeps the profile. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void RequestNewWorld(int32 NewSeed, int32 PresetIndex);

	UFUNCTION(BlueprintCallable, Category = "Tessary|Movement")
	void ToggleFly();

	/** Opens or closes the seed menu of this player's example HUD; a held edit stops. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void ToggleSeedMenu();

protected:
	// The seed menu's Generate goes out as this character's new-world request.
	friend class ATessaryExampleHUD;

	/** With authority, places the character again once a world with another seed is ready. */
	UFUNCTION()
	void HandleWorldChanged();

	UFUNCTION(Server, Reliable)
	void ServerEdit(FVector Location, ETessaryEditMode Mode);

	UFUNCTION(Server, Reliable)
	void ServerInteract(AActor* Target);

	UFUNCTION(Server, Reliable)
	void ServerNewWorld(int32 NewSeed, int32 PresetIndex);

	UFUNCTION(Server, Reliable)
	void ServerReroll();

	UFUNCTION(Server, Reliable)
	void ServerSetFlying(bool bFly);

	virtual void ServerEdit_Implementation(FVector Location, ETessaryEditMode Mode);
	virtual void ServerSetFlying_Implementation(bool bFly);
	virtual void ServerInteract_Implementation(AActor* Target);
	virtual void ServerNewWorld_Implementation(int32 NewSeed, int32 PresetIndex);
	virtual void ServerReroll_Implementation();

	void LookYaw(float Value);
	void LookPitch(float Value);
	void MoveForward(float Value);
	void MoveRight(float Value);
	void UpPressed();
	void UpReleased();
	void DownPressed();
	void DownReleased();
	void RunPressed();
	void RunReleased();
	void RequestReroll();
	void ToggleHudControls();
	void DigPressed();
	void RaisePressed();
	void FlattenPressed();
	void EditReleased();

	/** The terrain point under the crosshair within EditReach. */
	bool TraceEdit(FVector& OutPoint) const;

	/** A held edit button: its mode, and the next step's countdown. */
	bool bEditing = false;
	ETessaryEditMode EditMode = ETessaryEditMode::Lower;
	float EditCooldown = 0.0f;

	/** The height a flatten press first hit; every step of that press levels towards it. */
	float FlattenHeight = 0.0f;

	bool bRunning = false;

	/** -1, 0 or +1 while flying. */
	float VerticalInput = 0.0f;

	bool bPlacedOnGround = false;

	/** The terrain's seed at the last placement. */
	int32 PlacedSeed = 0;

	mutable TWeakObjectPtr<ATessaryTerrain> CachedTerrain;

private:
	/** The controller when it is a player controller of this machine. */
	APlayerController* GetLocalPlayerController() const;

	ATessaryExampleHUD* GetExampleHUD() const;

	/** The host's own player: a player controller that is local on the server. */
	bool IsHostPlayer() const;

	bool TraceFromCamera(float Reach, FName TraceTag, FHitResult& OutHit) const;
	void StartEdit(ETessaryEditMode Mode);
	void SetFlying(bool bFly);
	void ApplySpeeds();
	void LiftOutOfGround(const ATessaryTerrain& Terrain);
};
