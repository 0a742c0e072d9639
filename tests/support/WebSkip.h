#pragma once
// Tests that need what the browser build has not: threads, or starting the desktop programs.
// They skip there, and only there, saying why.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define INK_SKIP_ON_WEB(reason) GTEST_SKIP() << "not in the web build: " << (reason)
#else
#define INK_SKIP_ON_WEB(reason) static_cast<void>(0)
#endif
