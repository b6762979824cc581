/*
 * Plays the phone's part on a desktop: it shows test ads, dialogs, a text field and notifications
 * as surfaces, writes shares and saved images to an outbox folder, and answers the game with
 * numeric codes. The on... hooks react to what the game asked for; replies go out later through
 * the scheduler (answerLater) or directly when a surface is closed. A closing video, dialog or
 * interstitial is first moved out of its member, so code that runs during the close finds the slot
 * free. Notifications wait in the shared state until showDueNotifications is called after their
 * time.
 */
#include "host/DesktopHost.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/PrintableText.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace host {

// The member is read through this-> because the parameter of the same name has been moved from.
// The base class answers version and package queries from the state, so both are copied there.
DesktopHost::DesktopHost(Settings settings) : settings(std::move(settings)) {
    state.appVersion = this->settings.appVersion;
    state.installedPackages = this->settings.installedPackages;
}

// Scheduled callbacks capture this, so those still pending must go before the host does.
DesktopHost::~DesktopHost() {
    if (engine::Director::exists())
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// Runs the answer once, after the delay. The counter gives each call its own key, so several
// answers can be pending side by side; the returned key lets a caller unschedule one, as
// answerShareSheet does.
std::string DesktopHost::answerLater(float seconds, std::function<void()> answer) {
    const std::string key = "hostAnswer" + std::to_string(nextAnswerKey++);
    engine::Director::getInstance()->getScheduler()->schedule(
        [answer = std::move(answer)](float) { answer(); }, this, 0, 0, seconds, false, key);
    return key;
}

// Answers 101 for a load that is to fail and 100 otherwise. The one-time outcome is only read
// here, not used up, so it still holds for the show that follows.
void DesktopHost::onVideoLoadRequested() {
    const int code = nextVideoOutcome.value_or(settings.videoOutcome) == VideoOutcome::Fail ? 101 : 100;
    answerLater(settings.loadSeconds, [this, code] { answerAd(code); });
}

// A failing show answers 103 and opens nothing. Otherwise 102 is scheduled, the surface opens and
// the countdown starts; endVideo sends the closing codes.
void DesktopHost::onVideoShowRequested() {
    engine::logInfo("host: rewarded video requested");
    const VideoOutcome ending = nextVideoOutcome.value_or(settings.videoOutcome);
    // The one-time outcome covers a single show; the next one falls back to the settings.
    nextVideoOutcome.reset();
    if (ending == VideoOutcome::Fail) {
        answerLater(0, [this] { answerAd(103); });
        return;
    }
    answerLater(0, [this] { answerAd(102); });
    // The outcome for a video that runs to its end. The close button does not use it and passes
    // Cancel itself.
    videoEnding = ending;
    videoSecondsLeft = settings.videoSeconds;
    video = std::make_unique<FullScreenAdSurface>("test video", [this] { endVideo(VideoOutcome::Cancel); });
    video->setSecondsLeft(videoSecondsLeft);
    video->show();
    // Counts down by the time each tick reports: with 5 seconds to play and ticks of 0.5, the
    // tenth brings it to 0 and ends the video. endVideo empties the video member, so nothing after
    // it in this callback may use the surface.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) {
            videoSecondsLeft -= dt;
            video->setSecondsLeft(videoSecondsLeft);
            if (videoSecondsLeft <= 0)
                endVideo(videoEnding);
        },
        this, 0, engine::Scheduler::kRepeatForever, 0, false, kVideoKey);
}

// Needs an open video, which closeVideo checks first. The countdown is unscheduled before the
// surface is moved out, as another tick would use the emptied member.
void DesktopHost::endVideo(VideoOutcome ending) {
    engine::Director::getInstance()->getScheduler()->unschedule(kVideoKey, this);
    // The surface may be the caller: it goes once the answers are out.
    std::unique_ptr<FullScreenAdSurface> ended = std::move(video);
    ended->hide();
    engine::logInfo("host: rewarded video %s",
                    ending == VideoOutcome::Cancel ? "closed before its end" : "ended");
    // The result comes first, 106 for a cancelled video or 105 for a finished one, and then 104 in
    // both cases.
    answerAd(ending == VideoOutcome::Cancel ? 106 : 105);
    answerAd(104);
}

bool DesktopHost::closeVideo() {
    if (!video)
        return false;
    endVideo(VideoOutcome::Cancel);
    return true;
}

// Boxes pile up: a new one is added without closing those already open.
void DesktopHost::onMessageBox(const std::string& text) {
    engine::logInfo("host: message box: %s", text.c_str());
    messageBoxes.push_back(std::make_unique<DialogSurface>("", text, std::vector<std::string>{"OK"},
                                                           [this](int) { answerMessageBox(); }));
    messageBoxes.back()->show();
}

// Closes the box opened last, whether its OK button or an outside caller asks for it. Returns
// false when none is open.
bool DesktopHost::answerMessageBox() {
    if (messageBoxes.empty()) {
        engine::logError("host: no message box is open to close");
        return false;
    }
    // The local pointer keeps the dialog alive for the log line below, and until this function
    // returns when its own button is the caller.
    std::unique_ptr<DialogSurface> closed = std::move(messageBoxes.back());
    messageBoxes.pop_back();
    closed->hide();
    engine::logInfo("host: message box closed: %s", closed->getMessage().c_str());
    return true;
}

// Expects five texts: title, message and three button labels. With fewer, at() throws
// std::out_of_range. An empty label leaves its button out.
void DesktopHost::onReviewDialog(const std::vector<std::string>& texts) {
    engine::logInfo("host: review dialog: [%s] %s (1: %s / 2: %s / 3: %s)", texts.at(0).c_str(),
                    texts.at(1).c_str(), texts.at(2).c_str(), texts.at(3).c_str(), texts.at(4).c_str());
    // One dialog at a time, as the game has one slot for its answer: a second replaces the first.
    review = std::make_unique<DialogSurface>(texts.at(0), texts.at(1),
                                             std::vector<std::string>{texts.at(2), texts.at(3), texts.at(4)},
                                             [this](int button) { answerReviewDialog(button); });
    review->show();
}

bool DesktopHost::answerReviewDialog(int code) {
    if (!review) {
        engine::logError("host: no review dialog is open to answer with %d", code);
        return false;
    }
    // The slot is emptied before the game hears the answer, so a review dialog opened from within
    // that answer is kept and not destroyed with this one.
    std::unique_ptr<DialogSurface> answered = std::move(review);
    answered->hide();
    engine::logInfo("host: review dialog answered %d", code);
    answerReview(code);
    return true;
}

// A full-screen spot opens an interstitial, one at a time: a request while one is open is ignored.
// Other spots are banners, one surface for each spot id.
void DesktopHost::onAdSpotShown(const std::string& spotId, const HostState::AdSpot& spot) {
    if (spot.fullScreen) {
        if (!spot.shown || interstitial)
            return;
        engine::logInfo("host: interstitial %s shown", spotId.c_str());
        interstitial =
            std::make_unique<FullScreenAdSurface>("test interstitial", [this] { closeInterstitial(); });
        interstitial->show();
        // Without a time in the settings the interstitial stays until closeInterstitial is called,
        // by its button or from outside.
        if (settings.interstitialSeconds)
            answerLater(*settings.interstitialSeconds, [this] { closeInterstitial(); });
        return;
    }
    if (!spot.shown) {
        banners.erase(spotId);
        return;
    }
    // The kit's banner: 320 by 50 points, which the 640-wide design screen draws at twice the size.
    const engine::Size screen = HostSurface::screenSize();
    const engine::Size size(640, 100);
    // Horizontal 0 is left, 2 is right and other values centre the banner; vertical 0 is the
    // bottom and other values the top. On a screen 1136 wide, right gives x = 496 and centre 248;
    // at 640 wide they all give 0.
    const float x = spot.horizontalAlign == 0   ? 0
                    : spot.horizontalAlign == 2 ? screen.width - size.width
                                                : (screen.width - size.width) / 2;
    const float y = spot.verticalAlign == 0 ? screen.height - size.height : 0;
    auto& banner = banners[spotId];
    banner = std::make_unique<AdBoxSurface>("test banner", engine::Rect(x, y, size.width, size.height));
    banner->show();
}

// Returns false when no interstitial is open. The game gets no code for this close.
bool DesktopHost::closeInterstitial() {
    if (!interstitial)
        return false;
    std::unique_ptr<FullScreenAdSurface> closed = std::move(interstitial);
    closed->hide();
    engine::logInfo("host: interstitial closed");
    return true;
}

void DesktopHost::onNativeAdChanged() {
    if (!state.nativeAdVisible) {
        nativeAd.reset();
        return;
    }
    // A repeated show keeps the card that is already there.
    if (nativeAd)
        return;
    // The kit places its in-feed card itself: a row under the room's header.
    nativeAd = std::make_unique<AdBoxSurface>(
        "test in-feed advertisement", engine::Rect(20, 110, HostSurface::screenSize().width - 40, 96));
    nativeAd->show();
}

// The field appears once it is both created and visible. Each change that finds it so lays it out
// again, which also moves the cursor to the end of the text.
void DesktopHost::onTextFieldChanged() {
    if (!state.textField.created || !state.textField.visible) {
        textField.hide();
        return;
    }
    textField.refresh();
    textField.show();
}

// Takes down an expired toast first, then delivers what is due. There is one toast slot: if
// several are due in the same call, each replaces the one before and the last visited stays on
// screen, though each is logged.
void DesktopHost::showDueNotifications() {
    const double now = engine::Clock::getInstance().wallTime();
    if (notification && now >= notificationUntil)
        notification.reset();
    for (auto it = state.notifications.begin(); it != state.notifications.end();) {
        if (it->second.dueAt > now) {
            ++it;
            continue;
        }
        engine::logInfo("host: notification #%d delivered: %s", it->first, it->second.text.c_str());
        notification = std::make_unique<ToastSurface>("Sparvo", it->second.text);
        notification->show();
        // The display time runs from delivery, not from the due time, so a notification delivered
        // late is still shown for its full time.
        notificationUntil = now + settings.notificationSeconds;
        // erase returns the following entry, so the loop must not advance the iterator itself
        // after a delivery.
        it = state.notifications.erase(it);
    }
}

void DesktopHost::onNotificationsCancelled() {
    // Those whose time passed were on screen before the app could cancel them.
    showDueNotifications();
}

// Lists the names in a fixed order of kinds, whatever order they were opened in. A name repeats
// for each open banner or message box.
std::vector<std::string> DesktopHost::surfacesShown() const {
    const std::vector<std::pair<const HostSurface*, const char*>> named = [&] {
        std::vector<std::pair<const HostSurface*, const char*>> all;
        for (const auto& [id, banner] : banners)
            all.emplace_back(banner.get(), "banner");
        all.emplace_back(nativeAd.get(), "infeed");
        all.emplace_back(&textField, "textField");
        all.emplace_back(interstitial.get(), "interstitial");
        all.emplace_back(video.get(), "video");
        all.emplace_back(review.get(), "review");
        for (const auto& box : messageBoxes)
            all.emplace_back(box.get(), "message");
        all.emplace_back(notification.get(), "notification");
        return all;
    }();
    std::vector<std::string> names;
    // Slots that are empty hold null here, and the text field is listed even while hidden, so both
    // are checked.
    for (const auto& [surface, name] : named) {
        if (surface && surface->isShown())
            names.emplace_back(name);
    }
    return names;
}

// Gives the delay asked for at registration, not the time left, and cuts it to whole seconds: id 3
// with a delay of 90.5 reads "#3 in 90 s: " and the text.
std::vector<std::string> DesktopHost::notificationLines() const {
    std::vector<std::string> lines;
    for (const auto& [id, notification] : state.notifications) {
        lines.push_back("#" + std::to_string(id) + " in " +
                        std::to_string(static_cast<long>(notification.delaySeconds)) +
                        " s: " + notification.text);
    }
    return lines;
}

std::string DesktopHost::outboxPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + "outbox/";
}

// Returns the highest number in use, not how many files there are: "3-line.txt" and
// "12-photos.png" give 12. A folder that is absent or cannot be read gives 0. The scan stops after
// kOutboxScanBound entries, so in a larger folder the result can be too low; writeToOutbox copes
// by trying further numbers.
std::uint64_t DesktopHost::outboxCount() const {
    namespace fs = std::filesystem;
    std::uint64_t highest = 0;
    std::error_code error;
    size_t scanned = 0;
    for (fs::directory_iterator entry(outboxPath(), error), end;
         !error && entry != end && scanned < kOutboxScanBound; entry.increment(error), ++scanned) {
        const std::string name = entry->path().filename().string();
        const size_t dash = name.find('-');
        // A number must stand before the first dash: "notes.txt" and "-line.txt" are passed over.
        if (dash == 0 || dash == std::string::npos)
            continue;
        std::uint64_t number = 0;
        // A name the host did not give (no number, or one beyond 64 bits) is left out of the count.
        const auto [numberEnd, failure] = std::from_chars(name.data(), name.data() + dash, number);
        // The digits must reach right up to the dash, so "12a-line.txt" does not count as 12.
        if (failure == std::errc() && numberEnd == name.data() + dash)
            highest = std::max(highest, number);
    }
    return highest;
}

// Writes the text and a copy of the image under one shared base name, such as "8-line.txt" and
// "8-line.png", and returns that base without an extension. An empty result means that no name
// could be taken. An image that cannot be read is logged and left out, and the text is still
// written.
std::string DesktopHost::writeToOutbox(const std::string& stem, const std::string& text,
                                       const std::string& image) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(outboxPath(), error);
    std::vector<std::pair<std::string, std::string>> files;  // by extension
    if (!text.empty())
        files.emplace_back(".txt", text);
    if (!image.empty()) {
        std::ifstream in(image, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (in.is_open() && !in.bad())
            files.emplace_back(fs::path(image).extension().string(), std::move(bytes));
        else
            engine::logError("host: cannot copy %s to the outbox: it cannot be read", image.c_str());
    }
    // Every name is taken exclusively: a file already there, of another run or put there by hand,
    // is never overwritten, and the next number is tried instead.
    std::uint64_t number = outboxCount();
    // number is raised before use, so with 7 as the highest the first try is 8.
    for (int attempt = 0; attempt < kOutboxAttempts; ++attempt) {
        const std::string base = outboxPath() + std::to_string(++number) + "-" + stem;
        size_t written = 0;
        int failure = 0;
        for (; written < files.size(); ++written) {
            // The "x" makes fopen fail with EEXIST when the name is taken, so the check and the
            // creation are one step.
            std::FILE* file = std::fopen((base + files[written].first).c_str(), "wbx");
            if (!file) {
                failure = errno;
                break;
            }
            std::fwrite(files[written].second.data(), 1, files[written].second.size(), file);
            std::fclose(file);
        }
        if (written == files.size())
            return base;
        // Files of this attempt are removed again, so that text and image never end up under
        // different numbers.
        for (size_t i = 0; i < written; ++i)
            fs::remove(base + files[i].first, error);
        // Another number helps only against a taken name. Other errors, such as a full disk or a
        // missing folder, end the attempts.
        if (failure != EEXIST) {
            engine::logError("host: cannot write %s to the outbox: %s", base.c_str(), std::strerror(failure));
            return {};
        }
    }
    engine::logError("host: no free name in the outbox after %d tries", kOutboxAttempts);
    return {};
}

// Writes the share to the outbox and schedules the answer kShareDone. Until that runs, the share
// counts as open and answerShareSheet can give another answer in its place.
void DesktopHost::onShare(const std::string& target, const std::string& text, const std::string& image) {
    const std::string base = writeToOutbox(target, "service: " + target + "\n\n" + text, image);
    engine::logInfo("host: shared to %s as %s", target.c_str(), base.c_str());
    shareOpen = true;
    shareAnswerKey = answerLater(0, [this] {
        shareOpen = false;
        answerShare(kShareDone);
    });
}

// Answers an open share with the given code, or returns false when none is open.
bool DesktopHost::answerShareSheet(int code) {
    if (!shareOpen) {
        engine::logError("host: no share is open to answer with %d", code);
        return false;
    }
    // The flag is cleared and the scheduled kShareDone withdrawn before the game is told;
    // otherwise it would get a second answer for the same share.
    shareOpen = false;
    engine::Director::getInstance()->getScheduler()->unschedule(shareAnswerKey, this);
    engine::logInfo("host: share answered %d", code);
    answerShare(code);
    return true;
}

// The empty text means that just the image is copied. The game gets no answer code for this.
void DesktopHost::onSaveImage(const std::string& path) {
    const std::string base = writeToOutbox("photos", "", path);
    engine::logInfo("host: image saved to the photo library as %s", base.c_str());
}

// Opens no browser: the address is logged in the form PrintableText gives it.
void DesktopHost::onUrlOpened(const std::string& url) {
    engine::logInfo("host: browser opens %s", engine::PrintableText::ofUrl(url).c_str());
}

// Joins the text and integer arguments for the log: "start" and 3 become "start, 3". Values of
// other kinds add nothing.
void DesktopHost::onAnalytics(const Call& call) {
    std::string line;
    for (const HostValue& arg : call.args) {
        if (!line.empty())
            line += ", ";
        if (const auto* text = std::get_if<std::string>(&arg))
            line += *text;
        if (const auto* number = std::get_if<int>(&arg))
            line += std::to_string(*number);
    }
    engine::logDebug("host: %s(%s)", call.name.c_str(), line.c_str());
}

}  // namespace host
