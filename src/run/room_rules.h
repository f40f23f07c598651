#pragma once
// Helpers shared by the run start, the room entry and the battle start.

class mainGame;

// Finds the nodes of the run's template that the room, battle and coin rules use (idempotent).
void findRunNodes(mainGame& m);
// While the tutorial runs, the first room's stage is 1 and every later one 15.
void tutorialStage(mainGame& m);
