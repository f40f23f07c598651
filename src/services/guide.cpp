#include "engine/log.h"
#include "engine/save_store.h"
#include "services/tools.h"

bool Tools::guideRunning() const {
    return store && store->loadOr<int>("guideStep", 1) == 0;
}

void Tools::goGuide(int guideNum) {
    if (!guideRunning()) return;
    // The guide's panel is not built yet: the step is only logged.
    engine::logInfo("guide step " + std::to_string(guideNum));
}
