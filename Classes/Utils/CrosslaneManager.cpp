/*
 * Downloads the campaign file, decides whether this launch may show campaigns, and fills the list
 * of those to display. getPopupInfo() stores the app id and the callbacks; the answer comes back
 * through the singleton to onCompleteGettingPopupInfo(), which unpacks, parses and filters it
 * before a callback is run. The pacing tests come first and keep their state in UserDefault
 * between launches, while the campaign filters store nothing. Success means that the file was
 * usable, not that a campaign was found, so the list may be empty.
 */
#include "Utils/CrosslaneManager.h"

#include <engine/HttpResponse.h>
#include <engine/Log.h>
#include <engine/UserDefault.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "DataModel/DAO/ProcessSingleton.h"
#include "Utils/ApiCenter.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/PackageDecoder.h"
#include "Utils/TimeUtil.h"

namespace {

bool isNear(double value, double target) {
    return std::fabs(value - target) < DBL_EPSILON;
}

}  // namespace

CrosslaneManager* CrosslaneManager::getInstance() {
    return ProcessSingleton<CrosslaneManager>::get();
}

void CrosslaneManager::getPopupInfo(const std::string& appId, std::function<void()> onSuccess,
                                    std::function<void()> onFailure) {
    // Set before the request, since the completion handler captures nothing and finds these
    // through the singleton.
    ownAppId = appId;
    successCallback = std::move(onSuccess);
    failureCallback = std::move(onFailure);
    ApiCenter::getInstance()->getData(
        BuildSettings::get().campaignUrl,
        [](engine::HttpClient* client, engine::HttpResponse* response) {
            CrosslaneManager::getInstance()->onCompleteGettingPopupInfo(client, response);
        },
        true);
}

void CrosslaneManager::onCompleteGettingPopupInfo(engine::HttpClient*, engine::HttpResponse* response) {
    // Each stage puts its reason in `error` and lets control fall through to the shared log line
    // and the failure callback; only full success returns early.
    std::string error;
    if (!response->isSucceed() || response->getResponseData().empty()) {
        error = "the download failed (" + std::to_string(response->getResponseCode()) + ")";
    } else {
        const std::vector<char>& body = response->getResponseData();
        const auto text =
            PackageDecoder::openText(body.data(), body.size(), BuildSettings::get().packageMask, error);
        if (text) {
            const auto file =
                CrosslaneFile::read({reinterpret_cast<const char*>(text->data()), text->size()}, error);
            if (file && getAvailablePopupInfo(*file, error))
                return onGettingDataFinished(kResultSuccess);
        }
    }
    engine::logError("CrosslaneManager: campaign file not used: %s", error.c_str());
    onGettingDataFinished(kResultFailure);
}

void CrosslaneManager::onGettingDataFinished(int result) {
    // The callback may start the next scene, which may ask again and replace the callbacks.
    if (result == kResultSuccess && successCallback) {
        auto callback = successCallback;
        callback();
    } else if (result == kResultFailure && failureCallback) {
        auto callback = failureCallback;
        callback();
    }
}

bool CrosslaneManager::getAvailablePopupInfo(const CrosslaneFile& file, std::string& error) {
    // An own app that is absent from the file is a normal case and ends in success; one that is
    // present but faulty gives false.
    if (!file.hasApp(ownAppId)) {
        engine::logInfo("CrosslaneManager: no app \"%s\" in the campaign file", ownAppId.c_str());
        return true;
    }
    const auto ownApp = file.app(ownAppId, error);
    if (!ownApp)
        return false;
    // Both tests write to the stored data as they run, so they must run once per file and in this
    // order: while launches are still being skipped, the short circuit keeps the interval's time
    // from being set.
    if (!isFinishedFirstSkip(*ownApp) || !isFinishedInterval(*ownApp))
        return true;
    bool selected = false;
    for (size_t i = 0; i < file.campaignCount(); ++i) {
        CrosslaneInfo info;
        if (!isSelected(file, i, info))
            continue;
        infoList.push_back(std::move(info));
        selected = true;
    }
    if (selected) {
        // The stable sort keeps campaigns with equal end times in the order they had before.
        std::stable_sort(
            infoList.begin(), infoList.end(),
            [](const CrosslaneInfo& a, const CrosslaneInfo& b) { return a.endTime > b.endTime; });
    }
    return true;
}

bool CrosslaneManager::isSelected(const CrosslaneFile& file, size_t index, CrosslaneInfo& selected) const {
    std::string fault;
    const auto campaign = file.campaign(index, fault);
    if (!campaign) {
        engine::logError("CrosslaneManager: campaign skipped: %s", fault.c_str());
        return false;
    }
    // These filters need only the campaign itself, so they run before the target app is looked up.
    // atoi() gives 0 for an empty or wordy setting, which leaves the campaign off.
    if (!isDuringTime(campaign->startDate, campaign->endDate) || std::atoi(campaign->setting.c_str()) != 1 ||
        !isTargetOS(campaign->platforms) || !isDispatchTarget(campaign->dispatchApps))
        return false;
    if (!file.hasApp(campaign->targetId)) {
        engine::logInfo("CrosslaneManager: campaign \"%s\" skipped: no app \"%s\"", campaign->id.c_str(),
                        campaign->targetId.c_str());
        return false;
    }
    const auto package = file.package(campaign->targetId, fault);
    if (!package) {
        engine::logError("CrosslaneManager: campaign \"%s\" skipped: %s", campaign->id.c_str(),
                         fault.c_str());
        return false;
    }
    if (!parseAndGetInstalledDisplayParam(*campaign) && isInstalledTargetApp(*package))
        return false;
    // The values follow the member order of CrosslaneInfo. The first five are all texts, so a swap
    // would still compile.
    selected = {campaign->id,
                campaign->title,
                campaign->text,
                campaign->buttonText,
                campaign->buttonUrl,
                convertDate(campaign->startDate),
                convertDate(campaign->endDate)};
    return true;
}

bool CrosslaneManager::isFinishedFirstSkip(const CrosslaneFile::App& ownApp) {
    const double count = getPlayerData(kPlayerDataTypeSkipCount);
    // With skipFirst 3, the first launch stores 2, the next two store 1 and 0, and the fourth
    // finds 0 and passes: three launches are skipped.
    if (count == kNeverSet) {
        setPlayerData(kPlayerDataTypeSkipCount, ownApp.skipFirst - 1);
        return false;
    }
    if (count <= 0)
        return true;
    setPlayerData(kPlayerDataTypeSkipCount, count - 1);
    return false;
}

bool CrosslaneManager::isFinishedInterval(const CrosslaneFile::App& ownApp) {
    const double last = getPlayerData(kPlayerDataTypeLastDisplayedAt);
    const long now = BKUtils::TimeUtil::getNow();
    // With a last time of 1000 and an interval of 3600, 4599 is refused and 4600 passes. A refusal
    // leaves the stored time alone, so asking often does not lengthen the wait.
    if (last != kNeverSet && last + ownApp.skipInterval > now)
        return false;
    setPlayerData(kPlayerDataTypeLastDisplayedAt, static_cast<double>(now));
    return true;
}

bool CrosslaneManager::isDuringTime(const std::string& start, const std::string& end) {
    const long now = BKUtils::TimeUtil::getNow();
    // The texts carry no seconds, so an end at 23:59 is last met at 23:59:00.
    return convertDate(start) <= now && now <= convertDate(end);
}

long CrosslaneManager::convertDate(const std::string& text) {
    // strptime() fills in only what the format names; zeroing first gives mktime() 0 for the
    // seconds.
    std::tm calendar{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M", &calendar))
        return 0;
    calendar.tm_isdst = 0;
    return static_cast<long>(std::mktime(&calendar));
}

bool CrosslaneManager::isTargetOS(const std::vector<double>& platforms) {
    return std::any_of(platforms.begin(), platforms.end(),
                       [](double platform) { return isNear(platform, kPlatform); });
}

bool CrosslaneManager::isDispatchTarget(const std::vector<std::string>& dispatchApps) const {
    return std::find(dispatchApps.begin(), dispatchApps.end(), ownAppId) != dispatchApps.end();
}

bool CrosslaneManager::isInstalledTargetApp(const std::string& package) {
    return NativeExt::CommonNativeBridge::isInstalledApp(package.c_str());
}

bool CrosslaneManager::parseAndGetInstalledDisplayParam(const CrosslaneFile::Campaign& campaign) {
    return isNear(campaign.installedDisplay, 1);
}

const char* CrosslaneManager::getPlayerDataKey(PlayerDataType type) {
    // These are the stored names: changing one makes the values of earlier launches read as
    // kNeverSet, which starts that pacing rule anew.
    return type == kPlayerDataTypeSkipCount ? "skip_count" : "last_displayed_at";
}

double CrosslaneManager::getPlayerData(PlayerDataType type) {
    return engine::UserDefault::getInstance()->getDoubleForKey(getPlayerDataKey(type), kNeverSet);
}

void CrosslaneManager::setPlayerData(PlayerDataType type, double value) {
    engine::UserDefault::getInstance()->setDoubleForKey(getPlayerDataKey(type), value);
}
