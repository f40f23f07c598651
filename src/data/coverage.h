#pragma once
// Which of the codes the rules define the shipped content actually uses: effect kinds, status types,
// target modes, triggers, projectile types, event costs and rewards, blessing, curse and potion types
// and the other code tables. A code no record uses is a mechanic the game never shows, so the content
// is complete when nothing is missing.
#include <string>
#include <vector>

#include "data/config.h"

namespace engine {
class Resources;
}

// One code table: the codes the rules define and the ones no record uses.
struct CoverageLine {
    std::string what;             // "effect kinds"
    std::vector<int> defined;     // every code of the table
    std::vector<int> missing;     // the codes no record uses
    size_t used() const { return defined.size() - missing.size(); }
};

struct CoverageReport {
    std::vector<CoverageLine> lines;
    bool complete() const;
};

CoverageReport contentCoverage(const ConfigTables& tables);

// The report as text, one line per code table: "effect kinds: 31 of 31 used" or
// "status types: 34 of 36 used; missing 14, 17".
std::vector<std::string> coverageReport(const ConfigTables& tables);

// Resources the tables name that the assets folder does not hold yet (unit rigs, projectile and
// effect templates, sprites of the icon and equipment atlases, sounds), one line each, for the
// artists' list. Not a fault of the data: the game runs without them, only less to look at.
std::vector<std::string> missingAssets(const ConfigTables& tables, const engine::Resources& resources);
