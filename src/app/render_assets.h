#pragma once
#include "client/client.h"

class Tools;

// The service object's atlases and language, as the window draws them.
client::RenderAssets renderAssetsOf(const Tools& tools);
// The same for the world running on this thread (nothing when it has no service object).
client::RenderAssets currentRenderAssets(engine::World& world);
