// Sign-in, reports and the social loads over the platform's social service, their events (other
// event 70, built when delivered), and the achievement and leaderboard built-ins.
#include "engine/Platform/Platform_GameCenter.h"

#include "engine/Code/Code_Error.h"
#include "engine/Extension/Extension_Bridge.h"
#include "engine/Extension/Extension_Classes.h"
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/IO/IO_Async.h"
#include "engine/Platform/Platform_AchievementCache.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

namespace {

CSocialService g_NullService;
CSocialService* g_Service = &g_NullService;

struct GameCenterState {
    uint32_t word = 0;   // bit 0: signed in
    bool reportsAllowed = false;
    bool authenticated = false;
    bool haveFriends = false;
    std::vector<SocialPlayer> friends;
    bool bannerReceived = true, bannerCompleted = true, bannerRemote = true;
};
GameCenterState g_State;

constexpr int32_t kSocialEvent = 70;

// A social result waiting in the asynchronous queue; its map is built when it is delivered.
struct GameCenterEvent : HTTP_REQ_CONTEXT {
    GameCenterEvent(int32_t eventId, AsyncCompletion build)
        : HTTP_REQ_CONTEXT("", 0, build, nullptr, nullptr, false), eventId(eventId)
    {
    }
    int32_t eventId;
    bool have = false;   // the loaded list exists
    std::vector<SocialPlayer> players;
    std::vector<SocialScore> scores;
    std::vector<SocialAchievement> achievements;
    std::string leaderboard;
};

// Queued at the head, already complete: of several waiting, the newest is delivered first.
template <typename Fill>
void Post(int32_t eventId, AsyncCompletion build, Fill fill)
{
    Async_Lock();
    auto* event = new GameCenterEvent(eventId, build);
    fill(*event);
    event->state = ASYNC_COMPLETE;
    Async_Unlock();
}

int32_t NewMap(GameCenterEvent* e)
{
    const DsMapTriple id = {"id", double(e->eventId), nullptr};
    return DsMap_CreateWithValues(1, &id);
}

void AddText(int32_t map, const std::string& key, const std::string& text)
{
    DsMap_AddStringUnchecked(map, key.c_str(), text.c_str());
}

void AddReal(int32_t map, const std::string& key, double value)
{
    DsMap_AddRealUnchecked(map, key.c_str(), value);
}

GameCenterEvent* Event(HTTP_REQ_CONTEXT* entry)
{
    return static_cast<GameCenterEvent*>(entry);
}

int32_t BuildSignIn(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    const int32_t map = NewMap(Event(entry));
    SocialPlayer p;
    DsMutexGuard lock;
    if (g_Service->LocalPlayer(&p)) {
        AddText(map, "name", p.alias);
        AddText(map, "playerid", p.id);
        AddText(map, "team_player_id", p.teamId);
        AddText(map, "game_player_id", p.gameId);
    } else {
        AddText(map, "name", "Not logged in");
        AddText(map, "playerid", "-1");
    }
    *mapIndex = map;
    return kSocialEvent;
}

int32_t BuildFriends(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    GameCenterEvent* e = Event(entry);
    const int32_t map = NewMap(e);
    DsMutexGuard lock;
    if (!e->have) {
        AddReal(map, "numfriends", -1);
    } else {
        AddReal(map, "numfriends", double(e->players.size()));
        for (size_t i = 0; i < e->players.size(); ++i) {
            const std::string n = std::to_string(i);
            AddText(map, "Friend" + n, e->players[i].alias);
            AddText(map, "Friendid" + n, e->players[i].id);
            AddText(map, "FriendTeamId" + n, e->players[i].teamId);
            AddText(map, "FriendGameId" + n, e->players[i].gameId);
        }
    }
    *mapIndex = map;
    return kSocialEvent;
}

int32_t BuildLeaderboard(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    GameCenterEvent* e = Event(entry);
    const int32_t map = NewMap(e);
    DsMutexGuard lock;
    AddText(map, "leaderboardid", e->leaderboard);
    if (!e->have || e->scores.empty()) {
        AddReal(map, "numentries", -1);
    } else if (e->scores.size() != e->players.size()) {
        AddReal(map, "numentries", -2);
    } else {
        AddReal(map, "numentries", double(e->scores.size()));
        for (size_t i = 0; i < e->scores.size(); ++i) {
            const std::string n = std::to_string(i);
            AddText(map, "Player" + n, e->players[i].alias);
            AddReal(map, "Score" + n, double(e->scores[i].value));
            AddReal(map, "Rank" + n, e->scores[i].rank);
            AddText(map, "Playerid" + n, e->scores[i].playerId);
        }
    }
    *mapIndex = map;
    return kSocialEvent;
}

int32_t BuildProgress(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    GameCenterEvent* e = Event(entry);
    SocialPlayer p;
    if (!g_Service->LocalPlayer(&p))
        return kSocialEvent;   // no map: async_load stays -1
    const int32_t map = NewMap(e);
    DsMutexGuard lock;
    AddText(map, "playerid", p.id);
    AddReal(map, "numentries", double(e->achievements.size()));
    AddText(map, "team_player_id", p.teamId);
    AddText(map, "game_player_id", p.gameId);
    for (size_t i = 0; i < e->achievements.size(); ++i) {
        const std::string n = std::to_string(i);
        AddText(map, "Ach" + n, e->achievements[i].id);
        AddReal(map, "AchComp" + n, double(int64_t(e->achievements[i].percent)));
    }
    *mapIndex = map;
    return kSocialEvent;
}

void ReportDone(bool error)
{
    AchievementCache_SetResult(error ? kAchievementFailed : kAchievementSucceeded);
}

// Every extension object that answers the selector receives it (the service's features are
// offered to the game's extensions too).
int32_t Forward(const char* selector, std::initializer_list<ExtensionSlot> args = {})
{
    std::vector<ExtensionSlot> slots(args);
    return iPad_RunnerAppDelegate::Broadcast(selector, slots.empty() ? nullptr : slots.data());
}

ExtensionSlot Text(const char* text)
{
    ExtensionSlot s;
    s.text = text ? text : "";
    return s;
}

ExtensionSlot Number(double x)
{
    ExtensionSlot s;
    s.number = x;
    return s;
}

// ---- Built-ins ----

// The posting built-ins take a name (string) and a value (real); anything else is refused.
bool PostArguments(int32_t argc, const DynValue* args)
{
    if (argc != 2) {
        Error_ShowRuntime("Illegal argument count", false);
        return false;
    }
    if (args[0].Kind() != KIND_STRING || args[1].Kind() != KIND_REAL) {
        Error_ShowRuntime("Illegal argument type", false);
        return false;
    }
    return true;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

BUILTIN(F_AchievementPost)
{
    Result_SetReal(result, 0);
    if (PostArguments(argc, args) && AchievementCache_Available() && GameCenter_SignedIn())
        AchievementCache_Add(kAchievementPercent, QVGS(args, 0), FloatBits(QVGF(args, 1)));
}

BUILTIN(F_AchievementIncrement)
{
    Result_SetReal(result, 0);
    if (PostArguments(argc, args) && AchievementCache_Available() && GameCenter_SignedIn())
        AchievementCache_Add(kAchievementIncrement, QVGS(args, 0), FloatBits(QVGF(args, 1)));
}

BUILTIN(F_AchievementPostScore)
{
    Result_SetReal(result, 0);
    if (PostArguments(argc, args) && AchievementCache_Available())
        AchievementCache_Add(kAchievementScore, QVGS(args, 0), uint32_t(QVGI32(args, 1)));
}

BUILTIN(F_AchievementLogin)
{
    GameCenter_Login();
}

BUILTIN(F_AchievementLogout)
{
    GameCenter_Logout();
}

BUILTIN(F_AchievementLoginStatus)
{
    SocialPlayer p;
    Result_SetReal(result, g_Service->LocalPlayer(&p) ? 1 : 0);
}

BUILTIN(F_AchievementAvailable)
{
    Result_SetReal(result, AchievementCache_Available() ? 1 : 0);
}

// No screens of the service exist on this host: with a signed-in player there is nothing to show.
BUILTIN(F_AchievementShowScreen) {}

BUILTIN(F_AchievementShow)
{
    Forward("Show:OptArg:NumArg:", {Number(QVGI32(args, 0)), Text(QVGS(args, 1)), Number(QVGI32(args, 2))});
}

BUILTIN(F_AchievementEvent)
{
    Result_SetReal(result, 0);
    g_DebugConsole.Output("Calling F_Quill_AchievementEvent\n");
    Forward("Event:", {Text(QVGS(args, 0))});
}

BUILTIN(F_AchievementLoadFriends)
{
    Forward("LoadFriends");
    SocialPlayer p;
    if (!g_Service->LocalPlayer(&p))
        return;
    std::vector<SocialPlayer> friends;
    if (!g_Service->LoadFriends(&friends)) {
        DebugOutput("Error retrieving friends list %s\n", "");
        return;
    }
    if (friends.empty())
        return;
    g_State.friends = friends;
    g_State.haveFriends = true;
    Post(1003, BuildFriends, [&](GameCenterEvent& e) {
        e.have = true;
        e.players = friends;
    });
}

BUILTIN(F_AchievementLoadLeaderboard)
{
    Result_SetReal(result, 0);
    const char* id = QVGS(args, 0);
    const int32_t first = QVGI32(args, 1), last = QVGI32(args, 2), filter = QVGI32(args, 3);
    Forward("LoadLeaderboard:MinIndex:MaxIndex:Filter:",
            {Text(id), Number(first), Number(last), Number(filter != 0 ? 1 : 0)});
    std::vector<SocialScore> scores;
    std::vector<SocialPlayer> players;
    if (!g_Service->LoadScores(id, filter != 0, first, last, &scores, &players)) {
        DebugOutput("Error retrieving leaderboard: %s\n", id);
        return;
    }
    Post(1004, BuildLeaderboard, [&](GameCenterEvent& e) {
        e.have = !scores.empty();
        e.scores = scores;
        e.players = players;
        e.leaderboard = id;
    });
}

BUILTIN(F_AchievementLoadProgress)
{
    Result_SetReal(result, 0);
    std::vector<SocialAchievement> achievements;
    if (!g_Service->LoadAchievements(&achievements)) {
        DebugOutput("Error attempting to load our achievements\n");
        return;
    }
    Post(1005, BuildProgress, [&](GameCenterEvent& e) { e.achievements = achievements; });
}

// Player pictures and challenges need the service's players; none are known on this host.
BUILTIN(F_AchievementGetPic) {}

BUILTIN(F_AchievementGetInfo)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_AchievementReset)
{
    DebugOutput(g_Service->ResetAchievements() ? "Achievements reset\n" : "Error resetting achievements:%s\n", "");
}

BUILTIN(F_AchievementSendChallenge)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_AchievementGetChallenges) {}

BUILTIN(F_AchievementShowChallengeNotifications)
{
    g_State.bannerReceived = QVGI32(args, 0) > 0;
    g_State.bannerCompleted = QVGI32(args, 1) > 0;
    g_State.bannerRemote = QVGI32(args, 2) > 0;
}

} // namespace

void CSocialService::Authenticate()
{
    GameCenter_OnSignInResult();
}

void GameCenter_SetService(CSocialService* service)
{
    g_Service = service ? service : &g_NullService;
}

CSocialService* GameCenter_Service()
{
    return g_Service;
}

int32_t GameCenter_IsAvailable()
{
    return g_Service->Exists() ? 1 : 0;
}

bool GameCenter_PlayerId(std::string* id)
{
    SocialPlayer p;
    if (!g_Service->LocalPlayer(&p))
        return false;
    *id = p.id;
    return true;
}

bool GameCenter_SignedIn()
{
    return (g_State.word & 1) != 0;
}

bool GameCenter_ReportsAllowed()
{
    return g_State.reportsAllowed;
}

void GameCenter_Login()
{
    g_State.word = 0;
    Forward("Login");
    if (AchievementCache_Available() && !g_State.authenticated)
        g_Service->Authenticate();
}

void GameCenter_Logout()
{
    g_State.reportsAllowed = false;
    Forward("Logout");
}

void GameCenter_OnSignInResult()
{
    g_State.friends.clear();
    g_State.haveFriends = false;
    AchievementCache_Load();
    SocialPlayer p;
    const bool in = g_Service->LocalPlayer(&p);
    if (in)
        g_State.word |= 1;
    else
        g_State.word &= ~1u;
    g_State.authenticated = g_State.reportsAllowed = in;
    Post(1002, BuildSignIn, [](GameCenterEvent&) {});
}

int32_t GameCenter_ReportAchievement(int32_t kind, const char* name, float percentage)
{
    if (kind == kAchievementPercent && g_State.reportsAllowed &&
        g_Service->ReportAchievement(name ? name : "", percentage, ReportDone))
        return 1;
    if (kind == kAchievementIncrement)
        DebugOutput("Achievement incrementing not supported by this system\n");
    AchievementCache_SetResult(kAchievementFailed);
    return 0;
}

int32_t GameCenter_ReportScore(int32_t kind, const char* name, int32_t value)
{
    if (kind == kAchievementScore) {
        if (Forward("PostScore:Score:", {Text(name), Number(value)}) > 0)
            AchievementCache_SetResult(kAchievementSucceeded);
        if (g_State.reportsAllowed && g_Service->ReportScore(name ? name : "", value, ReportDone))
            return 1;
    }
    AchievementCache_SetResult(kAchievementFailed);
    return 0;
}

void GameCenter_Reset()
{
    g_State = GameCenterState{};
}

void GameCenter_RegisterFunctions()
{
    Code_Function_AddTable({{"achievement_login", F_AchievementLogin, 0},
                            {"Quill_LoginAchievements", F_AchievementLogin, 0},
                            {"achievement_logout", F_AchievementLogout, 0},
                            {"Quill_LogoutAchievements", F_AchievementLogout, 0},
                            {"achievement_login_status", F_AchievementLoginStatus, 0},
                            {"Quill_OF_IsOnline", F_AchievementLoginStatus, 0},
                            {"achievement_available", F_AchievementAvailable, 0},
                            {"Quill_AchievementsAvailable", F_AchievementAvailable, 0},
                            {"achievement_post", F_AchievementPost, 2},
                            {"Quill_PostAchievement", F_AchievementPost, 2},
                            {"achievement_increment", F_AchievementIncrement, 2},
                            {"achievement_post_score", F_AchievementPostScore, 2},
                            {"Quill_PostScore", F_AchievementPostScore, 2},
                            {"achievement_show_achievements", F_AchievementShowScreen, 0},
                            {"achievement_show_leaderboards", F_AchievementShowScreen, 0},
                            {"achievement_show", F_AchievementShow, 2},
                            {"achievement_event", F_AchievementEvent, 1},
                            {"achievement_load_friends", F_AchievementLoadFriends, 0},
                            {"achievement_load_leaderboard", F_AchievementLoadLeaderboard, 4},
                            {"achievement_load_progress", F_AchievementLoadProgress, 0},
                            {"achievement_get_pic", F_AchievementGetPic, 1},
                            {"achievement_get_info", F_AchievementGetInfo, 1},
                            {"achievement_reset", F_AchievementReset, 0},
                            {"achievement_send_challenge", F_AchievementSendChallenge, 5},
                            {"achievement_get_challenges", F_AchievementGetChallenges, 0},
                            {"achievement_show_challenge_notifications", F_AchievementShowChallengeNotifications, 3}});
}
