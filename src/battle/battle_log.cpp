/*
 * Writes a battle as text lines, each stamped with its game time. The static hooks find the log
 * through the unit's battle context and drop out when there is none or begin() has not run. HP
 * changes are measured by scoped Hp objects linked from open_ outwards, so a change nested in
 * another on the same unit is not counted twice, and a parry can be marked on the change it
 * belongs to.
 */
#include "battle/battle_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/buff.h"
#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/world.h"
#include "battle/battle_context.h"

namespace {

// H0..H2 heroes, A3.. summoned allies, "party" the party unit, E0.. enemies; the id after the colon.
std::string nameOf(const PlayerObj* u) {
    if (!u) return "-";
    if (u->fight.isSelf) {
        if (u->index < 0) return "party";
        return fmt::format("{}{}:{}", u->index <= 2 ? 'H' : 'A', u->index, u->id);
    }
    return fmt::format("E{}:{}", u->index, u->id);
}

float shieldOf(const PlayerObj& u) {
    // No shield status counts as 0, so a before-and-after difference also works when a shield
    // appears or ends in between.
    const buff* s = u.checkBuff(statusType::shield);
    return s ? s->memory : 0.0f;
}

}  // namespace

BattleLog* BattleLog::of(const PlayerObj& unit) {
    const BattleContext* m = unit.mg.get();
    BattleLog* log = m ? m->battleLog : nullptr;
    // Lines start with the battle: what happens on the way into the room is not part of it.
    return log && log->game_ ? log : nullptr;
}

double BattleLog::now() const {
    return game_ ? game_->world().time.time - start_ : 0.0;
}

std::ostream& BattleLog::line() {
    return out_ << fmt::format("{:9.3f} ", now());
}

void BattleLog::begin(const BattleContext& m) {
    // From here on of() hands out the log. The context is kept as a plain pointer and must outlive
    // the logging.
    game_ = &m;
    start_ = m.world().time.time;
}

void BattleLog::spawn(const PlayerObj& u) {
    // The eight attributes: attack, defence, skill power, attack speed, cooldown speed, crit,
    // dodge, crit damage.
    const auto& at = u.stats.attribute;
    line() << fmt::format("spawn {} hp {}/{} x {:.2f} attr {} {} {} {} {} {} {} {}\n", nameOf(&u), u.bloodNow,
                          u.bloodMax, u.node().position().x, at[0], at[1], at[2], at[3], at[4], at[5], at[6], at[7]);
}

void BattleLog::battleEnd(const BattleContext&, bool win) {
    line() << (win ? "end win\n" : "end loss\n");
}

void BattleLog::spawned(const PlayerObj& unit) {
    if (BattleLog* log = of(unit)) log->spawn(unit);
}

void BattleLog::cast(const PlayerObj& unit, int skillIndex, const std::array<int, 2>* castSkillId) {
    BattleLog* log = of(unit);
    if (!log) return;
    // An explicit id pair wins, then index -1 stands for the attack, then the unit's skill list.
    // An index outside that list leaves the id at -1 instead of reading past the end.
    int id = -1;
    if (castSkillId)
        id = (*castSkillId)[0];
    else if (skillIndex == -1)
        id = unit.skill.attackId;
    else if (skillIndex >= 0 && static_cast<size_t>(skillIndex) < unit.skill.skills.size())
        id = unit.skill.skills[static_cast<size_t>(skillIndex)][0];
    log->line() << fmt::format("cast {} skill {} index {}\n", nameOf(&unit), id, skillIndex);
}

void BattleLog::statusBegan(const PlayerObj& unit, int type, const std::vector<float>& factor, float time,
                            const PlayerObj* caster) {
    BattleLog* log = of(unit);
    if (!log) return;
    std::string f;
    for (size_t i = 0; i < factor.size(); ++i) f += fmt::format("{}{:g}", i ? "," : "", factor[i]);
    log->line() << fmt::format("status+ {} type {} factor [{}] time {:g} from {}\n", nameOf(&unit), type, f,
                               time, nameOf(caster));
}

void BattleLog::statusEnded(const buff& status) {
    const BattleContext* m = status.mg.get();
    // Reached through the status's own link, because its unit may already be missing; the two
    // tests match those in of().
    BattleLog* log = m ? m->battleLog : nullptr;
    if (!log || !log->game_) return;
    // A status going with its unit is not worth a line of its own.
    const PlayerObj* unit = status.node().getComponent<PlayerObj>();
    if (!unit || status.node().destroyPending()) return;
    log->line() << fmt::format("status- {} type {}\n", nameOf(unit), status.type);
}

void BattleLog::died(const PlayerObj& unit, const PlayerObj* killer) {
    if (BattleLog* log = of(unit))
        log->line() << fmt::format("death {} by {}\n", nameOf(&unit), nameOf(killer));
}

void BattleLog::parried(const PlayerObj& unit) {
    BattleLog* log = of(unit);
    if (!log) return;
    // Changes of other units may be open on top, so the search goes outwards and marks only the
    // nearest one of this unit.
    for (Hp* h = log->open_; h; h = h->outer_)
        if (h->unit_ == &unit) {
            h->parry_ = true;
            return;
        }
}

// ---------------------------------------------------------------- HP changes

BattleLog::Hp::Hp(PlayerObj& unit, int kind, int num, const PlayerObj* source, int damageType, bool crit,
                  bool miss) {
    log_ = of(unit);
    // Without a log log_ stays null, which turns done() and the destructor into no-ops.
    if (!log_) return;
    unit_ = &unit;
    source_ = source;
    kind_ = kind;
    num_ = num;
    damageType_ = damageType;
    crit_ = crit;
    miss_ = miss;
    // Both figures are the baseline for done(), so the object must exist before HP or shield is
    // touched.
    hpBefore_ = unit.bloodNow;
    shieldBefore_ = shieldOf(unit);
    outer_ = log_->open_;
    log_->open_ = this;
}

BattleLog::Hp::~Hp() {
    // Unlinks even if done() was never called. Hp objects must end in reverse order of creation,
    // or open_ would point at a dead one.
    if (log_) log_->open_ = outer_;
}

void BattleLog::Hp::done() {
    if (!log_ || logged_) return;
    logged_ = true;
    const int hpAll = unit_->bloodNow - hpBefore_;
    const float shieldAll = shieldOf(*unit_) - shieldBefore_;
    if (kind_ == static_cast<int>(hpChange::heal) && hpBefore_ == 0 && hpAll > 0)
        log_->line() << fmt::format("revive {}\n", nameOf(unit_));
    // If HP falls from 100 to 60 and a nested change took 15 of that, hpAll is -40, nestedHp_ is
    // -15 and this line reports -25. Shield is printed as the amount used up: 30 down to 10 gives
    // 20, and a gain comes out negative.
    log_->line() << fmt::format(
        "hp {} from {} kind {} type {} amount {} hp {:+d} shield {} crit {:d} miss {:d} parry {:d} now "
        "{}/{}\n",
        nameOf(unit_), nameOf(source_), kind_, damageType_, num_, hpAll - nestedHp_,
        static_cast<int>(-(shieldAll - nestedShield_)), crit_, miss_, parry_, std::max(0, unit_->bloodNow),
        unit_->bloodMax);
    // An enclosing change of the same unit leaves this one out of its own figures.
    for (Hp* h = outer_; h; h = h->outer_)
        if (h->unit_ == unit_) {
            // The whole difference goes up, nested parts included, but only to the nearest change
            // of this unit; that one passes on its own total in turn. The inner done() must
            // therefore run before the outer one.
            h->nestedHp_ += hpAll;
            h->nestedShield_ += shieldAll;
            break;
        }
}
