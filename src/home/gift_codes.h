#pragma once
// Gift codes: what the player types in the settings panel, matched against the digests the build
// ships (engine::GiftCodeHashes), and the reward, which only the code's length decides.
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"

namespace engine {
class SaveStore;
}

struct GiftReward {
    int keys = 0;  // profile "key"
    int gems = 0;  // profile "Cny"
    // The child of "getNode" that shows it: "keys", "goods" (100 gems) or "all" (a key and 500 gems).
    const char* shown = "all";
};

// Ten characters: a hero key. Eight: 100 gems. Any other length: a key and 500 gems.
GiftReward giftRewardOf(std::string_view code);

// Exactly one of the shipped codes, byte for byte (so case counts).
bool giftCodeMatches(const engine::GiftCodeHashes& codes, std::string_view typed);

enum class GiftCodeOutcome { noMatch, alreadyRedeemed, redeemed };

// Checks the text and, for a code not in `codeDoneList` (the home controller's copy of the profile
// key), adds its reward to "key" and "Cny" and the code to "codeDoneList" in one transaction: a
// kill in between keeps all of it or none of it, so a code can never be paid twice. The copy
// follows the store once the commit is done. The gem count stops at the largest int.
GiftCodeOutcome redeemGiftCode(engine::SaveStore& store, const engine::GiftCodeHashes& codes, const std::string& typed,
                               std::vector<std::string>& codeDoneList);
