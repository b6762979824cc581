#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Utils/CrosslaneFile.h"
#include "Utils/CrosslaneInfo.h"

template <class T>
class ProcessSingleton;
namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Fetches the campaign file for the maker's other apps once per launch and keeps the campaigns
// that pass the pacing rules and the filters, the one ending last first.
class CrosslaneManager {
public:
    enum Result { kResultSuccess = 0, kResultFailure = 1 };
    enum PlayerDataType { kPlayerDataTypeSkipCount = 0, kPlayerDataTypeLastDisplayedAt = 1 };

    static constexpr double kNeverSet = -9999;
    static constexpr double kPlatform = 2;

    static CrosslaneManager* getInstance();

    virtual std::vector<CrosslaneInfo> getInfoList() const { return infoList; }
    virtual void setInfoList(std::vector<CrosslaneInfo> list) { infoList = std::move(list); }

    // Requests the campaign file; exactly one of the callbacks runs when it has been handled.
    void getPopupInfo(const std::string& appId, std::function<void()> onSuccess,
                      std::function<void()> onFailure);
    void onCompleteGettingPopupInfo(engine::HttpClient* client, engine::HttpResponse* response);
    void onGettingDataFinished(int result);

    // The pacing rules, then the filters; appends the selected campaigns and sorts the list. False,
    // with the reason in `error`, when the own app's object is faulty: the rules cannot be applied.
    bool getAvailablePopupInfo(const CrosslaneFile& file, std::string& error);
    bool isFinishedFirstSkip(const CrosslaneFile::App& ownApp);
    bool isFinishedInterval(const CrosslaneFile::App& ownApp);
    // Both ends included; the end is only compared once the start has passed.
    static bool isDuringTime(const std::string& start, const std::string& end);
    // "%Y-%m-%d %H:%M" as local time without daylight saving; 0 for a text that does not match.
    static long convertDate(const std::string& text);
    static bool isTargetOS(const std::vector<double>& platforms);
    bool isDispatchTarget(const std::vector<std::string>& dispatchApps) const;
    static bool isInstalledTargetApp(const std::string& package);
    static bool parseAndGetInstalledDisplayParam(const CrosslaneFile::Campaign& campaign);

    static const char* getPlayerDataKey(PlayerDataType type);
    // kNeverSet when the key was never written.
    static double getPlayerData(PlayerDataType type);
    static void setPlayerData(PlayerDataType type, double value);

protected:
    friend class ProcessSingleton<CrosslaneManager>;
    CrosslaneManager() = default;
    virtual ~CrosslaneManager() = default;

private:
    // A faulty campaign, or one whose advertised app's object is faulty, is skipped with a log line.
    bool isSelected(const CrosslaneFile& file, size_t index, CrosslaneInfo& selected) const;

    std::function<void()> successCallback;
    std::function<void()> failureCallback;
    std::string ownAppId;
    std::vector<CrosslaneInfo> infoList;
};
