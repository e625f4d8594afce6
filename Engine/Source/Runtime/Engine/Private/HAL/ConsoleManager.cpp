/*
 * Keeps console variables by name and converts between their text and their int32, float, bool or
 * FString values. Registration goes through FConsoleManager::Register, which creates a
 * TConsoleVariable<T> or returns the one already under that name; console input finds a variable
 * there and prints it, shows its help or sets it. Each variable reads and writes through a Storage
 * pointer that leads either to the registrant's own variable or to a copy held inside.
 * Unregistering moves the value into that copy instead of deleting the entry, so pointers handed
 * out stay usable.
 */
#include "HAL/IConsoleManager.h"

#include "Containers/StringConv.h"
#include "Misc/CString.h"
#include "Templates/UniquePtr.h"

#include <cmath>
#include <cstdio>

namespace
{
	// The ParseValue overloads return false for text that does not fit the type and leave OutValue
	// alone; TConsoleVariable<T>::Set picks the overload by T and then keeps the old value and
	// rank.
	bool ParseValue(const FString& Text, int32& OutValue)
	{
		if (!FCString::IsNumeric(*Text))
		{
			return false;
		}
		// "50.5" typed for an integer variable counts as 50, as truncation would give.
		OutValue = Text.Contains(TEXT(".")) ? int32(FCString::Atod(*Text)) : FCString::Atoi(*Text);
		return true;
	}

	bool ParseValue(const FString& Text, float& OutValue)
	{
		if (!FCString::IsNumeric(*Text))
		{
			return false;
		}
		const float Value = FCString::Atof(*Text);
		// A number too long for a float, such as 1 followed by 40 zeros, reads as infinity and is
		// refused.
		if (!std::isfinite(Value))
		{
			return false;
		}
		OutValue = Value;
		return true;
	}

	bool ParseValue(const FString& Text, bool& OutValue)
	{
		static const TCHAR* const Words[] = { TEXT("true"), TEXT("false"), TEXT("yes"), TEXT("no"), TEXT("on"), TEXT("off") };
		bool bKnownWord = false;
		for (const TCHAR* Word : Words)
		{
			bKnownWord |= Text.Equals(Word, ESearchCase::IgnoreCase);
		}
		// ToBool would turn an unknown word such as "maybe" into false, so only the listed words
		// and numbers get that far.
		if (!bKnownWord && !FCString::IsNumeric(*Text))
		{
			return false;
		}
		OutValue = FCString::ToBool(*Text);
		return true;
	}

	bool ParseValue(const FString& Text, FString& OutValue)
	{
		OutValue = Text;
		return true;
	}

	int32 AsInt(int32 Value) { return Value; }
	int32 AsInt(float Value) { return int32(Value); }
	int32 AsInt(bool bValue) { return bValue ? 1 : 0; }
	int32 AsInt(const FString& Value) { return FCString::Atoi(*Value); }

	float AsFloat(int32 Value) { return float(Value); }
	float AsFloat(float Value) { return Value; }
	float AsFloat(bool bValue) { return bValue ? 1.f : 0.f; }
	float AsFloat(const FString& Value) { return FCString::Atof(*Value); }

	FString AsString(int32 Value) { return FString::FromInt(Value); }
	FString AsString(bool bValue) { return bValue ? TEXT("1") : TEXT("0"); }
	FString AsString(const FString& Value) { return Value; }
	FString AsString(float Value)
	{
		// Nine significant digits give the float back exactly when parsed.
		char Buffer[32];
		std::snprintf(Buffer, sizeof(Buffer), "%.9g", double(Value));
		return FString(UTF8_TO_TCHAR(Buffer));
	}

	// Isolates the bits that say who last set a variable; they compare as a number, and a higher
	// one wins.
	uint32 SetByOf(uint32 Flags)
	{
		return Flags & ECVF_SetByMask;
	}

	class FConsoleVariableBase : public IConsoleVariable
	{
	public:
		/** Stops referring to the registrant's storage, which may go away with its module; keeps the value. */
		virtual void Release(bool bKeepState) = 0;
	};

	template <typename T>
	class TConsoleVariable final : public FConsoleVariableBase
	{
	public:
		// The caller's set-by bits are dropped, so a new variable starts at the lowest rank. With
		// no InStorage, Storage points into this object, which therefore must not be copied or
		// moved.
		TConsoleVariable(T* InStorage, const T& DefaultValue, const TCHAR* InHelp, uint32 InFlags)
			: OwnedValue(DefaultValue), Storage(InStorage ? InStorage : &OwnedValue), Help(InHelp ? InHelp : TEXT("")), Flags(InFlags & ~ECVF_SetByMask)
		{
		}

		virtual const FString& GetHelp() const override { return Help; }
		virtual EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags); }

		virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
		{
			const uint32 NewSetBy = SetByOf(uint32(SetBy));
			// An equal rank may overwrite, a lower one is ignored. Read-only stops just the
			// console, so code can still set the variable.
			if (NewSetBy < SetByOf(Flags) || ((Flags & ECVF_ReadOnly) && NewSetBy == ECVF_SetByConsole))
			{
				return;
			}
			T Value;
			if (!ParseValue(FString(InValue ? InValue : TEXT("")).TrimStartAndEnd(), Value))
			{
				return;
			}
			*Storage = Value;
			Flags = (Flags & ~ECVF_SetByMask) | NewSetBy;
		}

		virtual int32 GetInt() const override { return AsInt(*Storage); }
		virtual float GetFloat() const override { return AsFloat(*Storage); }
		virtual FString GetString() const override { return AsString(*Storage); }

		/** A variable registered again (a module loaded twice) points at the newest storage, keeping its value. */
		void Retarget(T* InStorage)
		{
			// The kept value overwrites what the new storage held, so a reloaded module gets the
			// earlier setting and not its own default. A null InStorage leaves the current storage
			// in use.
			if (InStorage && InStorage != Storage)
			{
				*InStorage = *Storage;
				Storage = InStorage;
			}
		}

		virtual void Release(bool bKeepState) override
		{
			// The value must be copied while the registrant's storage still exists.
			if (Storage != &OwnedValue)
			{
				OwnedValue = *Storage;
				Storage = &OwnedValue;
			}
			if (!bKeepState)
			{
				// Only the rank is reset, so a later Set from a lower source is accepted; the
				// value stays.
				Flags &= ~ECVF_SetByMask;
			}
		}

	private:
		T OwnedValue;
		T* Storage;
		FString Help;
		uint32 Flags;
	};

	class FConsoleManager final : public IConsoleManager
	{
	public:
		virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<int32>(Name, nullptr, DefaultValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<float>(Name, nullptr, DefaultValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<bool>(Name, nullptr, DefaultValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<FString>(Name, nullptr, DefaultValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<int32>(Name, &RefValue, RefValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<float>(Name, &RefValue, RefValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<bool>(Name, &RefValue, RefValue, Help, Flags);
		}
		virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return Register<FString>(Name, &RefValue, RefValue, Help, Flags);
		}

		virtual void UnregisterConsoleObject(IConsoleObject* Object, bool bKeepState) override
		{
			// The variable stays known by name, so that a later registration finds its value.
			for (TPair<FString, TUniquePtr<FConsoleVariableBase>>& Pair : Objects)
			{
				if (Pair.Value.Get() == Object)
				{
					Pair.Value->Release(bKeepState);
					return;
				}
			}
		}

		virtual IConsoleObject* FindConsoleObject(const TCHAR* Name) const override
		{
			const TUniquePtr<FConsoleVariableBase>* Found = Name ? Objects.Find(FString(Name).ToLower()) : nullptr;
			return Found ? Found->Get() : nullptr;
		}

		// Splits at the first whitespace: "my.Var  5" gives the name my.Var and the value 5, and
		// "my.Var" alone prints the value. False means that no such variable exists; a value that
		// Set refuses still returns true.
		virtual bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) override
		{
			const FString Input = FString(InInput ? InInput : TEXT("")).TrimStartAndEnd();
			int32 NameEnd = 0;
			while (NameEnd < Input.Len() && !FChar::IsWhitespace(Input[NameEnd]))
			{
				++NameEnd;
			}
			const FString Name = Input.Left(NameEnd);
			FString Value = Input.Mid(NameEnd);
			IConsoleVariable* Variable = FindConsoleVariable(*Name);
			if (!Variable)
			{
				return false;
			}
			Value.TrimStartAndEndInline();
			if (Value.IsEmpty())
			{
				Ar.Logf(TEXT("%s = \"%s\""), *Name, *Variable->GetString());
			}
			else if (Value == TEXT("?"))
			{
				Ar.Log(Variable->GetHelp());
			}
			else
			{
				Variable->Set(*Value, ECVF_SetByConsole);
			}
			return true;
		}

	private:
		template <typename T>
		IConsoleVariable* Register(const TCHAR* Name, T* Storage, const T& DefaultValue, const TCHAR* Help, uint32 Flags)
		{
			if (!Name || !*Name)
			{
				return nullptr;
			}
			const FString Key = FString(Name).ToLower();
			// An existing variable keeps its value, help and flags, and the new ones are ignored.
			// If it has another type, the cast fails and the caller gets null.
			if (TUniquePtr<FConsoleVariableBase>* Existing = Objects.Find(Key))
			{
				TConsoleVariable<T>* Same = dynamic_cast<TConsoleVariable<T>*>(Existing->Get());
				if (Same)
				{
					Same->Retarget(Storage);
				}
				return Same;
			}
			TConsoleVariable<T>* Variable = new TConsoleVariable<T>(Storage, DefaultValue, Help, Flags);
			Objects.Add(Key, TUniquePtr<FConsoleVariableBase>(Variable));
			return Variable;
		}

		TMap<FString, TUniquePtr<FConsoleVariableBase>> Objects;
	};
}

void IConsoleVariable::Set(float InValue, EConsoleVariableFlags SetBy)
{
	// The text route lets the variable's own type decide: 3.7 becomes "3.70000005", which an int32
	// variable stores as 3.
	Set(*AsString(InValue), SetBy);
}

IConsoleManager& IConsoleManager::Get()
{
	// Built on first use, so registrations made during static initialization find it ready.
	static FConsoleManager Manager;
	return Manager;
}

FAutoConsoleObject::~FAutoConsoleObject()
{
	if (Target)
	{
		IConsoleManager::Get().UnregisterConsoleObject(Target);
	}
}
