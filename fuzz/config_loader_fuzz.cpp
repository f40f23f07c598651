// libFuzzer target: any text given as a table must load or produce problems, never crash.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address -Isrc fuzz/config_loader_fuzz.cpp \
//        src/data/config_loader.cpp src/data/validate.cpp -o config_loader_fuzz
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/config_loader.h"
#include "data/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<DataProblem> problems;
    ConfigTables t;
    t.constConfig = loadTable<int, constMeta>(text, "config/const", problems);
    t.equipConfig = loadTable<int, equipMeta>(text, "config/equip", problems);
    t.skillConfig = loadTable<int, skillMeta>(text, "config/skill", problems);
    t.localConfig = loadTable<std::string, localMeta>(text, "config/local", problems);
    checkStructure(t, problems);
    return 0;
}
