#pragma once

#include <type_traits>

#include "Misc/AssertionMacros.h"

class UObject;
class UClass;

namespace UE4Casts_Private
{
	// Native interface classes name their UINTERFACE class as UClassType (and objects that implement one
	// inherit the name, so they are told apart by being objects).
	template <typename T>
	concept IsInterface = requires { typename T::UClassType; } && !std::is_base_of_v<UObject, T>;

	template <typename From>
	const UObject* AsObject(From* Src)
	{
		if constexpr (IsInterface<std::remove_cv_t<From>>) { return Src ? Src->_getUObject() : nullptr; }
		else { return Src; }
	}
}

// The object as a To when its class is (a subclass of) To or implements the interface To; null otherwise.
template <class To, class From>
To* Cast(From* Src)
{
	using ToType = std::remove_cv_t<To>;
	const UObject* Object = UE4Casts_Private::AsObject(Src);
	if (!Object)
	{
		return nullptr;
	}
	if constexpr (UE4Casts_Private::IsInterface<ToType>)
	{
		return static_cast<To*>(const_cast<void*>(Object->GetInterfaceAddress(ToType::UClassType::StaticClass())));
	}
	else
	{
		return Object->IsA(ToType::StaticClass()) ? static_cast<To*>(const_cast<ToType*>(static_cast<const ToType*>(Object))) : nullptr;
	}
}

template <class To, class From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	checkf(Src == nullptr || Result != nullptr, "Cast failed");
	return Result;
}

// Only when the class is exactly To.
template <class To, class From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == std::remove_cv_t<To>::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
