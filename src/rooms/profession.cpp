#include "run/main_game.h"

// Shows the profession icon of hero panel `index`; professions come with the profession roll.
void mainGame::renewProfessionIcon(int /*index*/) {}
