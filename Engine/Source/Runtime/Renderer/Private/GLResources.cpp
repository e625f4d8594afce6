/*
 * Owns the GL objects behind meshes, textures, colour targets and the shadow map: constructors
 * create them, destructors delete them, so a context must be current for both. Mesh streams are
 * packed into one interleaved buffer whose layout the vertex array records once, while
 * per-instance matrices come from a buffer the caller supplies and keeps. Binding methods change
 * global GL state and do not restore it, so passes must bind what they need.
 */
#include "GLResources.h"

#include "RenderMeshData.h"
#include "ShaderSources.h"

namespace
{
	// Layout the attribute offsets depend on. It holds only floats, so there is no padding:
	// position at byte 0, normal at 12, colour at 24, UVs from 40.
	struct FPackedVertex
	{
		float Position[3];
		float Normal[3];
		float Color[4];
		float UVs[FRenderMeshData::NumUVChannels][2];
	};

	// An empty stream yields the default for every vertex; a non-empty one must reach Index. The
	// result is a reference, so Default has to outlive its use.
	template <typename T>
	const T& StreamValue(const TArray<T>& Stream, int32 Index, const T& Default)
	{
		return Stream.Num() > 0 ? Stream[Index] : Default;
	}
}

FGLMesh::FGLMesh(const FRenderMeshData& Data, GLuint InstanceBuffer)
{
	glGenVertexArrays(1, &VertexArray);
	glGenBuffers(1, &VertexBuffer);
	glGenBuffers(1, &IndexBuffer);
	glBindVertexArray(VertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
	// The vertex array records this binding, which is why it must already be bound; Upload and
	// DrawInstanced get the index buffer back through it.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
	const GLsizei Stride = sizeof(FPackedVertex);
	auto Attribute = [Stride](GLuint Slot, GLint Components, size_t Offset)
	{
		glEnableVertexAttribArray(Slot);
		glVertexAttribPointer(Slot, Components, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(Offset));
	};
	Attribute(VertexAttribute::Position, 3, offsetof(FPackedVertex, Position));
	Attribute(VertexAttribute::Normal, 3, offsetof(FPackedVertex, Normal));
	Attribute(VertexAttribute::Color, 4, offsetof(FPackedVertex, Color));
	for (int32 Channel = 0; Channel < FRenderMeshData::NumUVChannels; ++Channel)
	{
		// Each channel takes 8 bytes, so channel 1 starts at 40 + 8 = 48.
		Attribute(VertexAttribute::UV0 + Channel, 2, offsetof(FPackedVertex, UVs) + Channel * sizeof(float) * 2);
	}
	// glVertexAttribPointer captures the buffer bound at the time of the call, so the matrix rows
	// below read the instance buffer while the attributes above keep the vertex buffer.
	glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		const GLuint Slot = VertexAttribute::InstanceRow0 + Row;
		glEnableVertexAttribArray(Slot);
		glVertexAttribPointer(Slot, 4, GL_FLOAT, GL_FALSE, sizeof(FMatrix), reinterpret_cast<const void*>(Row * sizeof(float) * 4));
		// A divisor of 1 advances the row once per instance instead of once per vertex; row 2, for
		// example, is read from byte 32 of each instance's matrix.
		glVertexAttribDivisor(Slot, 1);
	}
	glBindVertexArray(0);
	Upload(Data);
}

FGLMesh::~FGLMesh()
{
	glDeleteVertexArrays(1, &VertexArray);
	glDeleteBuffers(1, &VertexBuffer);
	glDeleteBuffers(1, &IndexBuffer);
}

void FGLMesh::Upload(const FRenderMeshData& Data)
{
	static const FVector Up(0.f, 0.f, 1.f);
	static const FLinearColor White(1.f, 1.f, 1.f, 1.f);
	static const FVector2D Zero(0.f, 0.f);
	TArray<FPackedVertex> Vertices;
	// Skipping initialization is fine because the loop assigns every field of every vertex.
	Vertices.SetNumUninitialized(Data.Positions.Num());
	for (int32 Index = 0; Index < Data.Positions.Num(); ++Index)
	{
		FPackedVertex& Vertex = Vertices[Index];
		const FVector& Position = Data.Positions[Index];
		const FVector& Normal = StreamValue(Data.Normals, Index, Up);
		const FLinearColor& Color = StreamValue(Data.Colors, Index, White);
		Vertex = {{Position.X, Position.Y, Position.Z}, {Normal.X, Normal.Y, Normal.Z}, {Color.R, Color.G, Color.B, Color.A}, {}};
		for (int32 Channel = 0; Channel < FRenderMeshData::NumUVChannels; ++Channel)
		{
			const FVector2D& UV = StreamValue(Data.UVs[Channel], Index, Zero);
			Vertex.UVs[Channel][0] = UV.X;
			Vertex.UVs[Channel][1] = UV.Y;
		}
	}
	// This restores the index buffer binding, but GL_ARRAY_BUFFER is not vertex array state and
	// has to be bound separately.
	glBindVertexArray(VertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
	// glBufferData replaces the whole store, so a new upload may differ in size; the buffer names
	// stay the same and the recorded attributes remain valid.
	glBufferData(GL_ARRAY_BUFFER, Vertices.Num() * sizeof(FPackedVertex), Vertices.GetData(), GL_STATIC_DRAW);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, Data.Indices.Num() * sizeof(uint32), Data.Indices.GetData(), GL_STATIC_DRAW);
	glBindVertexArray(0);
	NumIndices = Data.Indices.Num();
}

// Reads one matrix per instance from the start of the instance buffer, so that buffer must be
// filled before the call.
void FGLMesh::DrawInstanced(int32 NumInstances) const
{
	glBindVertexArray(VertexArray);
	glDrawElementsInstanced(GL_TRIANGLES, NumIndices, GL_UNSIGNED_INT, nullptr, NumInstances);
	glBindVertexArray(0);
}

namespace
{
	GLuint CreateTexture2D(int32 Width, int32 Height, GLint InternalFormat, GLenum Format, const void* Pixels)
	{
		GLuint Texture = 0;
		glGenTextures(1, &Texture);
		glBindTexture(GL_TEXTURE_2D, Texture);
		// Rows are tightly packed. With GL's default alignment of 4, a 5-pixel single-channel row
		// would be read as 8 bytes and skew the image.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, Width, Height, 0, Format, GL_UNSIGNED_BYTE, Pixels);
		// Only level 0 exists, and the default minifying filter expects mipmaps, which would leave
		// the texture incomplete.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		return Texture;
	}
}

FGLTexture::FGLTexture(int32 InWidth, int32 InHeight, const FColor* Pixels)
	: Texture(CreateTexture2D(InWidth, InHeight, GL_RGBA8, GL_BGRA, Pixels)), Width(InWidth), Height(InHeight)
{
}

FGLTexture::FGLTexture(int32 InWidth, int32 InHeight, const uint8* Coverage)
	: Texture(CreateTexture2D(InWidth, InHeight, GL_R8, GL_RED, Coverage)), Width(InWidth), Height(InHeight)
{
}

FGLTexture::~FGLTexture()
{
	glDeleteTextures(1, &Texture);
}

// Overwrites the existing storage without reallocating, so Coverage must supply Width * Height
// bytes for a texture made by the coverage constructor.
void FGLTexture::UpdateCoverage(const uint8* Coverage)
{
	glBindTexture(GL_TEXTURE_2D, Texture);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_RED, GL_UNSIGNED_BYTE, Coverage);
}

void FGLTexture::Bind(int32 Unit) const
{
	glActiveTexture(GL_TEXTURE0 + Unit);
	glBindTexture(GL_TEXTURE_2D, Texture);
}

FGLRenderTarget::FGLRenderTarget(FIntPoint InSize, GLenum ColorFormat, bool bWithDepth) : Size(InSize)
{
	glGenTextures(1, &Color);
	glBindTexture(GL_TEXTURE_2D, Color);
	// Null pixels allocate storage with undefined contents, so the target needs a clear or a full
	// overwrite before it is read.
	glTexImage2D(GL_TEXTURE_2D, 0, ColorFormat, Size.X, Size.Y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glGenFramebuffers(1, &Framebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Color, 0);
	// The depth buffer is a renderbuffer: it serves depth testing but cannot be sampled. Without
	// it Depth stays 0, which the destructor checks.
	if (bWithDepth)
	{
		glGenRenderbuffers(1, &Depth);
		glBindRenderbuffer(GL_RENDERBUFFER, Depth);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size.X, Size.Y);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
	}
}

FGLRenderTarget::~FGLRenderTarget()
{
	glDeleteFramebuffers(1, &Framebuffer);
	glDeleteTextures(1, &Color);
	if (Depth)
	{
		glDeleteRenderbuffers(1, &Depth);
	}
}

void FGLRenderTarget::BindForDrawing() const
{
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	// The viewport is not part of the framebuffer, so it must follow each change of target.
	glViewport(0, 0, Size.X, Size.Y);
}

void FGLRenderTarget::BindColor(int32 Unit) const
{
	glActiveTexture(GL_TEXTURE0 + Unit);
	glBindTexture(GL_TEXTURE_2D, Color);
}

FGLShadowMap::FGLShadowMap(int32 InSize) : Size(InSize)
{
	glGenTextures(1, &Depth);
	glBindTexture(GL_TEXTURE_2D, Depth);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Size, Size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	// Sampling now returns a comparison result instead of the stored depth: against a stored 0.5,
	// a reference of 0.4 passes and gives 1, while 0.6 gives 0.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
	glGenFramebuffers(1, &Framebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, Depth, 0);
	// There is no colour attachment, so colour drawing and reading are switched off; both settings
	// are stored in this framebuffer.
	glDrawBuffer(GL_NONE);
	glReadBuffer(GL_NONE);
}

FGLShadowMap::~FGLShadowMap()
{
	glDeleteFramebuffers(1, &Framebuffer);
	glDeleteTextures(1, &Depth);
}

void FGLShadowMap::BindForDrawing() const
{
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	glViewport(0, 0, Size, Size);
}

void FGLShadowMap::BindDepth(int32 Unit) const
{
	glActiveTexture(GL_TEXTURE0 + Unit);
	glBindTexture(GL_TEXTURE_2D, Depth);
}
