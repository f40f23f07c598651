// The engine's random source and sound synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/random.h"

TEST(Random, AFixedSeedGivesPinnedDraws) {
    // Pinned: any change to the generator or to how draws are bounded changes every seeded run.
    engine::Random r(12345);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{42, 42, 23, 40, 77, 91, 34, 23}));

    // A second generator with the same seed, because the first has already moved on. The two
    // pinned lists agree: 0.425, 0.427, 0.231 and 0.405 scaled by 100 and cut give the first four
    // integers, 42, 42, 23 and 40.
    engine::Random v(12345);
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(v.value());
    EXPECT_EQ(floats, (std::vector<float>{0.425017744f, 0.426756352f, 0.231277958f, 0.405156225f}));

    // Four draws have been taken by now, so getting the first value again shows that reseeding
    // restores the whole state.
    v.reseed(12345);
    EXPECT_EQ(v.value(), 0.425017744f);
}

TEST(Random, RangeStaysInsideItsBounds) {
    struct Case {
        int a, b;
    };
    engine::Random r(7);
    // The upper bound is exclusive, so [0, 1) can only give 0. From INT_MIN to INT_MAX the width
    // is 2^32 - 1, which does not fit in an int, so a signed subtraction of the bounds would
    // overflow.
    for (Case c : {Case{0, 1}, Case{0, 3}, Case{-5, 5}, Case{10, 11}, Case{INT_MIN, INT_MAX},
                   Case{-1000000, 1000000007}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        for (int i = 0; i < 2000; ++i) {
            int x = r.range(c.a, c.b);
            ASSERT_GE(x, c.a);
            ASSERT_LT(x, c.b);
        }
    }
    // An empty range has only its start.
    EXPECT_EQ(r.range(5, 5), 5);
    // Reversed bounds are treated as an empty range too: the first argument comes back and the
    // bounds are not swapped.
    EXPECT_EQ(r.range(7, 3), 7);
    for (int i = 0; i < 2000; ++i) {
        float f = r.value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(Random, SmallRangesAreRoughlyUniform) {
    engine::Random r(99);
    std::array<int, 3> counts{};
    const int draws = 30000;
    // Each bucket expects 10000 draws with a standard deviation of about 82. The seed is fixed, so
    // the counts are the same on every run.
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(r.range(0, 3))];
    for (int c : counts) EXPECT_NEAR(c, draws / 3, 600);  // about seven standard deviations
}

// --- sound synthesis

TEST(Synthesis, TheClipLastsAsLongAsItsNotes) {
    const char* desc = R"({"volume": 0.5, "notes": [
        {"wave": "square", "freq": 880, "toFreq": 440, "length": 0.1},
        {"freq": 0, "length": 0.05},
        {"wave": "noise", "length": 0.2, "volume": 0.5}]})";
    engine::AudioClip clip = engine::synthesizeClip("coin", desc);
    EXPECT_EQ(clip.name, "coin");
    EXPECT_NEAR(clip.length, 0.35f, 1e-6f);
    // The notes add up to 0.1 + 0.05 + 0.2 = 0.35 seconds, or 15435 samples, with the rest counted
    // in full. The margin of 3 leaves one sample of rounding per note.
    EXPECT_NEAR(static_cast<double>(clip.samples.size()), 0.35 * 44100, 3);
    EXPECT_EQ(engine::synthesizeClip("coin", desc).samples, clip.samples);  // the same every time
}

TEST(Synthesis, ALoudNoteClipsInsteadOfWrapping) {
    // Attack and release are zero so that the note has its full level from the first sample, which
    // the check on the front sample needs.
    auto clip = engine::synthesizeClip("boom", R"({"volume": 4, "notes": [{"freq": 100, "length": 0.1,
        "attack": 0, "release": 0}]})");
    auto [lo, hi] = std::minmax_element(clip.samples.begin(), clip.samples.end());
    EXPECT_EQ(*hi, 32767);
    // The lower limit mirrors the upper one, so -32768 is never reached.
    EXPECT_EQ(*lo, -32767);
    EXPECT_EQ(clip.samples.front(), 32767);  // a square wave starts high, and stays so until half its period
}

TEST(Synthesis, BadDescriptionsNameTheClip) {
    struct Case {
        const char* desc;
        const char* message;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"notes": []})", R"(needs a non-empty "notes" list)"},
        {R"({"notes": [{"freq": 440}]})", R"(every note needs a "length")"},
        {R"({"notes": [{"length": 0}]})", "note length must be in (0, 10] seconds"},
        {R"({"notes": [{"length": 0.1, "wave": "kazoo"}]})", R"(unknown wave "kazoo")"},  // even on a rest
        {R"({"notes": [{"length": 0.1, "freq": "high"}]})", "type must be number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        try {
            engine::synthesizeClip("hit", c.desc);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the clip's name.
            EXPECT_EQ(m.rfind(R"(sound "hit": )", 0), 0u) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}
