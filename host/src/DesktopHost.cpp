#include "host/DesktopHost.h"

#include <engine/PrintableText.h>

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>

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

DesktopHost::DesktopHost(Settings settings) : settings(std::move(settings)) {
    state.appVersion = this->settings.appVersion;
    state.installedPackages = this->settings.installedPackages;
}

DesktopHost::~DesktopHost() {
    if (engine::Director::exists())
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

std::string DesktopHost::answerLater(float seconds, std::function<void()> answer) {
    const std::string key = "hostAnswer" + std::to_string(nextAnswerKey++);
    engine::Director::getInstance()->getScheduler()->schedule(
        [answer = std::move(answer)](float) { answer(); }, this, 0, 0, seconds, false, key);
    return key;
}

void DesktopHost::onVideoLoadRequested() {
    const int code = nextVideoOutcome.value_or(settings.videoOutcome) == VideoOutcome::Fail ? 101 : 100;
    answerLater(settings.loadSeconds, [this, code] { answerAd(code); });
}

void DesktopHost::onVideoShowRequested() {
    engine::logInfo("host: rewarded video requested");
    const VideoOutcome ending = nextVideoOutcome.value_or(settings.videoOutcome);
    nextVideoOutcome.reset();
    if (ending == VideoOutcome::Fail) {
        answerLater(0, [this] { answerAd(103); });
        return;
    }
    answerLater(0, [this] { answerAd(102); });
    const int outcome = ending == VideoOutcome::Cancel ? 106 : 105;
    answerLater(settings.videoSeconds, [this, outcome] {
        answerAd(outcome);
        answerAd(104);
    });
}

void DesktopHost::onMessageBox(const std::string& text) {
    engine::logInfo("host: message box: %s", text.c_str());
}

void DesktopHost::onReviewDialog(const std::vector<std::string>& texts) {
    reviewOpen = true;
    engine::logInfo("host: review dialog: [%s] %s (1: %s / 2: %s / 3: %s)", texts.at(0).c_str(),
                    texts.at(1).c_str(), texts.at(2).c_str(), texts.at(3).c_str(), texts.at(4).c_str());
}

bool DesktopHost::answerReviewDialog(int code) {
    if (!reviewOpen) {
        engine::logError("host: no review dialog is open to answer with %d", code);
        return false;
    }
    reviewOpen = false;
    engine::logInfo("host: review dialog answered %d", code);
    answerReview(code);
    return true;
}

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

std::uint64_t DesktopHost::outboxCount() const {
    namespace fs = std::filesystem;
    std::uint64_t highest = 0;
    std::error_code error;
    size_t scanned = 0;
    for (fs::directory_iterator entry(outboxPath(), error), end;
         !error && entry != end && scanned < kOutboxScanBound; entry.increment(error), ++scanned) {
        const std::string name = entry->path().filename().string();
        const size_t dash = name.find('-');
        if (dash == 0 || dash == std::string::npos)
            continue;
        std::uint64_t number = 0;
        // A name the host did not give (no number, or one beyond 64 bits) is left out of the count.
        const auto [numberEnd, failure] = std::from_chars(name.data(), name.data() + dash, number);
        if (failure == std::errc() && numberEnd == name.data() + dash)
            highest = std::max(highest, number);
    }
    return highest;
}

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
    for (int attempt = 0; attempt < kOutboxAttempts; ++attempt) {
        const std::string base = outboxPath() + std::to_string(++number) + "-" + stem;
        size_t written = 0;
        int failure = 0;
        for (; written < files.size(); ++written) {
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
        for (size_t i = 0; i < written; ++i)
            fs::remove(base + files[i].first, error);
        if (failure != EEXIST) {
            engine::logError("host: cannot write %s to the outbox: %s", base.c_str(), std::strerror(failure));
            return {};
        }
    }
    engine::logError("host: no free name in the outbox after %d tries", kOutboxAttempts);
    return {};
}

void DesktopHost::onShare(const std::string& target, const std::string& text, const std::string& image) {
    const std::string base = writeToOutbox(target, "service: " + target + "\n\n" + text, image);
    engine::logInfo("host: shared to %s as %s", target.c_str(), base.c_str());
    shareOpen = true;
    shareAnswerKey = answerLater(0, [this] {
        shareOpen = false;
        answerShare(kShareDone);
    });
}

bool DesktopHost::answerShareSheet(int code) {
    if (!shareOpen) {
        engine::logError("host: no share is open to answer with %d", code);
        return false;
    }
    shareOpen = false;
    engine::Director::getInstance()->getScheduler()->unschedule(shareAnswerKey, this);
    engine::logInfo("host: share answered %d", code);
    answerShare(code);
    return true;
}

void DesktopHost::onSaveImage(const std::string& path) {
    const std::string base = writeToOutbox("photos", "", path);
    engine::logInfo("host: image saved to the photo library as %s", base.c_str());
}

void DesktopHost::onUrlOpened(const std::string& url) {
    engine::logInfo("host: browser opens %s", engine::PrintableText::ofUrl(url).c_str());
}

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
