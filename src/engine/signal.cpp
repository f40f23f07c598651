/*
 * Reports an unanswered call as a fault, with a fixed exception as reason.
 */
#include "engine/signal.h"

#include <stdexcept>

#include "engine/dispatch.h"

namespace engine {

void reportUnwired(std::string_view what) {
    const std::runtime_error e("nothing is connected to answer it");
    reportFault(what, &e);
}

}  // namespace engine
