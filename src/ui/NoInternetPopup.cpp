#include "src/ui/NoInternetPopup.h"
