#pragma once

#include "CoreMinimal.h"
#include "OpenGL.h"

/** A linked vertex + fragment program with its uniform locations looked up once by name. */
class FGLProgram
{
public:
	FGLProgram() = default;
	FGLProgram(const FGLProgram&) = delete;
	FGLProgram& operator=(const FGLProgram&) = delete;
	~FGLProgram();

	/** Compiles and links; false (with the compiler's log in OutError) on failure. */
	bool Build(const char* VertexSource, const char* FragmentSource, FString& OutError);

	bool IsLinked() const { return Program != 0; }
	void Use() const { glUseProgram(Program); }

	/** -1 for a uniform the program does not have (setting it is then a no-op, as GL defines). */
	GLint Uniform(const char* Name) const;

private:
	GLuint Program = 0;
	mutable TMap<FString, GLint> Locations;
};
