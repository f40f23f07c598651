#pragma once
// The one place that pulls in the JSON library. Objects keep their members in file order, which
// matters: tables are iterated in the order they were written, and pools are built from that order.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
