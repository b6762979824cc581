#pragma once

#include <host/ScriptedHost.h>

#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "Utils/CrosslaneInfo.h"

// Campaign files built in memory, and launches that fetch them with the scripted host installed.

inline constexpr const char kOwnId[] = "5f3a9c0e7b21d4a68e0c1f27";

// Members of one JSON object as raw JSON texts; an empty text leaves the member out.
using Members = std::map<std::string, std::string>;

std::string quoted(const std::string& text);
std::string localDate(long time);  // "%Y-%m-%d %H:%M", local time
// The own app's object with its pacing of one skipped launch and a day between displays.
Members ownApp(const Members& changes = {});
// An app that campaigns advertise.
Members targetApp(const std::string& id);
// A campaign for the own app, running from 2026 to 2030, advertising "puzzle".
Members campaign(const std::string& id, const Members& changes = {});
std::string campaignFile(const std::vector<Members>& campaigns,
                         const std::vector<Members>& apps = {ownApp(), targetApp("puzzle")});
// The same with objects given as raw JSON texts.
std::string campaignFileOf(const std::vector<std::string>& campaigns, const std::vector<std::string>& apps);
std::string object(const Members& members);
std::vector<std::string> idsOf(const std::vector<CrosslaneInfo>& list);

class CampaignFixture : public EngineFixture {
public:
    enum class Outcome { None, Success, Failure };

protected:
    void SetUp() override;

    // One launch's fetch of the campaign file with this body.
    Outcome fetch(std::vector<char> body, long status = 200);
    Outcome fetch(const std::string& json);

    // The next launch, `seconds` later on the corrected clock.
    void relaunchAfter(long seconds);

    static void setPacing(double skipCount, double lastDisplayedAt);
    static double skipCount();
    static double lastDisplayedAt();
    // The ids of the campaigns selected so far.
    static std::vector<std::string> selected();

    host::ScriptedHost scripted;
};
