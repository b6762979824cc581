#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/AdBoxSurface.h"
#include "host/DialogSurface.h"
#include "host/FullScreenAdSurface.h"
#include "host/StandInHost.h"
#include "host/TextFieldSurface.h"
#include "host/ToastSurface.h"

namespace host {

// The host for the desktop runner. It draws what the phone's system would over the game (the
// surface layer): message boxes and dialogs, which wait for a press or the runner's answer; test
// advertisements, the rewarded video counting down on the engine clock and answering the way the
// real service does; the text field; delivered notifications. Both a press and the runner's
// answer go through the same answer operations below. Shares are written to an outbox folder in
// the writable directory, each as "<n>-<service>" with the picture and a text file:
// "service: <service>", an empty line, then the text.
class DesktopHost : public StandInHost {
public:
    enum class VideoOutcome { Reward, Fail, Cancel };
    struct Settings {
        std::string appVersion = "1.0.0";
        std::set<std::string> installedPackages;
        VideoOutcome videoOutcome = VideoOutcome::Reward;
        float loadSeconds = 1;   // a load request until its answer
        float videoSeconds = 5;  // playing, from the start answer to the reward and finish answers
        // An interstitial closes by itself after this long, as if the player closed it; none: it
        // waits for a press on its close button.
        std::optional<float> interstitialSeconds = 3;
        float notificationSeconds = 4;  // a delivered notification on screen
    };

    explicit DesktopHost(Settings settings);
    ~DesktopHost() override;

    static constexpr int kShareDone = 0;

    // How the next rewarded video ends; later videos end as the settings say.
    void setNextVideoOutcome(VideoOutcome outcome) { nextVideoOutcome = outcome; }
    // In a window the player closes interstitials.
    void setInterstitialSeconds(std::optional<float> seconds) { settings.interstitialSeconds = seconds; }
    // The answer to the open review dialog; false (and a log line) when none is open.
    bool answerReviewDialog(int code);
    // Closes the newest message box; false (and a log line) when none is open.
    bool answerMessageBox();
    // Closes the rewarded video before its end, as a cancelled one; false when none plays.
    bool closeVideo();
    bool closeInterstitial();
    // The host's surfaces on screen, bottom first: "banner", "infeed", "textField", "interstitial",
    // "video", "review", "message", "notification".
    std::vector<std::string> surfacesShown() const;
    // A share stays open until the next frame, when it reports done by itself; before that the
    // runner may answer it with another code. False (and a log line) when none is open.
    bool answerShareSheet(int code);
    bool isShareOpen() const { return shareOpen; }
    bool isReviewOpen() const { return review != nullptr; }
    bool isMessageBoxOpen() const { return !messageBoxes.empty(); }
    const TextFieldSurface& getTextField() const { return textField; }
    // Shows the notifications whose time came on the device clock, the newest on top, and takes
    // down the one whose moment passed. The runner calls it after every frame, also while the game
    // is in the background with its engine stopped.
    void showDueNotifications();
    // One line per pending notification: "#<id> in <seconds> s: <text>".
    std::vector<std::string> notificationLines() const;
    std::string outboxPath() const;
    // Entries in the outbox, also those of earlier runs on the same data; numbering goes on from them.
    std::uint64_t outboxCount() const;

protected:
    void onVideoLoadRequested() override;
    void onVideoShowRequested() override;
    void onMessageBox(const std::string& text) override;
    void onReviewDialog(const std::vector<std::string>& texts) override;
    void onShare(const std::string& target, const std::string& text, const std::string& image) override;
    void onSaveImage(const std::string& path) override;
    void onUrlOpened(const std::string& url) override;
    void onAnalytics(const Call& call) override;
    void onTextFieldChanged() override;
    void onNativeAdChanged() override;
    void onAdSpotShown(const std::string& spotId, const HostState::AdSpot& spot) override;
    void onNotificationsCancelled() override;

private:
    void endVideo(VideoOutcome ending);
    // An outbox never needs more to be numbered, and a name taken by hand is skipped within a few.
    static constexpr size_t kOutboxScanBound = 100000;
    static constexpr int kOutboxAttempts = 100;

    // Runs `answer` on the engine clock `seconds` from now, on the main thread.
    std::string answerLater(float seconds, std::function<void()> answer);
    std::string writeToOutbox(const std::string& stem, const std::string& text, const std::string& image);

    static constexpr const char* kVideoKey = "hostVideo";

    Settings settings;
    std::optional<VideoOutcome> nextVideoOutcome;
    std::unique_ptr<DialogSurface> review;
    std::vector<std::unique_ptr<DialogSurface>> messageBoxes;  // the newest last, on top
    std::unique_ptr<FullScreenAdSurface> video;
    VideoOutcome videoEnding = VideoOutcome::Reward;
    float videoSecondsLeft = 0;
    std::unique_ptr<FullScreenAdSurface> interstitial;
    std::map<std::string, std::unique_ptr<AdBoxSurface>> banners;  // by spot id
    std::unique_ptr<AdBoxSurface> nativeAd;
    TextFieldSurface textField{state.textField};
    std::unique_ptr<ToastSurface> notification;
    double notificationUntil = 0;  // on the device clock
    bool shareOpen = false;
    std::string shareAnswerKey;
    unsigned long nextAnswerKey = 0;
};

}  // namespace host
