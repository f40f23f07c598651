#include "items/item_context.h"

// Refreshes the four slot icons of hero panel `index`. The equipment inventory draws them; until it
// exists there is nothing to refresh.
void ItemContext::renewEquip(int /*index*/) {}
