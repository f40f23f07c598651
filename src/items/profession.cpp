/*
 * Stores a hero's new profession, pays a survivor's talent point when triggered, then redraws the
 * icon from the stored value.
 */
#include "data/codes.h"
#include "items/item_context.h"
#include "items/solider.h"

void solider::changeProfession(int p, bool trigger) {
    profession = p;
    if (p == professionId::survivor && trigger)
        if (ItemContext* m = itemContext()) m->purse().changeTalent(talentChange::gain, 1);
    showProfession();
}
