// The platform's social service (sign-in, achievements, leaderboards, friends) and the engine's
// state around it. This host has no such service: the null service answers as a signed-out device
// that offers none. Tests install a fake through GameCenter_SetService.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SocialPlayer {
    std::string alias, id, teamId, gameId;
};

struct SocialScore {
    std::string playerId;
    int64_t value = 0;
    int32_t rank = 0;
};

struct SocialAchievement {
    std::string id;
    double percent = 0;
};

// A report's end: error true when it failed.
typedef void (*SocialReportDone)(bool error);

class CSocialService {
public:
    virtual ~CSocialService() = default;
    // Whether the platform offers the service at all.
    virtual bool Exists() const { return false; }
    // The local player when one is signed in.
    virtual bool LocalPlayer(SocialPlayer* player) const { return false; }
    // Starts a sign-in; GameCenter_OnSignInResult runs when it has ended (at once here).
    virtual void Authenticate();
    // A report that could be made answers true and calls done later; false when nothing was made.
    virtual bool ReportAchievement(const std::string& id, double percent, SocialReportDone done) { return false; }
    virtual bool ReportScore(const std::string& leaderboard, int64_t value, SocialReportDone done) { return false; }
    // Loads; false on an error (nothing was loaded).
    virtual bool LoadFriends(std::vector<SocialPlayer>* friends) { return false; }
    virtual bool LoadScores(const std::string& leaderboard, bool friendsOnly, int32_t first, int32_t count,
                            std::vector<SocialScore>* scores, std::vector<SocialPlayer>* players)
    {
        return false;
    }
    virtual bool LoadAchievements(std::vector<SocialAchievement>* achievements) { return false; }
    virtual bool ResetAchievements() { return false; }
};

// Null restores the null service. The service is not owned.
void GameCenter_SetService(CSocialService* service);
CSocialService* GameCenter_Service();

// 1 when the service exists (the achievements-available flag is taken from it at registration).
int32_t GameCenter_IsAvailable();
// The signed-in local player's identifier; false when none.
bool GameCenter_PlayerId(std::string* id);
bool GameCenter_SignedIn();         // the signed-in bit
bool GameCenter_ReportsAllowed();
void GameCenter_Login();
void GameCenter_Logout();
// Runs when a sign-in ends: the flags follow the local player and event 1002 is posted.
void GameCenter_OnSignInResult();
// The reporting calls of the achievement queue: 1 when a report was made, else 0 (after setting
// the queue's result to failed).
int32_t GameCenter_ReportAchievement(int32_t kind, const char* name, float percentage);
int32_t GameCenter_ReportScore(int32_t kind, const char* name, int32_t value);
// Back to the start state (engine start, tests).
void GameCenter_Reset();

// Registers the achievement and leaderboard built-ins.
void GameCenter_RegisterFunctions();
