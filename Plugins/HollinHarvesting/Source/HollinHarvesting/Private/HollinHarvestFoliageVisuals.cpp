// How the foliage manager shows instances on each machine: depleted ones scaled to zero in place (indices never
// move), moving ones stood in for by pooled proxy components, with the hit feedback and the clients' periodic
// reconciliation with the replicated items.
#include "HollinHarvestFoliageManager.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HollinHarvestFeedbackPlayer.h"

namespace
{
	const FVector DefaultHitDirection(1.0f, 0.0f, 0.0f);
	// A multicast echo of a hit this machine predicted is not shown again within this time.
	constexpr double PredictedEchoSeconds = 1.0;
	constexpr float MotionRestTolerance = 1e-8f;

	FHollinFoliageInstanceKey MakeKey(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex)
	{
		return FHollinFoliageInstanceKey{InstancedMesh, InstanceIndex};
	}

	// Idle alone is not enough, because a swing passes through zero angle at speed. Both the
	// offsets and their velocities must have died down before the proxy can go.
	bool IsMotionAtRest(const FHollinHarvestMotionState& State)
	{
		return State.Phase == EHollinHarvestMotionPhase::Idle && FMath::Abs(State.WobbleAngle) <= MotionRestTolerance
			&& FMath::Abs(State.WobbleVelocity) <= MotionRestTolerance && FMath::Abs(State.Squash) <= MotionRestTolerance
			&& FMath::Abs(State.SquashVelocity) <= MotionRestTolerance;
	}
}

bool AHollinHarvestFoliageManager::CanShowEffects() const
{
	const UWorld* World = GetWorld();
	return World && World->GetNetMode() != NM_DedicatedServer;
}

int32 AHollinHarvestFoliageManager::FindProxy(const FHollinFoliageInstanceKey& Key) const
{
	return Proxies.IndexOfByPredicate([&Key](const FHollinFoliageProxy& Proxy)
		{ return Proxy.Mesh == Key.Mesh && Proxy.InstanceIndex == Key.InstanceIndex; });
}

// Collapses an instance or puts it back, either because it is depleted or because a proxy stands
// in for it. SavedInstanceTransforms covers both cases; HiddenInstances lists the depleted ones
// alone.
void AHollinHarvestFoliageManager::SetInstanceHidden(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, bool bHidden)
{
	if (!IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(InstancedMesh, InstanceIndex);
	if (bHidden)
	{
		FTransform Local;
		// A second hide must stop here: it would save the collapsed transform over the real one,
		// and the scale would be lost.
		if (SavedInstanceTransforms.Contains(Key) || !InstancedMesh->GetInstanceTransform(InstanceIndex, Local, false))
		{
			return;
		}
		SavedInstanceTransforms.Add(Key, Local);
		const FTransform Collapsed(Local.GetRotation(), Local.GetTranslation(), FVector::ZeroVector);
		InstancedMesh->UpdateInstanceTransform(InstanceIndex, Collapsed, false, true, true);
		return;
	}
	FTransform Saved;
	// An instance that was not hidden has no saved transform and is left as it is.
	if (SavedInstanceTransforms.RemoveAndCopyValue(Key, Saved))
	{
		InstancedMesh->UpdateInstanceTransform(InstanceIndex, Saved, false, true, true);
	}
}

// Gives the transform the instance has when shown, even while it is collapsed; proxies would
// otherwise start at zero scale.
bool AHollinHarvestFoliageManager::GetInstanceWorldTransform(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	FTransform& OutTransform) const
{
	if (!IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return false;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(const_cast<UInstancedStaticMeshComponent*>(InstancedMesh), InstanceIndex);
	if (const FTransform* Saved = SavedInstanceTransforms.Find(Key))
	{
		// The saved transform is relative to the component, so the component's own transform is
		// applied after it.
		OutTransform = *Saved * InstancedMesh->GetComponentTransform();
		return true;
	}
	return InstancedMesh->GetInstanceTransform(InstanceIndex, OutTransform, true);
}

// Brings one instance into the depleted or standing state on this machine. Multicasts, replicated
// items, reconciliation and loaded saves all end here, in no fixed order; whichever comes first
// does the work and the others return at the HiddenInstances check, so events are not broadcast
// twice for one change.
void AHollinHarvestFoliageManager::ApplyInstanceState(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, bool bDepleted,
	bool bPlayEffects, const FVector& Direction, AActor* Harvester)
{
	if (!IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(InstancedMesh, InstanceIndex);
	if (HiddenInstances.Contains(Key) == bDepleted)
	{
		return;
	}
	const bool bEffects = bPlayEffects && CanShowEffects();
	const FHollinHarvestDefinition* Definition = FindInstanceDefinition(InstancedMesh);
	if (bDepleted)
	{
		// Must come before a proxy is released, as ReleaseProxy shows the instance again unless it
		// finds the key in this set.
		HiddenInstances.Add(Key);
		bool bFalling = false;
		if (bEffects && Definition)
		{
			FTransform InstanceTransform;
			if (GetInstanceWorldTransform(InstancedMesh, InstanceIndex, InstanceTransform))
			{
				HollinPlayHarvestFeedback(this, Definition->Feedback.ResolveDepletedSound(), Definition->Feedback.ResolveDepletedEffect(),
					InstanceTransform.GetLocation(), FVector(0.0f, 0.0f, 1.0f), Definition->Feedback.HitEffectScale);
			}
			if (Definition->DepletedBehavior == EHollinHarvestDepletedBehavior::FallOver)
			{
				// A proxy still wobbling from the last hit is taken over for the fall and loses
				// its collision.
				if (FHollinFoliageProxy* Proxy = AcquireProxy(InstancedMesh, InstanceIndex, *Definition, false))
				{
					Proxy->MotionState.StartFall(Direction);
					bFalling = true;
				}
			}
		}
		if (!bFalling)
		{
			// Without a fall, a leftover wobble would keep a standing copy in view. FindProxy may
			// return INDEX_NONE, which ReleaseProxy ignores.
			ReleaseProxy(FindProxy(Key));
		}
		// Does nothing if a proxy has already hidden the instance, and does the hiding when there
		// is none, as on a dedicated server.
		SetInstanceHidden(InstancedMesh, InstanceIndex, true);
		OnInstanceDepleted.Broadcast(InstancedMesh, InstanceIndex, Harvester);
		return;
	}

	// Removed first, so that ReleaseProxy puts the instance back.
	HiddenInstances.Remove(Key);
	// A fall still running is cut short.
	ReleaseProxy(FindProxy(Key));
	// Covers the case without a proxy. If the instance is to regrow, AcquireProxy then hides it
	// again.
	SetInstanceHidden(InstancedMesh, InstanceIndex, false);
	if (bEffects && Definition && Definition->Motion.RespawnGrowSeconds > 0.0f)
	{
		if (FHollinFoliageProxy* Proxy = AcquireProxy(InstancedMesh, InstanceIndex, *Definition, true))
		{
			Proxy->MotionState.Phase = EHollinHarvestMotionPhase::Regrowing;
			Proxy->MotionState.Time = 0.0f;
			Proxy->MotionState.WobbleAngle = 0.0f;
			Proxy->MotionState.WobbleVelocity = 0.0f;
			Proxy->MotionState.Squash = 0.0f;
			Proxy->MotionState.SquashVelocity = 0.0f;
			// It starts from its grown-from-nothing pose in this very frame.
			HollinApplyMotionTransform(Proxy->ProxyComponent.Get(), Proxy->BaseTransform, Proxy->MotionPivot,
				Proxy->MotionState.Step(0.0f, Proxy->Motion, Proxy->SinkDepth));
		}
	}
	OnInstanceRespawned.Broadcast(InstancedMesh, InstanceIndex);
}

FHollinFoliageProxy* AHollinHarvestFoliageManager::AcquireProxy(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	const FHollinHarvestDefinition& Definition, bool bWithCollision)
{
	UStaticMesh* Mesh = InstancedMesh ? InstancedMesh->GetStaticMesh() : nullptr;
	FTransform InstanceTransform;
	if (!Mesh || !GetInstanceWorldTransform(InstancedMesh, InstanceIndex, InstanceTransform))
	{
		return nullptr;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(InstancedMesh, InstanceIndex);
	int32 ProxyIndex = FindProxy(Key);
	if (ProxyIndex == INDEX_NONE)
	{
		UStaticMeshComponent* Component = ProxyPool.Num() > 0 ? ProxyPool.Pop() : nullptr;
		// Covers both an empty pool and a pooled component that has since been destroyed.
		if (!IsValid(Component))
		{
			Component = NewObject<UStaticMeshComponent>(this, NAME_None, RF_Transient);
			Component->SetMobility(EComponentMobility::Movable);
			Component->RegisterComponentWithWorld(GetWorld());
			ProxyComponents.Add(Component);
		}
		Component->SetStaticMesh(Mesh);
		for (int32 Slot = 0; Slot < InstancedMesh->GetNumMaterials(); ++Slot)
		{
			Component->SetMaterial(Slot, InstancedMesh->GetMaterial(Slot));
		}
		Component->SetCastShadow(InstancedMesh->CastShadow);
		Component->SetWorldTransform(InstanceTransform);
		Component->SetVisibility(true, true);

		const FBoxSphereBounds Bounds = Mesh->GetBounds();
		const FVector Scale = InstanceTransform.GetScale3D();
		FHollinFoliageProxy& Proxy = Proxies.AddDefaulted_GetRef();
		Proxy.ProxyComponent = Component;
		Proxy.Mesh = InstancedMesh;
		Proxy.InstanceIndex = InstanceIndex;
		// The resting pose that Tick applies each motion offset to, so offsets do not add up from
		// frame to frame.
		Proxy.BaseTransform = InstanceTransform;
		// The middle of the underside of the mesh bounds, in mesh space. With an origin height of
		// 100 and a half-height of 100, the pivot is at height 0.
		Proxy.MotionPivot = FVector(Bounds.Origin.X, Bounds.Origin.Y, Bounds.Origin.Z - Bounds.BoxExtent.Z);
		// Half of the wider scaled horizontal half-extent. At scale 2 with half-extents of 40 and
		// 30, that is 0.5 * 80 = 40. Abs keeps mirrored instances from giving a negative depth.
		Proxy.SinkDepth = 0.5f * FMath::Max(FMath::Abs(Scale.X) * Bounds.BoxExtent.X, FMath::Abs(Scale.Y) * Bounds.BoxExtent.Y);
		Proxy.MotionState.Reset();
		ProxyIndex = Proxies.Num() - 1;
		// The proxy now stands in for the instance.
		SetInstanceHidden(InstancedMesh, InstanceIndex, true);
	}
	FHollinFoliageProxy& Proxy = Proxies[ProxyIndex];
	// Copied on reuse as well, so Tick can run without looking up the definition.
	Proxy.Motion = Definition.Motion;
	if (UStaticMeshComponent* Component = Proxy.ProxyComponent.Get())
	{
		// The collapsed instance can no longer be hit by traces, so a wobbling or regrowing proxy
		// answers queries in its place. The profile comes first because setting it also sets the
		// responses and the enabled state, which the next two calls then override.
		if (bWithCollision)
		{
			Component->SetCollisionProfileName(InstancedMesh->GetCollisionProfileName(), true);
			Component->SetCollisionResponseToChannels(InstancedMesh->GetCollisionResponseToChannels());
			Component->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
		}
		else
		{
			Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		}
	}
	SetActorTickEnabled(true);
	return &Proxy;
}

// Ends a motion, returns the component to the pool and shows the instance again unless it is
// depleted. This moves the later proxies, so indices and pointers into Proxies must be looked up
// afresh.
void AHollinHarvestFoliageManager::ReleaseProxy(int32 ProxyIndex)
{
	if (!Proxies.IsValidIndex(ProxyIndex))
	{
		return;
	}
	// Copied because the entry is removed before its component and instance are dealt with.
	const FHollinFoliageProxy Released = Proxies[ProxyIndex];
	Proxies.RemoveAt(ProxyIndex);
	if (UStaticMeshComponent* Component = Released.ProxyComponent.Get())
	{
		Component->SetVisibility(false, true);
		Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		ProxyPool.Push(Component);
	}
	UInstancedStaticMeshComponent* InstancedMesh = Released.Mesh.Get();
	if (InstancedMesh && !HiddenInstances.Contains(MakeKey(InstancedMesh, Released.InstanceIndex)))
	{
		SetInstanceHidden(InstancedMesh, Released.InstanceIndex, false);
	}
}

void AHollinHarvestFoliageManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Backwards, so that releasing a proxy does not make the loop skip another.
	for (int32 Index = Proxies.Num() - 1; Index >= 0; --Index)
	{
		FHollinFoliageProxy& Proxy = Proxies[Index];
		UStaticMeshComponent* Component = Proxy.ProxyComponent.Get();
		if (!Component || !Proxy.Mesh.IsValid())
		{
			ReleaseProxy(Index);
			continue;
		}
		const FHollinHarvestMotionOffset Offset = Proxy.MotionState.Step(DeltaSeconds, Proxy.Motion, Proxy.SinkDepth);
		// Moved without a sweep and as a teleport, so the motion is neither blocked nor turned
		// into physics velocity.
		Component->SetWorldTransform(HollinComposeMotionTransform(Proxy.BaseTransform, Proxy.MotionPivot, Offset), false, nullptr,
			ETeleportType::TeleportPhysics);
		// Sunk ends a fall; coming to rest ends a wobble or a regrowth. ReleaseProxy then decides
		// whether the instance is shown.
		if (Proxy.MotionState.Phase == EHollinHarvestMotionPhase::Sunk || IsMotionAtRest(Proxy.MotionState))
		{
			ReleaseProxy(Index);
		}
	}
	if (Proxies.Num() == 0)
	{
		SetActorTickEnabled(false);
	}
}

// Shows a hit on this machine, either ahead of the server as a prediction or when the multicast
// arrives. It changes no health and broadcasts no event.
void AHollinHarvestFoliageManager::PlayInstanceHitFeedback(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	const FVector& Location, const FVector& Direction, AActor* Harvester, bool bPredicted)
{
	const UWorld* World = GetWorld();
	const FHollinHarvestDefinition* Definition = InstancedMesh ? FindInstanceDefinition(InstancedMesh) : nullptr;
	if (!Definition || !CanShowEffects())
	{
		return;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(InstancedMesh, InstanceIndex);
	if (bPredicted)
	{
		// Real time keeps running when the game is paused or slowed. A second prediction on the
		// same instance replaces the first time.
		PredictedHits.Add(Key, World->GetRealTimeSeconds());
	}
	// The effect faces back toward the harvester.
	HollinPlayHarvestFeedback(this, Definition->Feedback.ResolveHitSound(), Definition->Feedback.ResolveHitEffect(), Location, -Direction,
		Definition->Feedback.HitEffectScale);
	// A depleted instance must not wobble: its proxy may be in the middle of a fall, which a new
	// motion would disturb.
	if (Definition->Motion.bWobbleOnHit && !HiddenInstances.Contains(Key))
	{
		if (FHollinFoliageProxy* Proxy = AcquireProxy(InstancedMesh, InstanceIndex, *Definition, true))
		{
			Proxy->MotionState.StartWobble(Direction, Proxy->Motion);
		}
	}
}

void AHollinHarvestFoliageManager::MulticastInstanceHit_Implementation(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	FVector_NetQuantize Location, FVector_NetQuantizeNormal Direction, AActor* Harvester, float Damage, float HealthAfter)
{
	if (!InstancedMesh)
	{
		return;
	}
	const FHollinFoliageInstanceKey Key = MakeKey(InstancedMesh, InstanceIndex);
	const double* PredictedAt = PredictedHits.Find(Key);
	const UWorld* World = GetWorld();
	const double Now = World ? World->GetRealTimeSeconds() : 0.0;
	// A hit predicted at 50.0 whose echo comes at 50.2 is not shown twice; at 51.3 it would be
	// played again, as 1.3 seconds is past the limit.
	if (!PredictedAt || Now - *PredictedAt >= PredictedEchoSeconds)
	{
		PlayInstanceHitFeedback(InstancedMesh, InstanceIndex, Location, Direction, Harvester, false);
	}
	else
	{
		// One prediction swallows one echo, so a following hit by someone else is shown.
		PredictedHits.Remove(Key);
	}
	// Listeners are told even when the visuals were skipped, since the prediction did not
	// broadcast.
	OnInstanceHit.Broadcast(InstancedMesh, InstanceIndex, Harvester, Damage, HealthAfter);
}

void AHollinHarvestFoliageManager::MulticastInstanceDepleted_Implementation(UInstancedStaticMeshComponent* InstancedMesh,
	int32 InstanceIndex, FVector_NetQuantizeNormal Direction, AActor* Harvester)
{
	if (InstancedMesh)
	{
		// If the replicated item came first, the instance is already hidden and this returns
		// without effects.
		ApplyInstanceState(InstancedMesh, InstanceIndex, true, true, Direction, Harvester);
	}
}

// Makes a client's hidden instances match the replicated records, without effects. The first pass
// hides depleted instances that were missed and gathers the keys that ought to be hidden; the
// second shows those that no record backs any more.
void AHollinHarvestFoliageManager::ReconcileInstanceVisuals()
{
	TSet<FHollinFoliageInstanceKey> Expected;
	for (const FHollinHarvestFoliageInstance& Item : Instances.Items)
	{
		if (!Item.bDepleted || !Item.Component)
		{
			continue;
		}
		const FHollinFoliageInstanceKey Key = MakeKey(Item.Component, Item.InstanceIndex);
		if (!HiddenInstances.Contains(Key))
		{
			ApplyInstanceState(Item.Component, Item.InstanceIndex, true, false, DefaultHitDirection, nullptr);
		}
		// Only keys that are hidden count, so that an item this machine cannot show (an index its component lacks)
		// does not make up for a stale hidden key in the count below.
		if (HiddenInstances.Contains(Key))
		{
			Expected.Add(Key);
		}
	}
	// Expected holds nothing but keys found in HiddenInstances, so equal counts mean equal sets.
	// With three hidden and two expected, one is stale and the second pass runs.
	if (Expected.Num() >= HiddenInstances.Num())
	{
		return;
	}
	// Copied: showing an instance again changes the set.
	const TArray<FHollinFoliageInstanceKey> Hidden = HiddenInstances.Array();
	for (const FHollinFoliageInstanceKey& Key : Hidden)
	{
		if (Expected.Contains(Key))
		{
			continue;
		}
		if (UInstancedStaticMeshComponent* InstancedMesh = Key.Mesh.Get())
		{
			ApplyInstanceState(InstancedMesh, Key.InstanceIndex, false, false, DefaultHitDirection, nullptr);
		}
		else
		{
			// The mesh is gone, so nothing can be shown again; a key left behind would make the
			// counts differ on every run.
			HiddenInstances.Remove(Key);
		}
	}
}
