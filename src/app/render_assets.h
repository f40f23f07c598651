#pragma once
#include "client/client.h"

class Tools;

// The service object's atlases and language, as the window draws them.
client::RenderAssets renderAssetsOf(const Tools& tools);
// The same for the world running on this thread (nothing when it has no service object).
client::RenderAssets currentRenderAssets(engine::World& world);
// Esc in the window during a run: presses the pause button (or, with the pause panel open, its
// continue button) through the input queue, like a click. False when there is no run to pause.
bool pauseOnBack(engine::World& world);
