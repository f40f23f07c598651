#pragma once
// The event log of a battle: one text line per event, with its game time since the battle began.
// The run controller holds a pointer to it; while that is null every hook below is a pointer test
// and nothing else, so a battle without a log allocates nothing for it.
#include <array>
#include <ostream>
#include <vector>

class PlayerObj;
class buff;
class BattleContext;

class BattleLog {
  public:
    explicit BattleLog(std::ostream& out) : out_(out) {}

    // Time 0 of the lines that follow.
    void begin(const BattleContext& m);
    void spawn(const PlayerObj& unit);
    void battleEnd(const BattleContext& m, bool win);

    // Hooks of the battle rules; each does nothing when the unit's run has no log.
    static void spawned(const PlayerObj& unit);
    static void cast(const PlayerObj& unit, int skillIndex, const std::array<int, 2>* castSkillId);
    static void statusBegan(const PlayerObj& unit, int type, const std::vector<float>& factor, float time,
                            const PlayerObj* caster);
    static void statusEnded(const buff& status);
    static void died(const PlayerObj& unit, const PlayerObj* killer);
    // The parry of a common attack by the unit whose HP change is being logged.
    static void parried(const PlayerObj& unit);

    // One HP change, from the start of changeBlood to done(): the line tells what was asked, how
    // much HP and shield it took or gave (changes nested inside it on the same unit excluded) and
    // what is left. A heal of a unit at 0 HP is its revival.
    class Hp {
      public:
        Hp(PlayerObj& unit, int kind, int num, const PlayerObj* source, int damageType, bool crit, bool miss);
        ~Hp();
        Hp(const Hp&) = delete;
        Hp& operator=(const Hp&) = delete;
        void done();

      private:
        friend class BattleLog;
        BattleLog* log_ = nullptr;
        PlayerObj* unit_ = nullptr;
        const PlayerObj* source_ = nullptr;
        Hp* outer_ = nullptr;
        int kind_ = 0, num_ = 0, damageType_ = 0;
        bool crit_ = false, miss_ = false, parry_ = false, logged_ = false;
        int hpBefore_ = 0, nestedHp_ = 0;
        float shieldBefore_ = 0, nestedShield_ = 0;
    };

  private:
    static BattleLog* of(const PlayerObj& unit);
    double now() const;
    std::ostream& line();

    std::ostream& out_;
    const BattleContext* game_ = nullptr;
    double start_ = 0;
    Hp* open_ = nullptr;  // innermost HP change being logged
};
