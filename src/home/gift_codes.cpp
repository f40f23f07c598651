#include "home/gift_codes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/key_derivation.h"
#include "engine/save_store.h"

namespace {

size_t characters(std::string_view text) {
    // UTF-8: count every byte that is not a continuation byte.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

}  // namespace

GiftReward giftRewardOf(std::string_view code) {
    switch (characters(code)) {
        case 10: return {1, 0, "keys"};
        case 8: return {0, 100, "goods"};
        default: return {1, 500, "all"};
    }
}

bool giftCodeMatches(const engine::GiftCodeHashes& codes, std::string_view typed) {
    if (typed.empty() || codes.hashes.empty()) return false;
    const auto salt = engine::fromHex(codes.salt);
    if (!salt) return false;  // the settings parser refuses such a salt
    const std::string digest = engine::toHex(engine::pbkdf2Sha256(typed, *salt, codes.rounds));
    return std::find(codes.hashes.begin(), codes.hashes.end(), digest) != codes.hashes.end();
}

GiftCodeOutcome redeemGiftCode(engine::SaveStore& store, const engine::GiftCodeHashes& codes, const std::string& typed,
                               std::vector<std::string>& codeDoneList) {
    if (!giftCodeMatches(codes, typed)) return GiftCodeOutcome::noMatch;
    if (std::find(codeDoneList.begin(), codeDoneList.end(), typed) != codeDoneList.end())
        return GiftCodeOutcome::alreadyRedeemed;
    const GiftReward reward = giftRewardOf(typed);
    std::vector<std::string> done = codeDoneList;
    done.push_back(typed);
    auto plus = [](int have, int more) {
        return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(have) + more, std::numeric_limits<int>::max()));
    };
    // The reward and the code's mark as one commit: a kill in between must not leave a paid code
    // that can be typed again. A write that throws rolls all three back.
    store.batch([&] {
        if (reward.keys != 0) store.save("key", plus(store.loadOr<int>("key", 0), reward.keys));
        if (reward.gems != 0) store.save("Cny", plus(store.loadOr<int>("Cny", 0), reward.gems));
        store.save("codeDoneList", done);
    });
    codeDoneList = std::move(done);
    return GiftCodeOutcome::redeemed;
}
