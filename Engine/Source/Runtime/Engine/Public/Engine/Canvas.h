#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class FCanvasItem;
class FFontFace;
class UFont;
class UTexture;

enum EBlendMode
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_AlphaComposite,
	BLEND_AlphaHoldout,
};

// One drawing call recorded on the canvas, for the renderer to draw at the end of the frame.
struct ENGINE_API FCanvasDrawElement
{
	enum class EKind : uint8
	{
		Tile,
		Text,
	};

	EKind Kind = EKind::Tile;
	FVector2D Position = FVector2D(0.0f, 0.0f);
	FVector2D Size = FVector2D(0.0f, 0.0f);
	FVector2D UV0 = FVector2D(0.0f, 0.0f);
	FVector2D UV1 = FVector2D(1.0f, 1.0f);
	FVector2D Scale = FVector2D(1.0f, 1.0f);
	FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	EBlendMode BlendMode = BLEND_Translucent;
	const UTexture* Texture = nullptr;
	const UFont* Font = nullptr;
	// Text in a widget font: its face and size, which win over Font.
	const FFontFace* FontFace = nullptr;
	float FontSizePoints = 0.0f;
	FString Text;
};

// The drawing surface of one view for one frame: its size and the drawing calls made on it, in order.
UCLASS(Transient)
class ENGINE_API UCanvas : public UObject
{
	GENERATED_BODY()

public:
	// Starts a frame of that size: the clip is the whole surface and the draw list is empty.
	void Init(int32 InSizeX, int32 InSizeY);

	void SetDrawColor(uint8 R, uint8 G, uint8 B, uint8 A = 255) { DrawColor = FColor(R, G, B, A); }
	void SetLinearDrawColor(FLinearColor InColor) { DrawColor = InColor.ToFColor(false); }

	// A rectangle of a texture (null: plain colour) in the current draw colour.
	void DrawTile(const UTexture* Tex, float X, float Y, float XL, float YL, float U, float V, float UL, float VL,
		EBlendMode BlendMode = BLEND_Translucent);
	void K2_DrawTile(const UTexture* Tex, FVector2D ScreenPosition, FVector2D ScreenSize, FLinearColor RenderColor,
		EBlendMode BlendMode = BLEND_Translucent);
	// An item (tile, text) at its own position, or moved to the one given.
	void DrawItem(FCanvasItem& Item);
	void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
	void DrawItem(FCanvasItem& Item, float X, float Y) { DrawItem(Item, FVector2D(X, Y)); }
	// Text at (X, Y) in the current draw colour; returns the height drawn.
	float DrawText(const UFont* InFont, const FString& InText, float X, float Y, float XScale = 1.0f, float YScale = 1.0f);
	// The size the text takes when drawn: the renderer lays it out with these same metrics. Glyphs scale
	// uniformly, by the horizontal scale.
	void TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX = 1.0f, float ScaleY = 1.0f) const;
	void StrLen(const UFont* InFont, const FString& InText, float& XL, float& YL) const { TextSize(InFont, InText, XL, YL); }

	// The face text of that font is drawn with (the engine's default face for null or a font without faces).
	static const FFontFace* GetFontFace(const UFont* Font);
	// The size in points text of that font is drawn at.
	static float GetFontSizePoints(const UFont* Font);
	void AddElement(const FCanvasDrawElement& Element) { DrawList.Add(Element); }

	const TArray<FCanvasDrawElement>& GetDrawList() const { return DrawList; }

	UPROPERTY(BlueprintReadOnly, Category = "Canvas")
	float ClipX = 0.0f;
	UPROPERTY(BlueprintReadOnly, Category = "Canvas")
	float ClipY = 0.0f;
	UPROPERTY(BlueprintReadOnly, Category = "Canvas")
	int32 SizeX = 0;
	UPROPERTY(BlueprintReadOnly, Category = "Canvas")
	int32 SizeY = 0;
	UPROPERTY()
	float OrgX = 0.0f;
	UPROPERTY()
	float OrgY = 0.0f;
	UPROPERTY()
	FColor DrawColor = FColor(127, 127, 127, 255);

private:
	TArray<FCanvasDrawElement> DrawList;
};
