#pragma once

#include "CoreMinimal.h"
#include "OpenGL.h"

struct FRenderMeshData;

/** Interleaved vertex buffer, index buffer and the vertex array that binds them with an instance stream. */
class FGLMesh
{
public:
	FGLMesh(const FRenderMeshData& Data, GLuint InstanceBuffer);
	FGLMesh(const FGLMesh&) = delete;
	FGLMesh& operator=(const FGLMesh&) = delete;
	~FGLMesh();

	void Upload(const FRenderMeshData& Data);
	void DrawInstanced(int32 NumInstances) const;

	int32 GetNumIndices() const { return NumIndices; }

private:
	GLuint VertexArray = 0;
	GLuint VertexBuffer = 0;
	GLuint IndexBuffer = 0;
	int32 NumIndices = 0;
};

/** A 2D texture; 8-bit channels, linear filtering. */
class FGLTexture
{
public:
	/** Pixels in BGRA order, as FColor stores them. */
	FGLTexture(int32 Width, int32 Height, const FColor* Pixels);
	/** One 8-bit channel (coverage). */
	FGLTexture(int32 Width, int32 Height, const uint8* Coverage);
	FGLTexture(const FGLTexture&) = delete;
	FGLTexture& operator=(const FGLTexture&) = delete;
	~FGLTexture();

	void UpdateCoverage(const uint8* Coverage);
	void Bind(int32 Unit) const;

private:
	GLuint Texture = 0;
	int32 Width = 0;
	int32 Height = 0;
};

/** A framebuffer with one colour texture and, optionally, a depth buffer. */
class FGLRenderTarget
{
public:
	FGLRenderTarget(FIntPoint InSize, GLenum ColorFormat, bool bWithDepth);
	FGLRenderTarget(const FGLRenderTarget&) = delete;
	FGLRenderTarget& operator=(const FGLRenderTarget&) = delete;
	~FGLRenderTarget();

	void BindForDrawing() const;
	void BindColor(int32 Unit) const;
	FIntPoint GetSize() const { return Size; }
	GLuint GetFramebuffer() const { return Framebuffer; }

private:
	GLuint Framebuffer = 0;
	GLuint Color = 0;
	GLuint Depth = 0;
	FIntPoint Size;
};

/** A depth texture with its framebuffer, sampled with depth comparison: the sun's shadow map. */
class FGLShadowMap
{
public:
	explicit FGLShadowMap(int32 InSize);
	FGLShadowMap(const FGLShadowMap&) = delete;
	FGLShadowMap& operator=(const FGLShadowMap&) = delete;
	~FGLShadowMap();

	void BindForDrawing() const;
	void BindDepth(int32 Unit) const;

private:
	GLuint Framebuffer = 0;
	GLuint Depth = 0;
	int32 Size = 0;
};
