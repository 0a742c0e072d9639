#include "src/ui/UiBlocker.h"
