#include "rooms/potion_store.h"

#include "run/main_game.h"

// The shelf of the potion shop comes with the potion shop; until then the panel shows its title
// and the next button.
void potionStore::initPotionStore(mainGame& _mg, int /*iC*/) { openStandIn(_mg, "potionStoreTitle"); }
