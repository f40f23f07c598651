/*
 * Checks how settings are read from JSON, overridden and printed. Apart from the shipped asset,
 * the cases start from one small valid text, and the fault cases spoil a single piece of it so
 * that a failure points at one rule. Overrides are applied in layers to one parsed object, an
 * environment lookup first and the setters after it, and the last accepted write wins. Faults are
 * matched by fragments of their message, so the wording around a fragment may change.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace {
using engine::Settings;

// Only a label: parse gets the text itself, and each fault message must begin with this string, a
// colon and a space.
const std::string kWhere = "fixture/settings.json";

// Every member once, each line easy to cut or change by text replacement.
const std::string kValid = R"({
  "packageType": 2,
  "appVersion": "1.0",
  "storePassword": "hunter",
  "channelLabel": "desktop",
  "cloudAppId": "app-1",
  "cloudClientKey": "client-key-9",
  "cloudServerUrl": "",
  "cloudAdminKey": "",
  "adSlotId": "",
  "locationServiceUrl": "",
  "giftCodes": {"salt": "00ff", "rounds": 5, "hashes": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc"]}
})";

// Changes the first occurrence in its own copy, so kValid stays intact for the next case. A
// fragment that isn't found fails the test; otherwise a case that no longer matches kValid would
// quietly pass valid text to the parser.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(Settings, ShippedFileLoads) {
    Settings s = Settings::load(std::string(THREEFOLD_SOURCE_DIR) + "/assets/settings.json");
    EXPECT_EQ(s.packageType(), 3);  // the desktop package
    EXPECT_EQ(s.storePassword().size(), 6u);
    // all_of is also true for an empty text, so the size check above rules that out. storePassword
    // has to return a reference, as begin and end come from two calls and must belong to one
    // string.
    EXPECT_TRUE(std::all_of(s.storePassword().begin(), s.storePassword().end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    // The online addresses are the local service that ./play.sh server starts; the administrative
    // key stays with the service and is never shipped.
    EXPECT_EQ(s.cloudServerUrl(), "http://127.0.0.1:8370");
    EXPECT_EQ(s.locationServiceUrl(), "http://127.0.0.1:8370/v1/region");
    EXPECT_EQ(s.cloudClientKey().size(), 40u);
    EXPECT_EQ(s.cloudAdminKey(), "");
    EXPECT_FALSE(s.appVersion().empty());
    // The codes ship only as digests, 20 of eight letters and 10 of ten.
    EXPECT_EQ(s.giftCodes().hashes.size(), 30u);
    // Lower bounds, so both may grow without a change here. The salt is hexadecimal, so 32
    // characters are 16 bytes.
    EXPECT_GE(s.giftCodes().rounds, 10000);
    EXPECT_GE(s.giftCodes().salt.size(), 32u);
}

TEST(Settings, ParsesEveryMember) {
    Settings s = Settings::parse(kValid, kWhere);
    EXPECT_EQ(s.packageType(), 2);
    EXPECT_EQ(s.storePassword(), "hunter");
    EXPECT_EQ(s.cloudAppId(), "app-1");
    EXPECT_EQ(s.cloudClientKey(), "client-key-9");
    EXPECT_EQ(s.giftCodes().salt, "00ff");
    EXPECT_EQ(s.giftCodes().rounds, 5);
    // Fatal on a mismatch, because the next line would read past the end of a shorter list.
    ASSERT_EQ(s.giftCodes().hashes.size(), 2u);
    EXPECT_EQ(s.giftCodes().hashes[1], "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc");
}

TEST(Settings, FaultsNameTheFileAndTheMember) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Nested members are named by a dotted path and list entries by an index from 0, so the second
    // digest is giftCodes.hashes[1]. Type comes before range: 2.5 is no integer, while 6 is one
    // but lies outside 0-5. Cutting the first closing brace takes the one of giftCodes and leaves
    // the JSON unbalanced.
    const Case cases[] = {
        {replaced(kValid, R"("packageType": 2,)", R"("packageType": 2, "colour": 1,)"), "unknown member 'colour'"},
        {replaced(kValid, R"("adSlotId": "",)", ""), "missing member 'adSlotId'"},
        {replaced(kValid, R"("packageType": 2)", R"("packageType": "2")"), "member 'packageType' must be an integer"},
        {replaced(kValid, R"("packageType": 2)", R"("packageType": 2.5)"), "member 'packageType' must be an integer"},
        {replaced(kValid, R"("packageType": 2)", R"("packageType": 6)"), "member 'packageType' must be 0-5"},
        {replaced(kValid, R"("storePassword": "hunter")", R"("storePassword": 7)"), "member 'storePassword' must be a text"},
        {replaced(kValid, R"("rounds": 5)", R"("rounds": "many")"), "member 'giftCodes.rounds' must be an integer"},
        {replaced(kValid, R"("rounds": 5)", R"("rounds": 0)"), "member 'giftCodes.rounds' must be 1-"},
        {replaced(kValid, R"("salt": "00ff",)", R"("salt": "00ff", "note": "",)"), "unknown member 'giftCodes.note'"},
        {replaced(kValid, R"("salt": "00ff")", R"("salt": "0g")"), "member 'giftCodes.salt' must be bytes in hexadecimal"},
        {replaced(kValid, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "member 'giftCodes.hashes[1]' repeats"},
        // A code in plain text is refused: the build ships digests only.
        {replaced(kValid, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc", "ALPHA"), "member 'giftCodes.hashes[1]' must be 64 lower-case hexadecimal digits"},
        {replaced(kValid, R"({"salt": "00ff", "rounds": 5, "hashes": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc"]})", "7"),
         "member 'giftCodes' must be an object"},
        {replaced(kValid, R"("cloudAppId": "app-1",)", R"("cloudAppId": "app-1", "cloudAppId": "app-2",)"),
         "member 'cloudAppId' appears twice"},
        {replaced(kValid, "}", ""), "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            Settings::parse(c.text, kWhere);
            ADD_FAILURE() << "no fault for: " << c.expected;
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // With position 0, rfind can match only at the start, so the label must lead the
            // message and not merely occur in it.
            EXPECT_EQ(message.rfind(kWhere + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
    try {
        Settings::load("/nonexistent/settings.json");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/settings.json"), std::string::npos) << e.what();
    }
}

// One object passes through the blocks in turn: the package type is 2 from kValid, 4 from the
// environment, still 4 after the refused values and 0 from the setter.
TEST(Settings, EnvironmentThenCommandLineOverride) {
    Settings s = Settings::parse(kValid, kWhere);
    setenv("THREEFOLD_STORE_PASSWORD", "fromenv", 1);
    setenv("THREEFOLD_PACKAGE_TYPE", "4", 1);
    s.applyEnvironment();
    unsetenv("THREEFOLD_STORE_PASSWORD");
    unsetenv("THREEFOLD_PACKAGE_TYPE");
    EXPECT_EQ(s.storePassword(), "fromenv");
    EXPECT_EQ(s.packageType(), 4);
    EXPECT_EQ(s.cloudAppId(), "app-1");  // unset variables change nothing

    std::map<std::string, std::string> env{{"THREEFOLD_CLOUD_SERVER_URL", "http://localhost:9"},
                                           {"THREEFOLD_CHANNEL_LABEL", ""}};
    // nullopt means unset, and an optional holding an empty string means set to nothing. That
    // difference lets the empty channel label replace "desktop" while members without an entry
    // keep their value.
    s.applyEnvironment([&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_EQ(s.cloudServerUrl(), "http://localhost:9");
    EXPECT_EQ(s.channelLabel(), "");  // set but empty still wins

    // 9 is above the range, -1 below it, 2x has a tail after its digit and the last holds no
    // number at all, so an empty value is refused here although a text member accepts it.
    for (const char* bad : {"9", "-1", "2x", ""}) {
        try {
            s.applyEnvironment([&](const char* name) -> std::optional<std::string> {
                return std::string(name) == "THREEFOLD_PACKAGE_TYPE" ? std::optional<std::string>(bad) : std::nullopt;
            });
            ADD_FAILURE() << "accepted package type '" << bad << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("THREEFOLD_PACKAGE_TYPE"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(s.packageType(), 4);

    s.setStorePassword("fromcli");
    s.setPackageType(0);
    EXPECT_EQ(s.storePassword(), "fromcli");
    EXPECT_EQ(s.packageType(), 0);
    // 6 is one past the top of the range. invalid_argument is a logic_error, so a handler for
    // runtime_error, like those above, would not catch it.
    EXPECT_THROW(s.setPackageType(6), std::invalid_argument);
}

TEST(Settings, DescribeHidesSecrets) {
    Settings s = Settings::parse(kValid, kWhere);
    std::string text = s.describe();
    // The run of a's is only part of the first digest, so a digest cut to that length would be
    // noticed too.
    for (const char* secret : {"hunter", "client-key-9", "aaaaaaaaaaaaaaaa"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " shown in: " << text;
    for (const char* shown : {"packageType=2", "storePassword=(set)", "cloudClientKey=(set)", "cloudAdminKey=(empty)",
                              "cloudAppId=\"app-1\"", "giftCodes=2"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " missing in: " << text;
}

}  // namespace
