// Whether a big game still plays without a stall: the sample game grown to 100,000 talk lines and
// 1,000 items (more quiz talks cloned from the authored ones, each with a longer lead-in, and more
// items cloned from the authored ones), booted through the boot scene on a new save (download and
// import of every package), then played: a minute in the room, a quiz talk from the footer, and
// items tended until the gauge opens a story, played to its end. Every frame is timed on the wall
// clock; the longest of each phase is printed beside the sample game's own, played the same way
// in the same run. Status 1 when a frame of the big game takes 33 ms or more (two frames of a
// 60-frame display).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RoomTouches.h"
#include "SampleGame.h"
#include "Scene/MainScene.h"
#include "SceneKell.h"

namespace {

constexpr int kTalkLines = 100000;
constexpr int kItems = 1000;
constexpr int kLeadInLines = 15;
constexpr double kGoalMs = 33;

const char* const kPhases[] = {"download and import", "room", "quiz talk", "story"};

int columnOf(const PackageTable& table, const std::string& name) {
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string text(const PackageValue& value) {
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

double number(const PackageValue& value) {
    return std::holds_alternative<double>(value) ? std::get<double>(value) : 0;
}

double largest(const PackageTable& table, int column) {
    double most = 0;
    for (const auto& row : table.rows)
        most = std::max(most, number(row[column]));
    return most;
}

// A talk of the authored ones with its route renamed and `leadIn` lines spoken before its
// question: its first line becomes R, the lead-in R.1 … and the rest keeps its shape further down.
void cloneTalk(PackageTable& talks, PackageTable& lines, const PackageRow& talk,
               const std::vector<PackageRow>& script, int clone, int leadIn, double& lineId) {
    const int talkRoute = columnOf(talks, "routeId");
    const int lineRoute = columnOf(lines, "routeId");
    const std::string from = text(talk[talkRoute]);
    const std::string route = std::to_string(100000 + clone);
    PackageRow copy = talk;
    copy[columnOf(talks, "talkId")] = largest(talks, columnOf(talks, "talkId")) + 1;
    copy[columnOf(talks, "albumOrder")] = largest(talks, columnOf(talks, "albumOrder")) + 1;
    copy[talkRoute] = route;
    talks.rows.push_back(std::move(copy));
    std::string chain = route;
    for (int i = 0; i < leadIn; ++i)
        chain += ".1";
    for (const PackageRow& line : script) {
        const std::string id = text(line[lineRoute]);
        PackageRow renamed = line;
        renamed[columnOf(lines, "talkDetailId")] = ++lineId;
        renamed[lineRoute] = id == from ? route : chain + id.substr(from.size());
        lines.rows.push_back(std::move(renamed));
        if (id != from)
            continue;
        std::string lead = route;
        for (int i = 1; i <= leadIn; ++i) {
            lead += ".1";
            PackageRow spoken = line;
            spoken[columnOf(lines, "talkDetailId")] = ++lineId;
            spoken[lineRoute] = lead;
            spoken[columnOf(lines, "textbox_anim")] = std::string("none");
            spoken[columnOf(lines, "word")] = "今日のお便りを読むね。その" + std::to_string(i) + "だよ。";
            lines.rows.push_back(std::move(spoken));
        }
    }
}

bool growTalks(MasterPackage& package) {
    PackageTable* talks = package.findTable("talk");
    PackageTable* lines = package.findTable("talk_detail");
    if (!talks || !lines)
        return false;
    // The ordinary quiz talks of the room's stage are the models.
    std::vector<PackageRow> models;
    std::vector<std::vector<PackageRow>> scripts;
    for (const PackageRow& talk : talks->rows) {
        if (text(talk[columnOf(*talks, "type")]) != "N" || number(talk[columnOf(*talks, "stageId")]) != 3)
            continue;
        const std::string route = text(talk[columnOf(*talks, "routeId")]);
        std::vector<PackageRow> script;
        for (const PackageRow& line : lines->rows) {
            const std::string id = text(line[columnOf(*lines, "routeId")]);
            if (id == route || id.starts_with(route + "."))
                script.push_back(line);
        }
        models.push_back(talk);
        scripts.push_back(std::move(script));
    }
    if (models.empty())
        return false;
    double lineId = largest(*lines, columnOf(*lines, "talkDetailId"));
    for (int clone = 0;; ++clone) {
        const size_t model = clone % models.size();
        const int left = kTalkLines - static_cast<int>(lines->rows.size());
        const int size = static_cast<int>(scripts[model].size());
        if (left < size)
            break;
        // The last talk takes what is left, so that the package holds the count exactly.
        const int leadIn = left < 2 * (size + kLeadInLines) ? left - size : kLeadInLines;
        cloneTalk(*talks, *lines, models[model], scripts[model], clone, leadIn, lineId);
    }
    return static_cast<int>(lines->rows.size()) == kTalkLines;
}

// Items cloned from the authored ones in turn, with their names in the word package.
bool growItems(MasterPackage& setting, MasterPackage& word) {
    PackageTable* items = setting.findTable("item");
    PackageTable* names = word.findTable("word_item");
    if (!items || !names || items->rows.empty())
        return false;
    const int itemId = columnOf(*items, "itemId");
    const int nameId = columnOf(*names, "itemId");
    const size_t authored = items->rows.size();
    for (int clone = 0; items->rows.size() < kItems; ++clone) {
        PackageRow item = items->rows[clone % authored];
        const double model = number(item[itemId]);
        item[itemId] = 1000.0 + clone;
        item[columnOf(*items, "albumOrder")] = largest(*items, columnOf(*items, "albumOrder")) + 1;
        items->rows.push_back(std::move(item));
        for (const PackageRow& name : names->rows) {
            if (number(name[nameId]) == model) {
                PackageRow copy = name;
                copy[nameId] = 1000.0 + clone;
                names->rows.push_back(std::move(copy));
                break;
            }
        }
    }
    return true;
}

struct Longest {
    std::map<std::string, double> ms;
    std::map<std::string, long> frames;
};

// One game booted and played through the phases; the longest frame of each.
bool play(const std::vector<MasterPackage>& packages, Longest& longest) {
    SampleGame game;
    std::string phase = kPhases[0];
    game.setFrameObserver([&](double seconds) {
        longest.ms[phase] = std::max(longest.ms[phase], seconds * 1000);
        ++longest.frames[phase];
    });
    if (!game.boot(packages))
        return false;

    // A story the gauge opens, played through wherever it comes, back to the room.
    int stories = 0;
    const auto storyIfOpened = [&] {
        if (game.scene() != SceneKell::kSceneStory && game.scene() != -1)
            return true;
        const std::string was = phase;
        phase = kPhases[3];
        const bool played = game.waitForScene(SceneKell::kSceneStory, 10) && game.playTalk(300) &&
                            game.waitForScene(SceneKell::kSceneMain, 10);
        phase = was;
        stories += played;
        return played;
    };
    const auto tapAnItem = [&] {
        game.tapAnItem();
        game.run(2.5);
        return storyIfOpened();
    };

    phase = kPhases[1];
    for (int tap = 0; tap < 20; ++tap) {
        if (!tapAnItem())
            return false;
    }

    phase = kPhases[2];
    game.run(40);  // the last tending and its offers end
    if (!storyIfOpened())
        return false;
    if (MainScene* room = game.room())
        RoomTouches::closeOffers(*room);
    if (!game.tapAfterASecond("btn_sparvo") || !game.enter("btn_challenge", SceneKell::kSceneSparvoChance) ||
        !game.playTalk(120) || !storyIfOpened()) {
        std::fprintf(stderr, "the quiz talk did not play through\n");
        return false;
    }

    phase = kPhases[1];
    for (int tap = 0; stories == 0 && tap < 300; ++tap) {
        if (!tapAnItem())
            return false;
    }
    if (stories == 0) {
        std::fprintf(stderr, "no story played through\n");
        return false;
    }
    game.run(5);
    return true;
}

}  // namespace

// Each character's gauge a hundredth of its points, so that the room's few minutes of taps open a
// story however long the content's season is.
bool shortenGauges(MasterPackage& setting) {
    PackageTable* charas = setting.findTable("chara");
    const int unlockCounts = charas ? columnOf(*charas, "unlockCounts") : -1;
    if (unlockCounts < 0)
        return false;
    for (PackageRow& chara : charas->rows)
        chara[unlockCounts] = std::floor(number(chara[unlockCounts]) / 100);
    return true;
}

int main() {
    auto sample = SampleGame::samplePackages();
    if (!sample || !shortenGauges((*sample)[2]))
        return 2;
    std::vector<MasterPackage> big = *sample;
    if (!growTalks(big[4]) || !growItems(big[2], big[3])) {
        std::fprintf(stderr, "the sample game does not grow\n");
        return 2;
    }
    Longest baseline, grown;
    // The big game first, so that it pays for whatever a process does once (the database key, the
    // font), as on a phone.
    if (!play(big, grown) || !play(*sample, baseline))
        return 2;
    std::printf("longest frame of each phase (wall time), sample game against %d talk lines and %d items:\n",
                kTalkLines, kItems);
    bool stalled = false;
    for (const char* phase : kPhases) {
        const double ms = grown.ms[phase];
        stalled = stalled || ms >= kGoalMs;
        std::printf("  %-20s %8.1f ms %8.1f ms  (%ld frames)%s\n", phase, baseline.ms[phase], ms,
                    grown.frames[phase], ms >= kGoalMs ? "  OVER THE GOAL" : "");
    }
    std::printf("goal: every frame under %.0f ms: %s\n", kGoalMs, stalled ? "missed" : "met");
    return stalled ? 1 : 0;
}
