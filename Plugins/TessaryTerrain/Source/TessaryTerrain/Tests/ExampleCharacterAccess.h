#pragma once

#include "Examples/TessaryExampleCharacter.h"

/**
 * The example character's server requests and press state, reached as the engine reaches them: the requests as
 * the server runs them, the state as the input handlers leave it. Never constructed.
 */
struct FExampleCharacterAccess : ATessaryExampleCharacter
{
	static void Edit(ATessaryExampleCharacter& Character, const FVector& Location, ETessaryEditMode Mode)
	{
		(Character.*(&FExampleCharacterAccess::ServerEdit))(Location, Mode);
	}

	static void Interact(ATessaryExampleCharacter& Character, AActor* Target)
	{
		(Character.*(&FExampleCharacterAccess::ServerInteract))(Target);
	}

	static bool IsEditing(const ATessaryExampleCharacter& Character) { return Character.*(&FExampleCharacterAccess::bEditing); }
	static ETessaryEditMode EditModeOf(const ATessaryExampleCharacter& Character) { return Character.*(&FExampleCharacterAccess::EditMode); }
	static float FlattenHeightOf(const ATessaryExampleCharacter& Character) { return Character.*(&FExampleCharacterAccess::FlattenHeight); }
	static float VerticalInputOf(const ATessaryExampleCharacter& Character) { return Character.*(&FExampleCharacterAccess::VerticalInput); }
};
