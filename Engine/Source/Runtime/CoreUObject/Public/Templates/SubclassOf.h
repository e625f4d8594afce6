#pragma once

#include <type_traits>

class UClass;

// A class reference limited to T and its subclasses; assigning another class gives null.
template <class TClass>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <class TOther, typename = std::enable_if_t<std::is_base_of_v<TClass, TOther>>>
	TSubclassOf(const TSubclassOf<TOther>& From) : Class(*From)
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	// Null unless the class derives from TClass.
	UClass* Get() const { return Class && Class->IsChildOf(TClass::StaticClass()) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }

	TClass* GetDefaultObject() const
	{
		UClass* Resolved = Get();
		return Resolved ? static_cast<TClass*>(Resolved->GetDefaultObject()) : nullptr;
	}

	friend uint32 GetTypeHash(const TSubclassOf& SubclassOf) { return uint32(reinterpret_cast<UPTRINT>(SubclassOf.Class) >> 4); }

private:
	UClass* Class = nullptr;
};
