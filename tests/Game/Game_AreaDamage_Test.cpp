// Area damage and knock-back: who an explosion reaches, the group kill, crates and balls, players
// and their invincibility, the shielded oval and the shove. The enemy and player damage scripts are
// stood in for by recorders.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"

#include <string>

namespace game {
namespace {

QXS_VAR(hp);

// "<script> <self id> <arguments>" per call of a stood-in script.
std::vector<std::string> g_Calls;

std::string Line(const char* script, CGameInstance* self, int32_t argc, DynValue** args)
{
    std::string line = std::string(script) + " " + std::to_string(self->id);
    for (int32_t i = 0; i < argc; ++i) {
        const Value v(*args[i]);
        line += " " + (v.v.Kind() == KIND_STRING ? std::string(v.v.str->text) : std::to_string(int64_t(std::llround(v.real()))));
    }
    return line;
}

#define RECORDER(script)                                                                                     \
    DynValue* Record_##script(CGameInstance* self, CGameInstance*, DynValue* result, int32_t argc, DynValue** args) \
    {                                                                                                        \
        g_Calls.push_back(Line(#script, self, argc, args));                                                   \
        return result;                                                                                       \
    }

RECORDER(Enemy_TryShield)
RECORDER(Enemy_ShieldTakeDamage)
RECORDER(Enemy_GetStunned)
RECORDER(Char_TakeDmg)
RECORDER(Char_ChangeState)
RECORDER(Char_GetStunned)
RECORDER(EarnAchievement)

// Takes the damage off hp, so that the explosion can count its kills.
DynValue* Record_Enemy_TakeDmg(CGameInstance* self, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    g_Calls.push_back(Line("Enemy_TakeDmg", self, argc, args));
    GameFrame frame("test", self, self, 0, nullptr);
    frame.self[hp] -= Value(*args[2]);
    return result;
}

class AreaDamageTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Calls.clear();
        StandInScript("Enemy_TakeDmg", Record_Enemy_TakeDmg);
        StandInScript("Enemy_TryShield", Record_Enemy_TryShield);
        StandInScript("Enemy_ShieldTakeDamage", Record_Enemy_ShieldTakeDamage);
        StandInScript("Enemy_GetStunned", Record_Enemy_GetStunned);
        StandInScript("Char_TakeDmg", Record_Char_TakeDmg);
        StandInScript("Char_ChangeState", Record_Char_ChangeState);
        StandInScript("Char_GetStunned", Record_Char_GetStunned);
        StandInScript("EarnAchievement", Record_EarnAchievement);
        tile = Sprite(16, 16);
        source = Create(gworld::Mover, 100, 100);
        Set(source, "weaponID", 3);
    }
    CGameInstance* Enemy(double x, double y, double hp, double z = 0)
    {
        CGameInstance* e = Create(gworld::Walker, x, y);
        const std::pair<const char*, double> fields[] = {{"maskPass", 0}, {"z", z},         {"floorZ", 0},
                                                         {"hp", hp},      {"cantBurn", 0},  {"fireTimer", 9},
                                                         {"shieldState", 0}};
        for (const auto& [name, value] : fields)
            Set(e, name, value);
        return e;
    }
    CGameInstance* Player(double x, double y, double invincible = 0)
    {
        CGameInstance* p = Create(obj_char, x, y);
        Set(p, "invincible", invincible);
        return p;
    }
    int32_t Count(const std::string& prefix)
    {
        int32_t n = 0;
        for (const std::string& c : g_Calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    int32_t tile = -1;
    CGameInstance* source = nullptr;
};

TEST_F(AreaDamageTest, AnExplosionReachesWhatIsNearLowAndInTheOpen)
{
    CGameInstance* atRim = Enemy(150, 100, 10);           // distance 50: not below the radius
    CGameInstance* inside = Enemy(149.9, 100, 10);
    CGameInstance* walled = Enemy(100, 149.9, 10);
    Create(obj_block, 92, 120, tile);
    CGameInstance* high = Enemy(60, 100, 10, 80);
    CGameInstance* reach = Enemy(100, 60, 10, 79);
    CGameInstance* passing = Enemy(100, 80, 10);
    Set(passing, "maskPass", 1);
    Script("ExplosionDamage", source, {100, 100, 50, 3});
    for (CGameInstance* e : {atRim, walled, high, passing})
        EXPECT_EQ(Real(e, "hp"), 10) << e->x << "," << e->y;
    for (CGameInstance* e : {inside, reach}) {
        EXPECT_EQ(Real(e, "hp"), 7) << e->x << "," << e->y;
        EXPECT_EQ(Real(e, "hitSpd"), 2);
        EXPECT_EQ(Real(e, "fireTimer"), 0);   // no fire time puts a burning enemy out
    }
    EXPECT_EQ(Count("Enemy_TakeDmg " + std::to_string(inside->id) + " " + std::to_string(source->id) + " -999999 3 0 2"), 1);
}

TEST_F(AreaDamageTest, FiveKillsEarnTheGroupKillWhoeverSetItOff)
{
    for (const int32_t killed : {4, 5}) {
        g_Calls.clear();
        std::vector<CGameInstance*> enemies;
        for (int32_t n = 0; n < killed; ++n)
            enemies.push_back(Enemy(110 + n, 100, 2));
        Script("ExplosionDamage", source, {100, 100, 50, 3, 0});
        EXPECT_EQ(Count("EarnAchievement " + std::to_string(source->id) + " KILLGROUPBOMB"), killed == 5 ? 1 : 0);
        for (CGameInstance* e : enemies) {
            EXPECT_EQ(Real(e, "critDeath"), 1);   // killed within radius / 1.5
            EXPECT_GE(Real(e, "hitSpd"), 6);
            e->flags |= INSTANCE_DESTROYED;
        }
    }
    // An enemy setting it off hurts neither itself nor its kind.
    CGameInstance* bomber = Enemy(100, 100, 10);
    CGameInstance* kin = Enemy(110, 100, 10);
    Script("ExplosionDamage", bomber, {100, 100, 50, 3});
    EXPECT_EQ(Real(bomber, "hp"), 10);
    EXPECT_EQ(Real(kin, "hp"), 10);
}

TEST_F(AreaDamageTest, CratesBallsAndPlayers)
{
    CGameInstance* crate = Create(obj_Crate, 110, 60, tile);   // centre (118, 68), off the players' line
    CGameInstance* farCrate = Create(obj_Crate, 300, 100, tile);
    CGameInstance* ball = Create(obj_SoccerBall, 900, 100);
    Player(120, 100);
    Player(130, 100);
    // The players in the engine's instance order.
    std::vector<CGameInstance*> order;
    {
        GameFrame frame("test", source, source, 0, nullptr);
        WITH (obj_char) order.push_back(frame.self.p);
    }
    ASSERT_EQ(order.size(), 2u);
    CGameInstance* first = order[0];
    CGameInstance* second = order[1];
    Set(first, "invincible", 5);
    Script("ExplosionDamage", source, {100, 100, 50, 3});
    EXPECT_EQ(Real(crate, "explosionDeath"), 1);
    EXPECT_EQ(Real(crate, "hp"), 0);
    EXPECT_FALSE(Get(farCrate, "explosionDeath").IsReal());
    EXPECT_EQ(Real(ball, "zspd"), 2.5);
    EXPECT_EQ(Real(ball, "xspd"), 10);
    // The first player in order is invincible: the pass ends there, the second is spared too.
    EXPECT_EQ(Count("Char_TakeDmg"), 0);
    Set(first, "invincible", 0);
    Set(second, "invincible", 5);
    Script("ExplosionDamage", source, {100, 100, 50, 3, 0});   // no player damage
    EXPECT_EQ(Count("Char_TakeDmg"), 0);
    Script("ExplosionDamage", source, {100, 100, 50, 3, 4});
    EXPECT_EQ(Count("Char_TakeDmg"), 1);
    EXPECT_EQ(Count("Char_TakeDmg " + std::to_string(first->id) + " " + std::to_string(source->id) + " 4 5 0 0 4"), 1);
    EXPECT_EQ(Count("Char_ChangeState " + std::to_string(first->id) + " 10"), 1);
    EXPECT_EQ(Real(first, "xspd"), 4);
}

TEST_F(AreaDamageTest, TheOvalRespectsShieldsHeightAndPullsFromBeyondItsRadius)
{
    CGameInstance* shieldUp = Enemy(120, 100, 10);
    Set(shieldUp, "shieldState", 1);
    CGameInstance* low = Enemy(100, 110, 10, 9);
    CGameInstance* high = Enemy(100, 90, 10, 10);
    CGameInstance* player = Player(105, 100);
    CGameInstance* crate = Create(obj_Crate, 92, 92, tile);
    Script("DamageOval", source, {100, 100, 60, 40, 0});
    EXPECT_EQ(Count("Enemy_"), 0);
    EXPECT_EQ(Count("Char_"), 0);
    EXPECT_EQ(Real(crate, "hp"), 0);   // crates break whatever the damage

    Script("DamageOval", source, {100, 100, 60, 40, 2, 7});
    EXPECT_EQ(Count("Enemy_ShieldTakeDamage " + std::to_string(shieldUp->id) + " 2"), 1);
    EXPECT_EQ(Real(shieldUp, "hp"), 10);
    EXPECT_EQ(Real(low, "hp"), 8);
    EXPECT_EQ(Real(low, "fireTimer"), 7);
    EXPECT_EQ(Real(high, "hp"), 10);
    EXPECT_EQ(Count("Enemy_TakeDmg " + std::to_string(low->id) + " " + std::to_string(source->id) + " 3 2"), 1);
    EXPECT_EQ(Count("Char_TakeDmg " + std::to_string(player->id)), 1);
    // r = 30: an enemy in the oval 40 from the source is pulled in.
    source->SetPosition(60, 100);
    Set(low, "hp", 10);
    Script("DamageOval", source, {100, 100, 60, 40, 2});
    EXPECT_LT(Real(low, "hitSpd"), 0);
}

TEST_F(AreaDamageTest, ShovesFallFromTheCentreToTheRim)
{
    CGameInstance* centre = Player(100, 100);
    Script("PushAway", source, {50, 1, 5, 0});
    EXPECT_NEAR(std::hypot(Real(centre, "xspd"), Real(centre, "yspd")), 5, 1e-9);
    EXPECT_EQ(Count("Char_GetStunned " + std::to_string(centre->id) + " 10"), 1);
    centre->SetPosition(149, 100);
    Script("PushAway", source, {50, 1, 5, 1, 1, 3});
    EXPECT_NEAR(Real(centre, "xspd"), 1.08, 1e-6);   // lengthdir works in single precision
    EXPECT_EQ(Real(centre, "zspd"), 3);
    EXPECT_EQ(Count("Char_TakeDmg " + std::to_string(centre->id) + " " + std::to_string(source->id) + " 2 0 0 0"), 1);
    CGameInstance* enemy = Enemy(110, 100, 10);
    Script("PushAway", source, {50, 1, 5, 1});
    EXPECT_EQ(Count("Enemy_GetStunned " + std::to_string(enemy->id)), 1);
    EXPECT_EQ(Real(enemy, "hp"), 10);
}

} // namespace
} // namespace game
