#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/StandInHost.h"

namespace host {

// The host for the desktop runner. Its rewarded-video service answers on the engine clock the way
// the real one does; dialogs go to the log and wait for the runner to answer them; shares are
// written to an outbox folder in the writable directory, each as "<n>-<service>" with the picture
// and a text file: "service: <service>", an empty line, then the text.
class DesktopHost : public StandInHost {
public:
    enum class VideoOutcome { Reward, Fail, Cancel };
    struct Settings {
        std::string appVersion = "1.0.0";
        std::set<std::string> installedPackages;
        VideoOutcome videoOutcome = VideoOutcome::Reward;
        float loadSeconds = 1;   // a load request until its answer
        float videoSeconds = 5;  // playing, from the start answer to the reward and finish answers
    };

    explicit DesktopHost(Settings settings);
    ~DesktopHost() override;

    static constexpr int kShareDone = 0;

    // How the next rewarded video ends; later videos end as the settings say.
    void setNextVideoOutcome(VideoOutcome outcome) { nextVideoOutcome = outcome; }
    // The runner's answer to the open review dialog; false (and a log line) when none is open.
    bool answerReviewDialog(int code);
    // A share stays open until the next frame, when it reports done by itself; before that the
    // runner may answer it with another code. False (and a log line) when none is open.
    bool answerShareSheet(int code);
    bool isShareOpen() const { return shareOpen; }
    bool isReviewOpen() const { return reviewOpen; }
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

private:
    // An outbox never needs more to be numbered, and a name taken by hand is skipped within a few.
    static constexpr size_t kOutboxScanBound = 100000;
    static constexpr int kOutboxAttempts = 100;

    // Runs `answer` on the engine clock `seconds` from now, on the main thread.
    std::string answerLater(float seconds, std::function<void()> answer);
    std::string writeToOutbox(const std::string& stem, const std::string& text, const std::string& image);

    Settings settings;
    std::optional<VideoOutcome> nextVideoOutcome;
    bool reviewOpen = false;
    bool shareOpen = false;
    std::string shareAnswerKey;
    unsigned long nextAnswerKey = 0;
};

}  // namespace host
