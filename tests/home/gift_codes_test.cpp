// Gift codes: matched by their digests only, rewarded by their length, and paid once.
#include "home/gift_codes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/key_derivation.h"
#include "engine/save_store.h"

namespace {

// The digests a build would ship for these codes (the codes themselves stay in the test).
engine::GiftCodeHashes shipped(const std::vector<std::string>& codes) {
    engine::GiftCodeHashes h;
    h.salt = "5a17c0de";
    h.rounds = 3;
    const std::string salt = *engine::fromHex(h.salt);
    for (const auto& c : codes) h.hashes.push_back(engine::toHex(engine::pbkdf2Sha256(c, salt, h.rounds)));
    return h;
}

TEST(GiftCodes, OnlyTheExactCodeMatches) {
    const engine::GiftCodeHashes codes = shipped({"QWERTYUI", "ASDFGHJKLZ"});
    struct Case {
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"QWERTYUI", true}, {"ASDFGHJKLZ", true}, {"qwertyui", false}, {"QWERTYUi", false}, {"QWERTYUI ", false},
        {" QWERTYUI", false}, {"QWERTYU", false}, {"", false}, {"ASDFGHJKL", false},
    };
    for (const Case& c : cases) EXPECT_EQ(giftCodeMatches(codes, c.typed), c.matches) << '"' << c.typed << '"';
    // Another salt makes other digests: the same code no longer matches.
    engine::GiftCodeHashes resalted = codes;
    resalted.salt = "00";
    EXPECT_FALSE(giftCodeMatches(resalted, "QWERTYUI"));
    EXPECT_FALSE(giftCodeMatches(engine::GiftCodeHashes{}, "QWERTYUI"));
}

TEST(GiftCodes, TheRewardDependsOnlyOnTheLength) {
    struct Case {
        const char* code;
        int keys, gems;
        const char* shown;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 1, 0, "keys"}, {"ABCDEFGH", 0, 100, "goods"}, {"ABCDEFGHI", 1, 500, "all"},
        {"A", 1, 500, "all"},         {"ÄBCDEFGH", 0, 100, "goods"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        const GiftReward r = giftRewardOf(c.code);
        EXPECT_EQ(r.keys, c.keys) << c.code;
        EXPECT_EQ(r.gems, c.gems) << c.code;
        EXPECT_STREQ(r.shown, c.shown) << c.code;
    }
}

struct Profile {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("threefold-gift-" + std::to_string(::getpid()) + "-" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::SaveStore store = [this] {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return std::move(engine::SaveStore::open(dir / "profile.db", "testpass").store);
    }();
    ~Profile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST(GiftCodes, ACodeIsPaidOnceAndTheGemsStopAtTheLargestInt) {
    Profile p;
    const engine::GiftCodeHashes codes = shipped({"QWERTYUI", "ASDFGHJKLZ"});
    p.store.save("key", 2);
    p.store.save("Cny", 2147483600);
    p.store.save("codeDoneList", std::vector<std::string>{});
    std::vector<std::string> done;
    EXPECT_EQ(redeemGiftCode(p.store, codes, "QWERTYUI", done), GiftCodeOutcome::redeemed);
    EXPECT_EQ(redeemGiftCode(p.store, codes, "QWERTYUI", done), GiftCodeOutcome::alreadyRedeemed);
    EXPECT_EQ(redeemGiftCode(p.store, codes, "qwertyui", done), GiftCodeOutcome::noMatch);
    EXPECT_EQ(redeemGiftCode(p.store, codes, "ASDFGHJKLZ", done), GiftCodeOutcome::redeemed);
    EXPECT_EQ(p.store.load<int>("Cny"), 2147483647);
    EXPECT_EQ(p.store.load<int>("key"), 3);
    EXPECT_EQ(done, (std::vector<std::string>{"QWERTYUI", "ASDFGHJKLZ"}));
    EXPECT_EQ(p.store.load<std::vector<std::string>>("codeDoneList"), done);
}

TEST(GiftCodes, TheRewardAndTheCodesMarkAreOneTransaction) {
    // The mark is written last; a write that fails there (as a kill at that moment would) must
    // take the reward back with it, or the code could be typed and paid again.
    Profile p;
    const engine::GiftCodeHashes codes = shipped({"QWERTYUIOPAS"});
    p.store.save("key", 4);
    p.store.save("Cny", 7);
    p.store.save("codeDoneList", 12);  // not a text list: its save throws
    std::vector<std::string> done;
    EXPECT_THROW(redeemGiftCode(p.store, codes, "QWERTYUIOPAS", done), engine::SaveTypeError);
    EXPECT_EQ(p.store.load<int>("key"), 4);
    EXPECT_EQ(p.store.load<int>("Cny"), 7);
    EXPECT_TRUE(done.empty());
}

}  // namespace
