/*
 * Checks the PBKDF2-HMAC-SHA256 derivation against fixed digests for given passwords, salts and
 * round counts, and the hex conversion in both directions, malformed text included.
 */
#include "engine/key_derivation.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyDerivation, Pbkdf2MatchesTheStandardVectors) {
    // RFC 7914 section 11 and the PBKDF2-HMAC-SHA256 vectors derived from RFC 6070's inputs.
    struct Case {
        const char* password;
        const char* salt;
        int rounds;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + std::to_string(c.rounds));
        EXPECT_EQ(engine::toHex(engine::pbkdf2Sha256(c.password, c.salt, c.rounds)), c.hex);
    }
}

TEST(KeyDerivation, HexTextBothWays) {
    // The length 3 is given because the expected text starts with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(engine::fromHex("00fF7a"), std::string("\x00\xff\x7a", 3));
    EXPECT_EQ(engine::fromHex(""), std::string());
    // Three digits leave half a byte over and z is no hex digit, so both give a result that tests
    // false, unlike the empty text above.
    EXPECT_FALSE(engine::fromHex("abc"));
    EXPECT_FALSE(engine::fromHex("zz"));
}

}  // namespace
