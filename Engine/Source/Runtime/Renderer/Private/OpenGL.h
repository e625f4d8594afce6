#pragma once

// Core-profile entry points come from the vendor-neutral OpenGL library, which forwards to the current context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
