/*
 * Publishes one file-local shader compiling manager through a global pointer.
 */
#include "ShaderCompiler.h"

namespace
{
	FShaderCompilingManager ShaderCompilingManager;
}

FShaderCompilingManager* GShaderCompilingManager = &ShaderCompilingManager;
