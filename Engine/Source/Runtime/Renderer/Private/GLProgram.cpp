/*
 * Compiles a vertex and a fragment stage, links them into one GL program and caches its uniform
 * locations by name. A stage handle of 0 signals failure, with the driver's log passed out through
 * OutError. The program handle is stored only after a successful link, so a uniform should be
 * looked up only after that: a name asked for earlier would stay cached as -1.
 */
#include "GLProgram.h"

#include "Containers/StringConv.h"

namespace
{
	GLuint CompileStage(GLenum Stage, const char* Source, FString& OutError)
	{
		const GLuint Shader = glCreateShader(Stage);
		glShaderSource(Shader, 1, &Source, nullptr);
		glCompileShader(Shader);
		GLint bCompiled = GL_FALSE;
		glGetShaderiv(Shader, GL_COMPILE_STATUS, &bCompiled);
		if (!bCompiled)
		{
			char Log[2048] = {};
			glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
			OutError = UTF8_TO_TCHAR(Log);
			glDeleteShader(Shader);
			return 0;
		}
		return Shader;
	}
}

FGLProgram::~FGLProgram()
{
	if (Program)
	{
		glDeleteProgram(Program);
	}
}

bool FGLProgram::Build(const char* VertexSource, const char* FragmentSource, FString& OutError)
{
	const GLuint Vertex = CompileStage(GL_VERTEX_SHADER, VertexSource, OutError);
	const GLuint Fragment = Vertex ? CompileStage(GL_FRAGMENT_SHADER, FragmentSource, OutError) : 0;
	if (!Fragment)
	{
		// Vertex is 0 when the first stage failed; glDeleteShader ignores 0.
		glDeleteShader(Vertex);
		return false;
	}
	const GLuint Linked = glCreateProgram();
	glAttachShader(Linked, Vertex);
	glAttachShader(Linked, Fragment);
	glLinkProgram(Linked);
	// Attached shaders are only flagged here; GL frees them along with the program.
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint bLinked = GL_FALSE;
	glGetProgramiv(Linked, GL_LINK_STATUS, &bLinked);
	if (!bLinked)
	{
		char Log[2048] = {};
		glGetProgramInfoLog(Linked, sizeof(Log), nullptr, Log);
		OutError = UTF8_TO_TCHAR(Log);
		glDeleteProgram(Linked);
		return false;
	}
	Program = Linked;
	return true;
}

GLint FGLProgram::Uniform(const char* Name) const
{
	const FString Key(Name);
	if (const GLint* Found = Locations.Find(Key))
	{
		return *Found;
	}
	const GLint Location = glGetUniformLocation(Program, Name);
	Locations.Add(Key, Location);
	return Location;
}
