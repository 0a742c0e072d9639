#pragma once
// The reader of data assets lives in src/core, where every layer above the engine can use it.
#include "src/core/JsonReader.h"
