#pragma once
// The balance component under its described name.
#include "src/fighters/RagdollBalance.h"
