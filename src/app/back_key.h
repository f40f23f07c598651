#pragma once
namespace engine {
class World;
}

// Esc in the window, as a click through the input queue on what is on top: the way out of the
// open panel or picker ("close", "closeButton", "closeRoadMap"), else in a run the pause panel's
// continue or the pause button. Nothing when none of them can be pressed (a question waiting for
// its answer, a screen without a pause): Esc never quits the game. True when it clicked.
bool backOnEsc(engine::World& world);
