// The fuzz targets run the data readers without an engine: engine-wide state they touch (the random
// source) is made once and lives for the process, as nothing ever shuts an engine down here.
#include "engine/app/EngineState.h"

namespace eng::detail {

void AtEngineShutdown(void (*)()) {}

}  // namespace eng::detail
