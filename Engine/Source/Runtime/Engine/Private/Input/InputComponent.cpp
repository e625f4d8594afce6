/*
 * Stores what an actor wants to hear about input: bindings for actions, keys and axes, each with a
 * delegate that may be native or dynamic. UPlayerInput reads these arrays while it walks the input
 * stack, writes the axis values back into the bindings and runs the delegates later. GetAxisValue
 * and GetAxisKeyValue return those written values, not the live state of the device.
 */
#include "Components/InputComponent.h"

bool FInputActionUnifiedDelegate::IsBoundToObject(const void* Object) const
{
	return FuncDelegate.IsBoundToObject(Object) || FuncDelegateWithKey.IsBoundToObject(Object)
		|| FuncDynDelegate.IsBoundToObject(Object);
}

void FInputActionUnifiedDelegate::Unbind()
{
	FuncDelegate.Unbind();
	FuncDelegateWithKey.Unbind();
	FuncDynDelegate.Unbind();
}

// Runs at most one delegate, the first that is bound: the plain one, then the one that takes the
// key, then the dynamic one. With none bound nothing happens.
void FInputActionUnifiedDelegate::Execute(const FKey Key) const
{
	if (FuncDelegate.IsBound())
	{
		FuncDelegate.Execute();
	}
	else if (FuncDelegateWithKey.IsBound())
	{
		FuncDelegateWithKey.Execute(Key);
	}
	else if (FuncDynDelegate.IsBound())
	{
		FuncDynDelegate.Execute();
	}
}

bool FInputAxisUnifiedDelegate::IsBoundToObject(const void* Object) const
{
	return FuncDelegate.IsBoundToObject(Object) || FuncDynDelegate.IsBoundToObject(Object);
}

void FInputAxisUnifiedDelegate::Unbind()
{
	FuncDelegate.Unbind();
	FuncDynDelegate.Unbind();
}

void FInputAxisUnifiedDelegate::Execute(const float AxisValue) const
{
	if (FuncDelegate.IsBound())
	{
		FuncDelegate.Execute(AxisValue);
	}
	else if (FuncDynDelegate.IsBound())
	{
		FuncDynDelegate.Execute(AxisValue);
	}
}

FInputActionBinding& UInputComponent::AddActionBinding(FInputActionBinding Binding)
{
	// The reference lasts only until the array next grows or shrinks.
	return ActionBindings.Add_GetRef(MoveTemp(Binding));
}

void UInputComponent::RemoveActionBinding(const int32 BindingIndex)
{
	if (ActionBindings.IsValidIndex(BindingIndex))
	{
		ActionBindings.RemoveAt(BindingIndex);
	}
}

void UInputComponent::RemoveActionBinding(const FName ActionName, const EInputEvent KeyEvent)
{
	ActionBindings.RemoveAll([ActionName, KeyEvent](const FInputActionBinding& Binding) {
		return Binding.ActionName == ActionName && Binding.KeyEvent == KeyEvent;
	});
}

float UInputComponent::GetAxisValue(const FName AxisName) const
{
	// If several bindings share the name, the first supplies the value; 0 can also mean that there
	// is none.
	const FInputAxisBinding* Binding = AxisBindings.FindByPredicate([AxisName](const FInputAxisBinding& Candidate) { return Candidate.AxisName == AxisName; });
	return Binding ? Binding->AxisValue : 0.0f;
}

float UInputComponent::GetAxisKeyValue(const FKey AxisKey) const
{
	const FInputAxisKeyBinding* Binding = AxisKeyBindings.FindByPredicate([AxisKey](const FInputAxisKeyBinding& Candidate) { return Candidate.AxisKey == AxisKey; });
	return Binding ? Binding->AxisValue : 0.0f;
}

void UInputComponent::ClearBindingValues()
{
	// Components below one that blocks input are not evaluated that frame, so without this they
	// would go on reporting their last value.
	for (FInputAxisBinding& Binding : AxisBindings)
	{
		Binding.AxisValue = 0.0f;
	}
	for (FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		Binding.AxisValue = 0.0f;
	}
}

bool UInputComponent::HasBindings() const
{
	return !ActionBindings.IsEmpty() || !KeyBindings.IsEmpty() || !AxisBindings.IsEmpty() || !AxisKeyBindings.IsEmpty();
}
