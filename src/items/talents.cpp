// Talent skills: each hero record lists rows {talent type, value at level 0, at level 1, …}.
#include <string>

#include "items/solider.h"
#include "items/item_context.h"
#include "services/tools.h"

float solider::getTalentSkillData(int talentSkillType) const {
    if (talentSkillId < 0) return -1;  // not set up as a hero: no talents
    const heroMeta& meta = Tools::current().heroConfig[talentSkillId];
    for (const auto& row : meta.effect) {
        if (row.empty() || row[0] != static_cast<float>(talentSkillType)) continue;
        const size_t at = static_cast<size_t>(talentSkillLevel) + 1;
        if (talentSkillLevel < 0 || at >= row.size())
            throw DataFault("hero " + std::to_string(talentSkillId) + ": talent " +
                            std::to_string(talentSkillType) + " has no value for level " +
                            std::to_string(talentSkillLevel));
        return row[at];
    }
    return -1;
}

// The sum over the three heroes; a hero without that talent adds nothing.
float ItemContext::getAllTalentSkillData(int talentSkillType) const {
    float sum = 0;
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
        if (const solider* s = heroAt(i)) {
            const float v = s->getTalentSkillData(talentSkillType);
            if (v != -1) sum += v;
        }
    return sum;
}
