#include "src/ui/LoadingScreen.h"
