#pragma once
// OpenGL ES 3.0 entry points: linked directly against libGLESv2 on the desktop, WebGL 2 on the web.

#include <GLES3/gl3.h>
