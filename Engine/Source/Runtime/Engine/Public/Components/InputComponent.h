#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Delegates/DelegateCombinations.h"
#include "Framework/Commands/InputChord.h"
#include "InputCoreTypes.h"
#include "UObject/ScriptDelegates.h"
#include "InputComponent.generated.h"

DECLARE_DELEGATE(FInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FInputActionHandlerWithKeySignature, FKey);
DECLARE_DYNAMIC_DELEGATE(FInputActionHandlerDynamicSignature);
DECLARE_DELEGATE_OneParam(FInputAxisHandlerSignature, float);
DECLARE_DYNAMIC_DELEGATE_OneParam(FInputAxisHandlerDynamicSignature, float, AxisValue);

// One handler for a key or action event: native, native receiving the key, or reflected (by function name).
struct ENGINE_API FInputActionUnifiedDelegate
{
	template <class UserClass>
	void BindDelegate(UserClass* Object, void (UserClass::*Func)())
	{
		Unbind();
		FuncDelegate.BindUObject(Object, Func);
	}
	template <class UserClass>
	void BindDelegate(UserClass* Object, void (UserClass::*Func)(FKey))
	{
		Unbind();
		FuncDelegateWithKey.BindUObject(Object, Func);
	}
	void BindDelegate(UObject* Object, const FName FuncName)
	{
		Unbind();
		FuncDynDelegate.BindUFunction(Object, FuncName);
	}
	// For lambdas and other native bindings made by hand.
	FInputActionHandlerSignature& GetDelegateForManualSet()
	{
		Unbind();
		return FuncDelegate;
	}
	FInputActionHandlerWithKeySignature& GetDelegateWithKeyForManualSet()
	{
		Unbind();
		return FuncDelegateWithKey;
	}

	bool IsBound() const { return FuncDelegate.IsBound() || FuncDelegateWithKey.IsBound() || FuncDynDelegate.IsBound(); }
	bool IsBoundToObject(const void* Object) const;
	void Unbind();
	void Execute(const FKey Key) const;

private:
	FInputActionHandlerSignature FuncDelegate;
	FInputActionHandlerWithKeySignature FuncDelegateWithKey;
	FInputActionHandlerDynamicSignature FuncDynDelegate;
};

// One handler for an axis value: native or reflected.
struct ENGINE_API FInputAxisUnifiedDelegate
{
	template <class UserClass>
	void BindDelegate(UserClass* Object, void (UserClass::*Func)(float))
	{
		Unbind();
		FuncDelegate.BindUObject(Object, Func);
	}
	void BindDelegate(UObject* Object, const FName FuncName)
	{
		Unbind();
		FuncDynDelegate.BindUFunction(Object, FuncName);
	}
	FInputAxisHandlerSignature& GetDelegateForManualSet()
	{
		Unbind();
		return FuncDelegate;
	}

	bool IsBound() const { return FuncDelegate.IsBound() || FuncDynDelegate.IsBound(); }
	bool IsBoundToObject(const void* Object) const;
	void Unbind();
	void Execute(const float AxisValue) const;

private:
	FInputAxisHandlerSignature FuncDelegate;
	FInputAxisHandlerDynamicSignature FuncDynDelegate;
};

struct ENGINE_API FInputBinding
{
	// Keys this binding reads go no further down the input stack.
	bool bConsumeInput = true;
	// Runs while the game is paused.
	bool bExecuteWhenPaused = false;
};

// An event of a named action from the action mappings.
struct ENGINE_API FInputActionBinding : public FInputBinding
{
	FInputActionBinding() = default;
	FInputActionBinding(const FName InActionName, const EInputEvent InKeyEvent) : ActionName(InActionName), KeyEvent(InKeyEvent) {}

	FName GetActionName() const { return ActionName; }

	FName ActionName;
	TEnumAsByte<EInputEvent> KeyEvent = IE_Pressed;
	FInputActionUnifiedDelegate ActionDelegate;
};

// An event of a key (with modifiers), bypassing the mappings.
struct ENGINE_API FInputKeyBinding : public FInputBinding
{
	FInputKeyBinding() = default;
	FInputKeyBinding(const FInputChord InChord, const EInputEvent InKeyEvent) : Chord(InChord), KeyEvent(InKeyEvent) {}

	FInputChord Chord;
	TEnumAsByte<EInputEvent> KeyEvent = IE_Pressed;
	FInputActionUnifiedDelegate KeyDelegate;
};

// A named axis from the axis mappings: the sum of its keys' values times their scales, every frame.
struct ENGINE_API FInputAxisBinding : public FInputBinding
{
	FInputAxisBinding() = default;
	explicit FInputAxisBinding(const FName InAxisName) : AxisName(InAxisName) {}

	FName AxisName;
	FInputAxisUnifiedDelegate AxisDelegate;
	// The value of the last processed frame.
	float AxisValue = 0.0f;
};

// One key's value every frame, bypassing the mappings.
struct ENGINE_API FInputAxisKeyBinding : public FInputBinding
{
	FInputAxisKeyBinding() = default;
	explicit FInputAxisKeyBinding(const FKey InAxisKey) : AxisKey(InAxisKey) {}

	FKey AxisKey;
	FInputAxisUnifiedDelegate AxisDelegate;
	float AxisValue = 0.0f;
};

// Key, action and axis bindings on a player controller's input stack. The controller's player input fires them:
// higher priorities first; a consuming binding hides its keys from components below; bBlockInput hides every key.
UCLASS(Transient)
class ENGINE_API UInputComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	template <class UserClass>
	FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		Binding.ActionDelegate.BindDelegate(Object, Func);
		return AddActionBinding(MoveTemp(Binding));
	}
	template <class UserClass>
	FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)(FKey))
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		Binding.ActionDelegate.BindDelegate(Object, Func);
		return AddActionBinding(MoveTemp(Binding));
	}
	// With payload values passed to the handler after the delegate's own parameters.
	template <class DelegateType, class UserClass, typename MethodType, typename... VarTypes>
	FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object, MethodType Func, VarTypes... Vars)
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		BindPayload<DelegateType>(Binding.ActionDelegate, Object, Func, Vars...);
		return AddActionBinding(MoveTemp(Binding));
	}
	FInputActionBinding& AddActionBinding(FInputActionBinding Binding);
	void ClearActionBindings() { ActionBindings.Reset(); }
	int32 GetNumActionBindings() const { return ActionBindings.Num(); }
	FInputActionBinding& GetActionBinding(const int32 BindingIndex) { return ActionBindings[BindingIndex]; }
	void RemoveActionBinding(const int32 BindingIndex);
	void RemoveActionBinding(const FName ActionName, const EInputEvent KeyEvent);

	template <class UserClass>
	FInputKeyBinding& BindKey(const FInputChord Chord, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
	{
		FInputKeyBinding Binding(Chord, KeyEvent);
		Binding.KeyDelegate.BindDelegate(Object, Func);
		return KeyBindings.Add_GetRef(MoveTemp(Binding));
	}
	template <class UserClass>
	FInputKeyBinding& BindKey(const FInputChord Chord, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)(FKey))
	{
		FInputKeyBinding Binding(Chord, KeyEvent);
		Binding.KeyDelegate.BindDelegate(Object, Func);
		return KeyBindings.Add_GetRef(MoveTemp(Binding));
	}
	template <class UserClass, typename MethodType>
	FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object, MethodType Func)
	{
		return BindKey(FInputChord(Key), KeyEvent, Object, Func);
	}
	template <class DelegateType, class UserClass, typename MethodType, typename... VarTypes>
	FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object, MethodType Func, VarTypes... Vars)
	{
		FInputKeyBinding Binding(FInputChord(Key), KeyEvent);
		BindPayload<DelegateType>(Binding.KeyDelegate, Object, Func, Vars...);
		return KeyBindings.Add_GetRef(MoveTemp(Binding));
	}

	template <class UserClass>
	FInputAxisBinding& BindAxis(const FName AxisName, UserClass* Object, void (UserClass::*Func)(float))
	{
		FInputAxisBinding Binding(AxisName);
		Binding.AxisDelegate.BindDelegate(Object, Func);
		return AxisBindings.Add_GetRef(MoveTemp(Binding));
	}
	// No handler: the value is only read through GetAxisValue.
	FInputAxisBinding& BindAxis(const FName AxisName) { return AxisBindings.Add_GetRef(FInputAxisBinding(AxisName)); }

	template <class UserClass>
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey, UserClass* Object, void (UserClass::*Func)(float))
	{
		FInputAxisKeyBinding Binding(AxisKey);
		Binding.AxisDelegate.BindDelegate(Object, Func);
		return AxisKeyBindings.Add_GetRef(MoveTemp(Binding));
	}
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey) { return AxisKeyBindings.Add_GetRef(FInputAxisKeyBinding(AxisKey)); }

	// Values of the last processed frame; 0 for an axis without a binding here.
	float GetAxisValue(const FName AxisName) const;
	float GetAxisKeyValue(const FKey AxisKey) const;
	// Zeroes the axis values, as for a component the stack did not reach.
	void ClearBindingValues();
	bool HasBindings() const;

	// Higher priorities get input first.
	int32 Priority = 0;
	// Input reaching this component goes no further down the stack.
	bool bBlockInput = false;

	TArray<FInputKeyBinding> KeyBindings;
	TArray<FInputAxisBinding> AxisBindings;
	TArray<FInputAxisKeyBinding> AxisKeyBindings;

private:
	template <class DelegateType, class UserClass, typename MethodType, typename... VarTypes>
	static void BindPayload(FInputActionUnifiedDelegate& Target, UserClass* Object, MethodType Func, VarTypes... Vars)
	{
		if constexpr (std::is_same_v<DelegateType, FInputActionHandlerWithKeySignature>)
		{
			Target.GetDelegateWithKeyForManualSet().BindUObject(Object, Func, Vars...);
		}
		else
		{
			Target.GetDelegateForManualSet().BindUObject(Object, Func, Vars...);
		}
	}

	TArray<FInputActionBinding> ActionBindings;

	friend class UPlayerInput;
};
