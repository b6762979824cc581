// Peak memory of sparvo-play headless in the room after ten minutes of play with fevers (goal:
// under 64 MiB). A new save is booted once, put in the room at stage 3 with sparvo-db set (the
// first character's stories watched, so that the gauge can fill without leaving the room), then
// played by a script: five rounds of a daily share from the camera, which starts a fever, two
// minutes of taps over the room, and a day away, after which the share bonus is back. The figure
// is the largest resident size of the run's process (status 1 above the goal), with what its memory
// map showed at the largest sample: shared libraries, the heap and other anonymous memory, the
// rest.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <engine/Json.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalMiB = 48;
constexpr int kRounds = 5;
constexpr int kTouchesPerRound = 60;  // one every two seconds
constexpr const char* kStart = "2027-01-01T09:00:00+09:00";

// Resident sizes of one look at the process's memory map, in KiB.
struct Breakdown {
    long libraries = 0;  // mapped shared objects
    long anonymous = 0;  // the heap, thread stacks and other anonymous memory
    long other = 0;      // the program itself, other mapped files
    long total() const { return libraries + anonymous + other; }
};

struct Run {
    int status = -1;
    long peakKiB = 0;
    Breakdown atPeak;
};

Breakdown lookAt(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    Breakdown breakdown;
    std::string line, mapping;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            const long kib = std::atol(line.c_str() + 4);
            if (mapping.find(".so") != std::string::npos)
                breakdown.libraries += kib;
            else if (mapping.empty() || mapping[0] == '[')
                breakdown.anonymous += kib;
            else
                breakdown.other += kib;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find('-') != std::string::npos && line.find(':') != std::string::npos) {
            // "start-end perms offset dev inode   path": the path is the sixth field, if any.
            std::istringstream fields(line);
            std::string skipped;
            for (int field = 0; field < 5; ++field)
                fields >> skipped;
            mapping.clear();
            std::getline(fields >> std::ws, mapping);
        }
    }
    return breakdown;
}

// Runs a program with its output thrown away; its exit status and its largest resident size,
// with its memory map looked at every few milliseconds meanwhile.
Run run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Run result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        pid_t ended = 0;
        while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0) {
            const Breakdown now = lookAt(pid);
            if (now.total() > result.atPeak.total())
                result.atPeak = now;
            usleep(2000);
        }
        if (ended == pid && WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
            result.peakKiB = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// The close button of an event quiz offer a tended listener leaves open; the bare wall otherwise.
constexpr const char* kCloseOffer = "touch 568 858\nwait 1s\n";
// The close button of the card a listener collected for the first time brings; the floor otherwise.
constexpr const char* kCloseCard = "touch 462 218\nwait 1s\n";

std::string playScript() {
    std::ostringstream script;
    script << "until scene main within 60s\n";
    for (int round = 0; round < kRounds; ++round) {
        script << kCloseOffer << kCloseCard
               << "tap btn_camera\nuntil visible btn_twitter within 5s\nwait 1s\ntap btn_twitter\n"
                  "until visible alert_button_send within 5s\nwait 1s\ntap alert_button_send\nwait 2s\n";
        // Points over the items, above the offers' own buttons.
        for (int touch = 0; touch < kTouchesPerRound; ++touch) {
            if (touch % 10 == 9)
                script << kCloseOffer;
            script << "touch " << 150 + (touch * 67) % 340 << ' ' << 410 + (touch * 41) % 270
                   << "\nwait 2s\n";
        }
        script << "away 1d\n";
    }
    script << "state\n";
    return script.str();
}

// The first character's stories after its first part, from the sample game's content.
std::vector<std::string> laterStoriesOfTheFirstCharacter() {
    std::ifstream in(std::string(SPARVO_CONTENT_DIR) + "/master/story.json");
    picojson::value root;
    std::vector<std::string> ids;
    if (!engine::parseJson(root, in).empty())
        return ids;
    const picojson::value& table = root.get("tables").get("story");
    std::vector<std::string> names;
    for (const auto& column : table.get("columns").get<picojson::array>())
        names.push_back(column.get<picojson::array>()[0].to_str());
    for (const auto& row : table.get("rows").get<picojson::array>()) {
        std::map<std::string, std::string> named;
        for (size_t i = 0; i < names.size(); ++i)
            named[names[i]] = row.get<picojson::array>()[i].to_str();
        if (named["charaId"] == "1" && named["part"] != "0" && named["part"] != "1")
            ids.push_back(named["storyId"]);
    }
    return ids;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/sparvo-bench-memory-XXXXXX";
    if (!mkdtemp(pattern))
        return 2;
    const std::string folder = std::string(pattern) + "/";
    const std::string data = folder + "save";
    std::ofstream(folder + "boot.play") << "until scene prologue within 60s\n";
    std::ofstream(folder + "room.play") << playScript();
    const std::string play = SPARVO_PLAY_PATH;
    const std::string db = SPARVO_DB_PATH;

    bool ready =
        run({play, "--headless", "--data", data, "--start", kStart, "--script", folder + "boot.play"})
                .status == 0 &&
        run({db, "--data", data, "set", "player", "1", "stageId=3", "tutorialPhase=6", "part=1"}).status == 0;
    // The first character's stories of parts 2 to 4.
    const std::vector<std::string> stories = laterStoriesOfTheFirstCharacter();
    ready = ready && stories.size() == 3;
    for (const std::string& story : stories)
        ready =
            ready && run({db, "--data", data, "set", "playerStory", story, "storyId=" + story}).status == 0;
    const Run played =
        ready ? run({play, "--headless", "--data", data, "--start", kStart, "--script", folder + "room.play"})
              : Run{};
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (played.status != 0) {
        std::printf("the room's script did not play through (status %d)\n", played.status);
        return 2;
    }
    const double peakMiB = static_cast<double>(played.peakKiB) / 1024.0;
    std::printf(
        "sparvo-play, headless, 10 minutes in the room with %d fevers: peak resident size %.1f MiB "
        "(goal < %.0f MiB: ratio %.2f, %s)\n",
        kRounds, peakMiB, kGoalMiB, peakMiB / kGoalMiB, peakMiB < kGoalMiB ? "met" : "missed");
    const Breakdown& seen = played.atPeak;
    std::printf(
        "at the largest look (%.1f MiB): shared libraries %.1f MiB, heap and anonymous %.1f MiB, "
        "program and other files %.1f MiB\n",
        seen.total() / 1024.0, seen.libraries / 1024.0, seen.anonymous / 1024.0, seen.other / 1024.0);
    return peakMiB < kGoalMiB ? 0 : 1;
}
