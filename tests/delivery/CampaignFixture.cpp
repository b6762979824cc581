/*
 * Builds campaign files as JSON text and runs the fetches that read them. Objects start as maps
 * from key to raw JSON value; campaign and ownApp lay a test's changes over their defaults, and
 * campaignFile joins the objects into one text. Fetching seals that text, sets it as the HTTP
 * answer for the campaign address and waits for one of the manager's callbacks. The pacing helpers
 * go straight to the manager's stored player data, so a test can start at any point of the
 * countdown or the interval.
 */
#include "CampaignFixture.h"

#include <ctime>

#include "DeliveryHelpers.h"
#include "Utils/BuildSettings.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/TimeUtil.h"

// Escapes nothing, so the text must not contain a quote, a backslash or a control character.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Values are written as they stand, so the caller decides the JSON type: quoted("1") gives a text
// and a bare 1 gives a number. Members come out in the map's key order, not in the order they were
// written.
std::string object(const Members& members) {
    std::string text;
    for (const auto& [key, value] : members) {
        if (value.empty())
            continue;
        // The comma depends on the text so far and not on the position, so a left-out first member
        // leaves no leading comma.
        text += (text.empty() ? "" : ",") + quoted(key) + ":" + value;
    }
    return "{" + text + "}";
}

// The seconds are cut off, not rounded: a time at 12:00:59 is written as 12:00.
std::string localDate(long time) {
    const std::time_t seconds = time;
    std::tm calendar{};
    localtime_r(&seconds, &calendar);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &calendar);
    return text;
}

namespace {

// An empty change replaces the default value, and object() then drops the key. So {"endDate", ""}
// gives a campaign that has no endDate at all.
Members changed(Members members, const Members& changes) {
    for (const auto& [key, value] : changes)
        members[key] = value;
    return members;
}

std::string list(const std::vector<std::string>& objects) {
    std::string text;
    for (const auto& element : objects)
        text += (text.empty() ? "" : ",") + element;
    return "[" + text + "]";
}

}  // namespace

// Both pacing values are numbers written as JSON texts. A bare number for skipFirst makes the
// whole fetch fail.
Members ownApp(const Members& changes) {
    return changed({{"_id", quoted(kOwnId)},
                    {"package", quoted("com.example.sparvo")},
                    {"skipFirst", quoted("1")},
                    {"skipInterval", quoted("86400")}},
                   changes);
}

Members targetApp(const std::string& id) {
    return {{"_id", quoted(id)},
            {"package", quoted("com.example." + id)},
            {"skipFirst", quoted("1")},
            {"skipInterval", quoted("0")}};
}

// The defaults pass every filter as long as the target app is not installed, so a test changes
// only the member it is about.
Members campaign(const std::string& id, const Members& changes) {
    return changed({{"_id", quoted(id)},
                    {"title", quoted("title " + id)},
                    {"text", quoted("text " + id)},
                    {"buttonText", quoted("見てみる")},
                    {"buttonUrl", quoted("https://example.org/" + id)},
                    {"startDate", quoted("2026-01-01 00:00")},
                    {"endDate", quoted("2030-12-31 23:59")},
                    {"setting", quoted("1")},
                    {"platforms", "[1,2]"},
                    {"dispatchApps", "[" + quoted(kOwnId) + "]"},
                    {"targetId", quoted("puzzle")},
                    {"installedDisplay", "0"}},
                   changes);
}

std::string campaignFileOf(const std::vector<std::string>& campaigns, const std::vector<std::string>& apps) {
    return R"({"apps":)" + list(apps) + R"(,"campaigns":)" + list(campaigns) + "}";
}

std::string campaignFile(const std::vector<Members>& campaigns, const std::vector<Members>& apps) {
    auto objects = [](const std::vector<Members>& members) {
        std::vector<std::string> texts;
        for (const auto& each : members)
            texts.push_back(object(each));
        return texts;
    };
    return campaignFileOf(objects(campaigns), objects(apps));
}

std::vector<std::string> idsOf(const std::vector<CrosslaneInfo>& list) {
    std::vector<std::string> ids;
    for (const auto& info : list)
        ids.push_back(info.id);
    return ids;
}

void CampaignFixture::SetUp() {
    EngineFixture::SetUp();
    host::HostActivity::install(&scripted);
}

// Both callbacks write to a local variable, so this must not return before one of them has run. If
// the wait ends without either, the expectation fails and None is returned, which no test accepts
// as a result.
CampaignFixture::Outcome CampaignFixture::fetch(std::vector<char> body, long status) {
    http->setAnswer(BuildSettings::get().campaignUrl, {status, std::string(body.begin(), body.end())});
    Outcome outcome = Outcome::None;
    CrosslaneManager::getInstance()->getPopupInfo(
        kOwnId, [&outcome] { outcome = Outcome::Success; }, [&outcome] { outcome = Outcome::Failure; });
    EXPECT_TRUE(runUntil([&] { return outcome != Outcome::None; }));
    return outcome;
}

CampaignFixture::Outcome CampaignFixture::fetch(const std::string& json) {
    return fetch(sealed(json));
}

// The seconds replace the clock offset and are not added to it. After relaunchAfter(kDay - 1), a
// call with kDay moves the clock on by one second, not by another day.
void CampaignFixture::relaunchAfter(long seconds) {
    restartProcess();
    host::HostActivity::install(&scripted);
    BKUtils::TimeUtil::setDiffTimeFromServer(static_cast<int>(seconds));
}

void CampaignFixture::setPacing(double skipCount, double lastDisplayedAt) {
    CrosslaneManager::setPlayerData(CrosslaneManager::kPlayerDataTypeSkipCount, skipCount);
    CrosslaneManager::setPlayerData(CrosslaneManager::kPlayerDataTypeLastDisplayedAt, lastDisplayedAt);
}

double CampaignFixture::skipCount() {
    return CrosslaneManager::getPlayerData(CrosslaneManager::kPlayerDataTypeSkipCount);
}

double CampaignFixture::lastDisplayedAt() {
    return CrosslaneManager::getPlayerData(CrosslaneManager::kPlayerDataTypeLastDisplayedAt);
}

std::vector<std::string> CampaignFixture::selected() {
    return idsOf(CrosslaneManager::getInstance()->getInfoList());
}
