#pragma once
// The code tables of the catalogue (effect kinds, status types, target modes, trigger codes,
// projectile types) and of the rules (blessing, curse, talent and profession codes, HP, coin and
// talent-point change kinds, damage types, room types, battle categories), named in one place so
// that every rule that reads or passes a code can be found by its name. Codes that arrive from the
// JSON tables are plain ints, compared with ints everywhere; the kinds only code passes are enums.
// Each table's count is one past its highest code, for the validator and the coverage report.
#include <array>

// Element 3 of an effect row: what the row does to each chosen target. e4, e5, … are the row's
// elements 4, 5, …
namespace effectKind {
inline constexpr int damage = 0;            // e4 damage mode, e5 ratio or amount
inline constexpr int status = 1;            // e4 status type, e5 duration, e6, e7 its factor
inline constexpr int chanceCast = 2;        // e4 cast mode, e5 skill, e6 chance in percent
inline constexpr int visual = 3;
inline constexpr int sound = 4;
inline constexpr int heal = 5;              // e4 heal mode, e5 ratio or amount
inline constexpr int leap = 6;              // the caster jumps to the target
inline constexpr int changeSkill = 7;       // e4 skill family (0 = common attack), e5 step or new id
inline constexpr int reviveByShare = 8;     // e4 share of max HP
inline constexpr int maxHpDamage = 9;       // e4 share of the target's max HP, no damage event
inline constexpr int execute = 10;          // kills below the HP share e4
inline constexpr int refreshCooldown = 11;  // e4 chance 0..1, e5 skill family
inline constexpr int summonVoidGod = 12;
inline constexpr int summonEnemy = 13;
inline constexpr int kill = 14;
inline constexpr int banish = 15;           // out of play and out of sight until recalled
inline constexpr int recall = 16;           // brings a banished unit back once its side is down
inline constexpr int reviveByAmount = 17;   // e4 HP
inline constexpr int breakShield = 18;
inline constexpr int shieldFromFactor = 19;  // a shield of e4 × the cast's extra factor
inline constexpr int retaliate = 20;         // a direct loss for the exchange unit
inline constexpr int breakReflection = 21;
inline constexpr int resetCooldowns = 22;
inline constexpr int learnSkill = 23;
inline constexpr int setHp = 24;
inline constexpr int spendPassive = 25;  // a one-shot passive removes itself
inline constexpr int summonMachine = 26;
inline constexpr int copyVoodoo = 27;    // the caster's voodoo stacks onto the target
inline constexpr int doubleVoodoo = 28;  // the target's voodoo stacks again
inline constexpr int detonateVoodoo = 29;
inline constexpr int potionEnergy = 30;  // e4 energy for every potion carried
inline constexpr int count = 31;
}  // namespace effectKind

// Type of a status effect (a buff on a unit).
namespace statusType {
inline constexpr int attributeChange = 0;  // f0 attribute index, f1 amount
inline constexpr int stun = 1;
inline constexpr int taunt = 2;
inline constexpr int grow = 3;             // the unit's scale grows by f0
inline constexpr int burn = 4;             // damage every f0 seconds
inline constexpr int freeze = 5;
inline constexpr int invincible = 6;
inline constexpr int iceBlock = 7;         // frozen and invincible, healing every f0 seconds
inline constexpr int growingAttribute = 8;  // attribute f0 grows by f1 every second
inline constexpr int electrification = 9;   // every damage event on the unit also shocks it
inline constexpr int grantedPassive = 10;   // passive skill f0 for the duration
inline constexpr int thorns = 11;
inline constexpr int controlImmune = 12;
inline constexpr int silence = 13;
inline constexpr int timedDeath = 14;
inline constexpr int timedExplosion = 15;  // casts skill f0 when it ends
inline constexpr int reflection = 16;      // reflects hits, one charge each
inline constexpr int waitingRebirth = 17;
inline constexpr int sharedDamage = 18;    // hits are shared out among the unit's side
inline constexpr int trueAttack = 19;      // common attacks ignore defence
inline constexpr int trueSkillDamage = 20;
inline constexpr int shield = 21;
inline constexpr int lowestDefenceTarget = 22;  // a hero aims at the enemy of lowest defence
inline constexpr int knockBackImmune = 23;
inline constexpr int lifeSteal = 24;
inline constexpr int piercingAttacks = 25;  // common-attack projectiles pass through
inline constexpr int frenzy = 26;
inline constexpr int damageRatio = 27;        // f0 which ratio, f1 amount
inline constexpr int damageCap = 28;          // at most a share of max HP lost to one hit
inline constexpr int damageTakenByType = 29;  // f0 damage type, f1 amount
inline constexpr int damageTakenPerSkill = 30;
inline constexpr int knockBackChance = 31;
inline constexpr int angledShots = 32;  // chance of a straight shot flying 45° upward
inline constexpr int voodoo = 33;       // stacks lost as HP every half second
inline constexpr int moveSpeed = 34;
inline constexpr int untargetable = 35;
inline constexpr int count = 36;  // higher types begin and end without effect
}  // namespace statusType

// Element 1 of an effect row: which units the row applies to. R is element 2.
namespace targetMode {
inline constexpr int reference = 0;  // the projectile's hit unit, else the exchange unit, else the caster's target
inline constexpr int enemiesInFront = 1;      // within R, in the caster's facing direction
inline constexpr int enemiesInRange = 2;      // within R of the caster
inline constexpr int alliesInRange = 3;       // within R of the caster, the caster included
inline constexpr int nearestEnemy = 4;
inline constexpr int farthestEnemy = 5;
inline constexpr int caster = 6;
inline constexpr int randomEnemy = 7;
inline constexpr int firstRowTarget = 8;      // the first target row 0 of the cast chose
inline constexpr int weakestAlly = 9;         // lowest share of max HP, shield counted in
inline constexpr int lowestHpEnemy = 10;      // lowest HP, shield counted in
inline constexpr int randomDeadAlly = 11;
inline constexpr int enemiesBeyondReference = 12;  // within R of the reference unit, beyond it
inline constexpr int enemiesAroundTarget = 13;     // within R of the caster's target
inline constexpr int summoner = 14;
inline constexpr int strongestAlly = 15;      // highest attribute R; heroes only
inline constexpr int randomUnit = 16;         // of either side
inline constexpr int enemiesWithStatus = 17;  // carrying status type R; heroes only
inline constexpr int machines = 18;           // heroes only
inline constexpr int count = 19;
}  // namespace targetMode

// triggerType of a skill: the event that casts a passive. "Fetter n" skills belong to fetter n.
namespace triggerCode {
inline constexpr int none = 0;             // an active skill or common attack: never fires
inline constexpr int battleStart = 1;      // the unit enters a battle with passives
inline constexpr int fetter0Damage = 2;    // a damage effect of a fetter-0 skill was applied
inline constexpr int enemyDied = 3;        // fires on every hero and the party unit
inline constexpr int fetter1Status = 4;    // a status effect of a fetter-1 skill was applied
inline constexpr int hpDepleted = 5;       // HP fell to 0; a heal here saves the unit
inline constexpr int wasHit = 6;           // by a damage event
inline constexpr int fetter2Damage = 7;
inline constexpr int fetter3Status = 8;
inline constexpr int criticalAttack = 9;   // factor: the critical damage
inline constexpr int damageDealt = 10;     // the unit's damage event hit; factor: the damage dealt
inline constexpr int targetDied = 11;      // the unit's target is found dead
inline constexpr int attackHit = 12;       // a common attack not dodged
inline constexpr int attackStart = 13;
inline constexpr int fetter6Status = 14;
inline constexpr int fetter7Damage = 15;
inline constexpr int fetter7Cast = 16;
inline constexpr int fetter8CastEnd = 17;
inline constexpr int died = 18;
inline constexpr int healed = 19;
inline constexpr int frozenUnitDied = 20;  // fires on the party unit
inline constexpr int killedEnemy = 21;     // heroes only
inline constexpr int activeCastEnd = 22;
inline constexpr int skillDamageDealt = 23;
inline constexpr int shieldAbsorbed = 24;  // a hero's shield took a hit
inline constexpr int reflected = 25;       // factor: the reflected hit's amount
inline constexpr int fetter10Cast = 26;
inline constexpr int queuedCast = 27;      // an active skill was cast from the cooldown queue
inline constexpr int count = 28;
}  // namespace triggerCode

// bulletType of a skill: how its projectile moves.
namespace bulletType {
inline constexpr int none = 0;  // a skill without a projectile; a shot of this type stays put
inline constexpr int straight = 1;
inline constexpr int orbit = 2;        // circles the followed unit
inline constexpr int timedFlight = 3;  // reaches the aim when its lifetime ends; ignores contacts
inline constexpr int attached = 4;     // sits on the followed unit; ignores contacts
inline constexpr int bouncing = 5;     // straight, bouncing off the screen edges
inline constexpr int beam = 6;
inline constexpr int orbitNoContact = 7;  // circles like orbit, ignores contacts
inline constexpr int count = 8;
}  // namespace bulletType

// The type argument of changeBlood.
enum class hpChange {
    redraw = -1,  // no change: the HP bar is drawn again
    damage = 0,
    heal = 1,
    set = 2,   // no death routine, even at 0
    loss = 3,  // direct loss: past shields and every guard
};

// The flags of a changeBlood damage: {.damageEvent = true, .crit = r.crit}.
struct hpFlags {
    bool damageEvent = false;  // a hit: knock-back, shocks, reflection, thorns, life steal, triggers
    bool crit = false;         // shown as a critical number
    bool miss = false;         // dodged: "miss" and nothing else
};

// The damageType argument of changeBlood and countDamage.
namespace damageType {
inline constexpr int attack = 0;  // common-attack damage
inline constexpr int skill = 1;
inline constexpr int other = 2;   // status ticks, thorns, shares, fixed amounts
inline constexpr int count = 3;
}  // namespace damageType

// effectType of a blessing. Skill blessings (the negative types and 0 to 12) hand out skills at
// battle start, counting the heroes of their fetter when triggerLevel is negative; rule blessings
// change the rule that asks for them; event blessings act when their event happens.
namespace blessType {
inline constexpr int partySkill = -6;             // the party unit gets active skill f0
inline constexpr int machinePassive = -5;         // every summoned machine gets passive f0
inline constexpr int heroAndSummonPassive = -4;   // living heroes at battle start and every summon
inline constexpr int summonPassive = -3;          // every ally summoned in battle
inline constexpr int enemyPassive = -2;           // every enemy as it is placed
inline constexpr int partyPassive = -1;           // the party unit gets passive f0
inline constexpr int fetterPassive = 0;           // every hero, or each whose fetter reaches triggerLevel
inline constexpr int openSlotPassive = 1;         // a hero with an empty or locked slot
inline constexpr int fullSlotsPassive = 2;        // a hero with all four slots filled
inline constexpr int manyFettersPassive = 3;      // a hero of two or more fetters
inline constexpr int fewFettersPassive = 4;       // a hero of fewer than two fetters
inline constexpr int lowQualityPassive = 5;       // once per equipped item of quality 0 or 1
inline constexpr int topQualityPassive = 6;       // a hero wearing an item of quality 4
inline constexpr int randomFetterSkill = 7;       // a random fetter's skill for each fetter-7 entry
inline constexpr int longRangePassive = 8;        // attack range above 3
inline constexpr int shortRangePassive = 9;       // attack range below 3
inline constexpr int readyCooldowns = 10;         // no item above quality 2: skills start ready
inline constexpr int lowHealthPassive = 11;       // below 30 % health
inline constexpr int fetterTeamPassive = 12;      // every living hero, once enough heroes share the fetter
inline constexpr int nextRunCoins = 100;          // event: the next run starts with 10 × chapter coins
inline constexpr int coinsOnHeroDeath = 101;      // event: f0 coins, used up
inline constexpr int coinsWhenBroke = 102;        // event: f0 coins and a loan cancelled, used up
inline constexpr int coinsWhenWounded = 103;      // event at room entry: a hero below 30 health
inline constexpr int coinGainBonus = 104;         // coin gains raised by f0 × the amount
inline constexpr int freeFirstItem = 105;         // the first item of the shop's first shelf is free
inline constexpr int doubleSellPrice = 106;       // items of quality 2 or more sell for twice the price
inline constexpr int coinsPerWin = 107;           // event: f0 coins after every won battle
inline constexpr int armourAttributes = 108;      // helmet and armour attributes count (1 + f0) times
inline constexpr int fetter8Thresholds = 109;     // fetter 8 follows its thresholds like the others
inline constexpr int eliteEquipment = 110;        // event: equipment f0 after an elite win (fetter 0)
inline constexpr int strongestTarget = 111;       // fetter-2 random-enemy skills take the strongest
inline constexpr int shieldCoins = 112;           // shields left after a win pay f0 coins
inline constexpr int noEffect = 113;              // no effect of its own
inline constexpr int fetter7Thresholds = 114;     // wearing fetter 7 lowers every threshold by one
inline constexpr int shieldsCarry = 115;          // shields outlast the battle, cut to f0
inline constexpr int fetter8ForAll = 116;         // every hero has fetter 8 at least at level 0
inline constexpr int potionRecharge = 117;        // chance f0 % that a used potion slot refills at once
inline constexpr int potionEnergyPerRoom = 118;   // f0 more potion energy per room entered
inline constexpr int extraSlayer = 119;           // counts as one more hero of the slayer profession
inline constexpr int potionHeals = 120;           // a potion drunk heals each hero f0
inline constexpr int potionKept = 121;            // chance f0 % that a spent potion stays
inline constexpr int curseHeals = 122;            // after a win each hero heals f0 × the curses held
inline constexpr int machineFetterSkill = 123;    // a summoned machine gets a random fetter skill
}  // namespace blessType

// effectType of a curse (evil energy).
namespace curseType {
inline constexpr int heroPassive = 0;       // each hero gets passive f0 at battle start
inline constexpr int partyPassive = 1;      // the party unit gets passive f0
inline constexpr int enemyPassive = 2;      // every enemy placed gets passive f0
inline constexpr int extraEnemies = 3;      // f0 more enemies in common battles
inline constexpr int noMergeChoice = 4;     // low-quality items dropped on a match swap, no merge
inline constexpr int loseSkill = 5;         // each hero loses an active skill for the battle
inline constexpr int partySkill = 6;        // the party unit gets active skill f0
inline constexpr int shorterStatuses = 7;   // the heroes' statuses last (1 − f0) as long
inline constexpr int count = 8;
}  // namespace curseType

// Talent skill types: element 0 of a row of heroMeta.effect; v is the three heroes' sum.
namespace talentType {
inline constexpr int attack = 0;              // attribute 0 += v at every unit reset
inline constexpr int defence = 1;             // attribute 1
inline constexpr int attackSpeed = 2;         // attribute 3
inline constexpr int shopDiscount = 3;        // equipment prices × (1 − v)
inline constexpr int potionDiscount = 4;      // potion prices × (1 − v)
inline constexpr int depositInterest = 5;     // the bank returns v more
inline constexpr int coinGainBonus = 6;       // coin gains raised by v × the amount
inline constexpr int potionEnergy = 7;        // more potion energy per room entered
inline constexpr int healingBonus = 8;        // healing received × (1 + v)
inline constexpr int defenceGrowth = 9;       // after each won battle: permanent attribute 1 += v
inline constexpr int attackGrowth = 10;       // attribute 0
inline constexpr int skillPowerGrowth = 11;   // attribute 2
inline constexpr int commonBattleDamage = 12; // heroes' damage × (1 + v), enemies' × (1 − v)
inline constexpr int eliteBattleDamage = 13;
inline constexpr int bossBattleDamage = 14;   // boss and final battles
inline constexpr int startWeapons = 15;       // new run: v quality-2 items of position 0
inline constexpr int startHelmets = 16;       // position 1
inline constexpr int startArmour = 17;        // position 2
inline constexpr int startCoins = 18;
inline constexpr int startPotions = 19;       // at energy 100
inline constexpr int startBlessings = 20;     // from the front of the pool
inline constexpr int curseRoll = 21;          // the yin/yang roll may switch the curses off
inline constexpr int purchaseRefund = 22;     // chance v % that half a purchase comes back
inline constexpr int winRecovery = 23;        // after a win: the dead revive, the living heal, v HP
inline constexpr int copyFirstHero = 24;      // marker: the hero uses the first hero's talents
inline constexpr int freeShelfItem = 25;      // chance v % of a free item at a shelf refresh
inline constexpr int upgradedStarter = 26;    // new run: the level-2 starter weapon
inline constexpr int finalBattle = 27;        // the final battle follows; the gem ratio grows by v
inline constexpr int startCurses = 28;
inline constexpr int count = 29;
}  // namespace talentType

// solider.profession: what a hero's profession gives it.
namespace professionId {
inline constexpr int none = -2;        // the value at run start
inline constexpr int every = -1;       // counts as every profession
inline constexpr int shieldBearer = 0;  // a shield at battle start
inline constexpr int earner = 1;        // coins after a won battle
inline constexpr int survivor = 2;      // a talent point when taken; stands up after a won battle
inline constexpr int loner = 3;         // life steal while no ally stands near
inline constexpr int slayer = 4;        // enemies of elite and boss battles start weakened
inline constexpr int skillLender = 5;   // lends its best skill to a neighbour of the profession
inline constexpr int berserker = 6;     // frenzy at battle start
inline constexpr int count = 7;         // the pool is 0 .. count − 1
}  // namespace professionId

// The kind argument of changeCoin.
enum class coinChange {
    spend = 0,       // a purchase: refused when the coins do not reach
    gain = 1,        // raised by the bonuses, capped by the difficulty
    set = 2,         // restored, capped by the difficulty
    take = 3,        // may leave the coins below 0
    takeToZero = 4,  // never below 0
};

// The kind argument of changeTalent.
enum class talentChange {
    spend = 0,       // refused when the points do not reach
    gain = 1,
    set = 2,
    takeToZero = 3,  // never below 0
};

// roomTypeIndex of a road-map room.
namespace roomType {
inline constexpr int equipmentShop = 0;  // after a common battle
inline constexpr int potionShop = 1;     // after a common battle
inline constexpr int event = 2;
inline constexpr int elite = 3;
inline constexpr int boss = 4;
inline constexpr int treasure = 5;
inline constexpr int heal = 6;
inline constexpr int bank = 7;
inline constexpr int finalBattle = 8;  // the extra battle after the last boss
inline constexpr int count = 9;
}  // namespace roomType

// The type names of the rooms, by index.
inline constexpr std::array<const char*, roomType::count> roomTypeNames = {
    "autoChess", "potionStore", "randomRoom", "eliteRoom", "bossRoom",
    "treasureRoom", "healRoom", "BANK", "hadesRoom",
};

// battleRoomTypeNow: the kind of battle being fought, which the talents and run modifiers read.
namespace battleCategory {
inline constexpr int none = -1;  // no battle
inline constexpr int common = 0;
inline constexpr int elite = 1;
inline constexpr int boss = 2;
inline constexpr int finalBattle = 3;
inline constexpr int count = 4;
}  // namespace battleCategory

// While the tutorial runs every battle fights one of these stages instead of the pool's: the first
// room (always a level-0 equipment shop) the first, every later room, elite and boss rooms
// included, the later one.
namespace tutorialStageId {
inline constexpr int first = 1;
inline constexpr int later = 15;
}  // namespace tutorialStageId

// potionMeta.useType: when a potion may be drunk.
namespace potionUse {
inline constexpr int inBattle = 0;
inline constexpr int inShop = 1;  // an equipment or potion shop's panel is open
inline constexpr int outOfBattle = 2;
inline constexpr int always = 3;
inline constexpr int inCommonBattle = 4;
inline constexpr int count = 5;
}  // namespace potionUse

// Element 0 of a potion's effect row {kind, value}.
namespace potionKind {
inline constexpr int freeShopping = 0;
inline constexpr int stepCoins = 1;        // stepNum coins
inline constexpr int sellFirstItem = 2;    // value × the item's sellPrice
inline constexpr int upgradeFirstItem = 3; // all coins for level 2
inline constexpr int partySkill = 4;       // the party unit casts skill {value, 0}
inline constexpr int singleHeal = 5;
inline constexpr int groupHeal = 6;
inline constexpr int talentGamble = 7;
inline constexpr int talentPoints = 8;
inline constexpr int rechargeOthers = 9;
inline constexpr int copy = 10;
inline constexpr int duplicateFirstItem = 11;
inline constexpr int randomItem = 12;
inline constexpr int frontBlessing = 13;
inline constexpr int count = 14;
}  // namespace potionKind
