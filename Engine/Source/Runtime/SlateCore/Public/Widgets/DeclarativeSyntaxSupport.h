/*
 * Implements the syntax that declares a widget and its arguments in one expression. The SLATE_
 * macros generate an FArguments struct whose setters each store a value and return the struct, so
 * calls can be chained. SNew and SAssignNew create the widget through TSlateDecl, and "<<=" then
 * hands it the finished arguments: first to SWidgetConstruct for the common ones, then to the
 * widget's own Construct. Child widgets written inside the chain are therefore complete before
 * their parent's Construct runs.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "UObject/Object.h"
#include "Widgets/SWidget.h"
#include <type_traits>

/** The arguments every widget takes. */
struct FSlateBaseNamedArgs
{
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	float _RenderOpacity = 1.f;
	FName _Tag;
};

/* Takes the widget type as a parameter so that the common setters return the widget's own
   FArguments. Otherwise a chain such as .Tag(X).Text(Y) would lose the widget's setters after the
   first call. */
template <typename WidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	using WidgetArgsType = typename WidgetType::FArguments;

	WidgetArgsType& Visibility(const TAttribute<EVisibility>& InVisibility) { _Visibility = InVisibility; return Me(); }
	WidgetArgsType& IsEnabled(const TAttribute<bool>& InIsEnabled) { _IsEnabled = InIsEnabled; return Me(); }
	WidgetArgsType& RenderOpacity(float InRenderOpacity) { _RenderOpacity = InRenderOpacity; return Me(); }
	WidgetArgsType& Tag(FName InTag) { _Tag = InTag; return Me(); }

	/* The cast is valid only because FArguments for WidgetType derives from this very
	   instantiation; SLATE_BEGIN_ARGS sets that up. */
	WidgetArgsType& Me() { return static_cast<WidgetArgsType&>(*this); }
};

/** A widget slot argument that always holds a widget (the null widget until given one). */
struct TAlwaysValidWidget
{
	/* A TSharedRef cannot be empty, so a default-constructed slot has to be given some widget
	   here. */
	TAlwaysValidWidget();
	TSharedRef<SWidget> Widget;
};

namespace SlateEventBinding
{
	/** Engine objects are held weakly through the object system, widgets and other shared objects through their shared pointer. */
	template <typename DelegateType, typename UserClass, typename MethodType, typename... VarTypes>
	DelegateType Bind(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)
	{
		/* Decided at compile time from the class, so UserClass must be a complete type where the
		   binding is written. */
		if constexpr (std::is_base_of_v<UObject, std::remove_const_t<UserClass>>)
		{
			return DelegateType::CreateUObject(InUserObject, InFunc, Vars...);
		}
		else
		{
			/* CreateSP needs an object already owned by a shared pointer. Binding to "this" works
			   in Construct but not in a widget's constructor. */
			return DelegateType::CreateSP(InUserObject, InFunc, Vars...);
		}
	}
}

/* Ends at the constructor's signature, so the widget supplies the initialiser list and body right
   after the macro. The argument macros follow, and SLATE_END_ARGS closes the struct. Members
   declared after that stay public until another access specifier. */
#define SLATE_BEGIN_ARGS(InWidgetType) \
	public: \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType> \
	{ \
		typedef FArguments WidgetArgsType; \
		FORCENOINLINE FArguments()

#define SLATE_USER_ARGS(InWidgetType) SLATE_BEGIN_ARGS(InWidgetType)

#define SLATE_END_ARGS() \
	};

/* SLATE_ARGUMENT(float, Gap) declares the field _Gap and the setter Gap(float). The field gets no
   default here, so a float or pointer is indeterminate unless the FArguments constructor
   initialises it. "this->" lets the lookup of Me work when the widget is itself a template. */
#define SLATE_ARGUMENT(ArgType, ArgName) \
	ArgType _##ArgName; \
	WidgetArgsType& ArgName(ArgType InArg) \
	{ \
		_##ArgName = InArg; \
		return this->Me(); \
	}

/* Stores only the address, so the style must outlive every use of the pointer. Initialise the
   field in the FArguments constructor, as the macro sets no default. */
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName) \
	const ArgType* _##ArgName; \
	WidgetArgsType& ArgName(const ArgType* InArg) \
	{ \
		_##ArgName = InArg; \
		return this->Me(); \
	}

/* Accepts a value, an attribute, an object with a method, or a functor. The object forms all end
   in SlateEventBinding::Bind, which picks the weak binding that fits the class; the shared
   reference is only unwrapped and is not kept alive. The _Lambda form tracks no object, so
   whatever the functor captures by pointer or reference must outlive the attribute. */
#define SLATE_ATTRIBUTE(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName; \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute) \
	{ \
		_##AttrName = InAttribute; \
		return this->Me(); \
	} \
	template <typename UserClass, typename MethodType> \
	WidgetArgsType& AttrName(UserClass* InUserObject, MethodType InFunc) \
	{ \
		_##AttrName = TAttribute<AttrType>(SlateEventBinding::Bind<typename TAttribute<AttrType>::FGetter>(InUserObject, InFunc)); \
		return this->Me(); \
	} \
	template <typename UserClass, typename MethodType> \
	WidgetArgsType& AttrName(const TSharedRef<UserClass>& InUserObject, MethodType InFunc) \
	{ \
		return AttrName(&InUserObject.Get(), InFunc); \
	} \
	template <typename UserClass, typename MethodType> \
	WidgetArgsType& AttrName##_UObject(UserClass* InUserObject, MethodType InFunc) \
	{ \
		return AttrName(InUserObject, InFunc); \
	} \
	template <typename FunctorType> \
	WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor) \
	{ \
		_##AttrName = TAttribute<AttrType>::CreateLambda(Forward<FunctorType>(InFunctor)); \
		return this->Me(); \
	}

/* Offers the same binding forms as SLATE_ATTRIBUTE, with extra Vars stored in the delegate and
   passed on each call. Vars are taken by value, so later changes to the caller's variables are not
   seen. With _Raw nothing tracks the object's lifetime: it must outlive the delegate or be unbound
   first. */
#define SLATE_EVENT(DelegateName, EventName) \
	DelegateName _##EventName; \
	WidgetArgsType& EventName(const DelegateName& InDelegate) \
	{ \
		_##EventName = InDelegate; \
		return this->Me(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& EventName(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars) \
	{ \
		_##EventName = SlateEventBinding::Bind<DelegateName>(InUserObject, InFunc, Vars...); \
		return this->Me(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& EventName(const TSharedRef<UserClass>& InUserObject, MethodType InFunc, VarTypes... Vars) \
	{ \
		return EventName(&InUserObject.Get(), InFunc, Vars...); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& EventName##_UObject(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars) \
	{ \
		_##EventName = DelegateName::CreateUObject(InUserObject, InFunc, Vars...); \
		return this->Me(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& EventName##_Raw(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars) \
	{ \
		_##EventName = DelegateName::CreateRaw(InUserObject, InFunc, Vars...); \
		return this->Me(); \
	} \
	template <typename FunctorType, typename... VarTypes> \
	WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars) \
	{ \
		_##EventName = DelegateName::CreateLambda(Forward<FunctorType>(InFunctor), Vars...); \
		return this->Me(); \
	}

/* Giving the slot a second child replaces the first. */
#define SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	TAlwaysValidWidget _##SlotName; \
	WidgetArgsType& SlotName(const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return this->Me(); \
	}

/* Adds operator[] as a second way to fill the same slot, which gives the SNew(SFoo)[Child] form. A
   widget can have only one default slot, since a second would declare operator[] again. */
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName) \
	SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	WidgetArgsType& operator[](const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return this->Me(); \
	}

/** Slots given as "+ SPanel::Slot()" are owned by the arguments until the panel's Construct takes them. */
#define SLATE_SUPPORTS_SLOT(SlotType) \
	TArray<SlotType*> Slots; \
	WidgetArgsType& operator+(SlotType& SlotToAdd) \
	{ \
		Slots.Add(&SlotToAdd); \
		return this->Me(); \
	}

/** The widget being declared; "<<=" binds loosest, so the whole argument chain is built before the widget is constructed. */
template <typename WidgetType>
class TSlateDecl
{
public:
	/* The widget is owned by a shared pointer from here on, which is what lets Construct bind
	   delegates to it or call AsShared. */
	explicit TSlateDecl(const ANSICHAR* InType) : Widget(MakeShared<WidgetType>()) { Widget->SetWidgetType(InType); }

	template <typename ExposeType>
	TSlateDecl&& Expose(ExposeType& OutVarToInit) &&
	{
		/* Assigned before Construct runs, so code called from there can already use the variable.
		   The argument chain is the right operand of "<<=" and is evaluated earlier, so it still
		   sees the old value. */
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		/* Common arguments go first, so Construct can rely on them or override them. Construct is
		   looked up on WidgetType itself, which is how each widget can take its own FArguments
		   type. */
		Widget->SWidgetConstruct(InArgs);
		Widget->Construct(InArgs);
		return Widget;
	}

private:
	TSharedRef<WidgetType> Widget;
};

/* Ends in FArguments() so that the .Name(...) and [...] written after the macro apply to the
   arguments and not to the declaration. A type name containing a comma needs an alias, because the
   preprocessor would split it into two macro arguments. */
#define SNew(WidgetType) TSlateDecl<WidgetType>(#WidgetType) <<= WidgetType::FArguments()
#define SAssignNew(ExposeAs, WidgetType) TSlateDecl<WidgetType>(#WidgetType).Expose(ExposeAs) <<= WidgetType::FArguments()
