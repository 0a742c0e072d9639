#pragma once
// The OpenGL functions: libepoxy's loader with a 3.3 core context on the desktop, the browser's
// WebGL2 (OpenGL ES 3.0) in the web build. Shaders are written once, without a #version line;
// kGlslPreamble goes in front of every one.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslPreamble = "#version 330 core\n";
#endif

}  // namespace eng
