// Resting the pointer on an item acts as a long press in the desktop package (flavour 3) only,
// unless the platform asks for it.
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "ui/button_event.h"

TEST(FlavourHover, OnlyTheDesktopPackageTakesHoverForALongPress) {
    engine::Settings settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    EXPECT_TRUE(hoverWanted(&settings)) << "the shipped settings are the desktop package's";
    for (int flavour = 0; flavour <= engine::Settings::kPackageTypeMax; ++flavour) {
        settings.setPackageType(flavour);
        EXPECT_EQ(hoverWanted(&settings), flavour == 3) << flavour;
        EXPECT_TRUE(hoverWanted(&settings, true)) << flavour;
    }
}
