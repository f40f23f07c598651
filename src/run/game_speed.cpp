#include <algorithm>

#include "engine/ui.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "run/run_end.h"
#include "services/tools.h"

void gameSpeedPart::updateGameSpeed() {
    engine::World& w = mg_.world();
    float& timeScale = w.time.timeScale;
    if (timeScale == 0) return;  // paused
    if (!mg_.battle().inBattle) {
        timeScale = 1;
        return;
    }
    // Past 30 s a battle speeds up by a tenth per second, up to three times; the same factor
    // raises damage, so long fights end.
    battleCount += w.time.deltaTime;
    if (battleCount > 30) mg_.battle().battleCountDamageAdd += w.time.deltaTime * 0.1f;
    if (gameSpeed < 0) gameSpeed = 0;
    timeScale = gameSpeed * (1 + std::min(mg_.battle().battleCountDamageAdd, 2.0f));
}

void gameSpeedPart::changeGameSpeed() {
    mg_.tools().playAudio("click");
    if (gameSpeed <= 0) return;
    gameSpeed = gameSpeed == 1 ? 1.5f : 1;
    if (engine::Label* text = gameSpeedButtonText.get()) text->text = gameSpeed == 1 ? "x1" : "x2";
}
