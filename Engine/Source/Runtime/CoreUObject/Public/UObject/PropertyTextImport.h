#pragma once

#include "CoreMinimal.h"

class FProperty;
class UObject;

// Sets one property of a container (an object or struct value) from the engine's property-text form, as config
// sections, text assets and maps write values: "12", "True", "(X=1,Y=2)", "((A=1),(A=2))", "/Game/A.A", a
// string bare or in double quotes. Nothing but spaces may follow the value.
struct COREUOBJECT_API FPropertyTextImport
{
	enum class EMode : uint8
	{
		// The text is the whole value.
		Replace,
		// The text is one more element of an array or set, or one "(Key,Value)" pair of a map.
		AppendElement,
	};

	static bool IsContainer(const FProperty* Property);

	// False with the reason in OutError when the text does not fit the property (or AppendElement is asked of a
	// property that is not a container); the value is then left exactly as it was.
	static bool ImportValue(const FProperty* Property, void* Container, const FString& Text, EMode Mode,
		UObject* OwnerObject, FString& OutError);

	// The object a text key sets a property of: Object itself for "Property", its default subobject for
	// "Subobject.Property". OutPropertyName is the key's last part; null when Object has no such subobject.
	static UObject* FindKeyOwner(UObject* Object, const FString& Key, FString& OutPropertyName);

	// The array, set or map becomes exactly these elements (a map's as "(Key,Value)" pairs); false leaves it as it was.
	static bool ImportElements(const FProperty* Property, void* Container, const TArray<FString>& Elements,
		UObject* OwnerObject, FString& OutError);
};
