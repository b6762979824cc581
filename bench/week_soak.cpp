// A week of play in the room on the virtual clock, booted once as a phone boots it: four visits a
// day, each going to the album and back, taking a quiz talk from the footer and back, and tending
// items for two minutes, with every story the gauge opens played through. Before and after every
// scene change the room is brought to the same settled state (tending done, offers closed, the
// same twelve items lying) and the live engine objects are taken: apart from the texture cache,
// which keeps the last scene's pictures until the next scene change (and the sprite frame cache,
// a sheet's frames beside them), they must come back to the same count, and the cache must not
// outgrow the first day. After each day the resident size and its peak are taken, with the
// allocator set as sparvo-play sets it: the peak after day 7 must stay within 10 % of the peak
// after day 1. Status 1 when either goal fails.
#include <engine/Clock.h>
#include <engine/Ref.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "ProcessMemory.h"
#include "RoomTouches.h"
#include "SampleGame.h"
#include "Scene/MainScene.h"
#include "SceneKell.h"

namespace {

constexpr int kDays = 7;
constexpr double kVisitHours[] = {8, 12.5, 18, 22};
constexpr double kPlaySeconds = 120;
constexpr double kTapEverySeconds = 3;
constexpr double kPeakGrowthAllowed = 0.10;

long cachedTextures() {
    return static_cast<long>(engine::TextureCache::getInstance()->getTextureCount());
}

// A sheet's frames stay cached beside its texture until a scene change drops the unused ones.
long cachedSpriteFrames() {
    return static_cast<long>(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount());
}

// The item every settled room holds: a listener that stays in its place, because the room turns an
// ordinary item into the current character's own, which may wander.
int settledItemId() {
    for (const ItemEntity& item : ItemDAO::getInstance()->getAllEntityDataList(false)) {
        if (item.rarity.find('E') != std::string::npos && !item.movable)
            return item.itemId;
    }
    return -1;
}

// Tending over, offers closed, and the room's items replaced by the same twelve, so that two
// settled rooms hold the same nodes.
long settle(SampleGame& game) {
    MainScene* room = game.room();
    if (!room)
        return -1;
    RoomTouches::closeOffers(*room);
    game.run(40);
    RoomTouches::closeOffers(*room);
    MainSceneItemData* items = MainSceneItemData::getInstance();
    for (const MainSceneItemDTO& item : items->getMainSceneItemList())
        room->onCompleteNormalItemRemoveAnimation(item.tag);
    items->clearMainSceneItemList();
    while (GameData::getInstance()->canAddMainSceneItem())
        items->addMainSceneItem({-1, 0, 0, settledItemId(), 0, 0, 0});
    room->deployAllItem(true);
    game.run(5);
    return engine::Ref::getLiveObjectCount() - cachedTextures() - cachedSpriteFrames();
}

struct Change {
    int day;
    std::string trip;
    long before, after;  // live engine objects outside the texture and sprite frame caches
};

class Week {
public:
    explicit Week(SampleGame& game) : game(game) {}

    bool visit(int day) {
        before = settle(game);
        if (before < 0)
            return false;
        mostTextures = std::max(mostTextures, cachedTextures());
        // The album and back.
        if (!game.enter("btn_album", SceneKell::kSceneAlbum) || !game.tapAfterASecond("btn_back") ||
            !roundTrip(day, "album"))
            return fail(day, "the album");
        // A quiz talk from the footer, while a talk chance is left.
        if (GameData::getInstance()->getTalkRemainCount() > 0) {
            if (!game.tapAfterASecond("btn_sparvo") ||
                !game.enter("btn_challenge", SceneKell::kSceneSparvoChance) || !game.playTalk(300) ||
                !roundTrip(day, "quiz talk"))
                return fail(day, "a quiz talk");
        }
        // Items tended.
        for (double t = 0; t < kPlaySeconds; t += kTapEverySeconds) {
            game.tapAnItem();
            game.run(kTapEverySeconds - SampleGame::kOffersCloseSeconds);
            if (!playStories(day))
                return false;
        }
        return true;
    }

    std::vector<Change> changes;
    int stories = 0;
    long mostTextures = 0;  // in the cache of a settled room

private:
    // Back in the room, settled; a story the gauge opened meanwhile is played first. A quiz talk
    // answered right may fill the gauge past a part, and the room then hands over to the story on
    // its first frame, before any frame shows it settled: such stories are played on the way back.
    bool roundTrip(int day, const std::string& trip) {
        for (;;) {
            if (!game.runUntil(
                    [this] {
                        const long scene = game.scene();
                        return scene == SceneKell::kSceneMain || scene == SceneKell::kSceneStory;
                    },
                    20))
                return false;
            if (game.scene() == SceneKell::kSceneMain)
                break;
            if (!game.playTalk(600))
                return fail(day, "a story");
            ++stories;
        }
        const long after = settle(game);
        mostTextures = std::max(mostTextures, cachedTextures());
        changes.push_back({day, trip, before, after});
        before = after;
        return playStories(day);
    }

    // Every story the gauge opens, played through.
    bool playStories(int day) {
        game.run(0.5);
        while (game.scene() == SceneKell::kSceneStory || game.scene() == -1) {
            if (!game.waitForScene(SceneKell::kSceneStory, 10) || !game.playTalk(600))
                return fail(day, "a story");
            ++stories;
            if (!roundTrip(day, "story"))
                return false;
        }
        return true;
    }

    bool fail(int day, const char* what) {
        std::fprintf(stderr, "day %d: %s did not play through (scene %ld)\n", day, what, game.scene());
        return false;
    }

    SampleGame& game;
    long before = 0;  // live engine objects in the room settled last
};

}  // namespace

int main() {
    const auto packages = SampleGame::samplePackages();
    SampleGame game;
    if (!packages || !game.boot(*packages))
        return 2;
    Week week(game);
    const double monday = engine::Clock::getInstance().wallTime();
    std::vector<double> peaks;
    std::vector<long> textures;
    for (int day = 1; day <= kDays; ++day) {
        week.mostTextures = 0;
        for (double hour : kVisitHours) {
            const double at = monday + (day - 1) * 86400.0 + hour * 3600;
            game.away(at - engine::Clock::getInstance().wallTime());
            game.run(3);
            if (!week.visit(day))
                return 2;
        }
        peaks.push_back(ProcessMemory::peakResidentMiB());
        textures.push_back(week.mostTextures);
        std::printf(
            "day %d: settled room: %ld live engine objects besides at most %ld cached textures; %.1f MiB "
            "resident, peak %.1f MiB\n",
            day, week.changes.back().after, textures.back(), ProcessMemory::residentMiB(), peaks.back());
    }
    std::map<std::string, int> trips, leaks;
    int notBack = 0;
    for (const Change& change : week.changes) {
        ++trips[change.trip];
        if (change.after != change.before) {
            ++leaks[change.trip];
            ++notBack;
            std::printf("day %d, room -> %s -> room: %ld live engine objects, then %ld (%+ld)\n", change.day,
                        change.trip.c_str(), change.before, change.after, change.after - change.before);
        }
    }
    for (const auto& [trip, count] : trips) {
        std::printf("room -> %s -> room: %d times, %d not back to the same count\n", trip.c_str(), count,
                    leaks[trip]);
    }
    const double growth = (peaks.back() - peaks.front()) / peaks.front();
    const bool flat = growth <= kPeakGrowthAllowed;
    const bool cacheFlat = textures.back() <= textures.front();
    std::printf(
        "%d stories, %d items tended; peak resident size after day %d %+.1f %% against day 1 (goal within "
        "%.0f %%): %s; objects: %s; texture cache: %s\n",
        week.stories, GameData::getInstance()->getPlayerInfo().totalCareCount, kDays, growth * 100,
        kPeakGrowthAllowed * 100, flat ? "met" : "missed", notBack == 0 ? "back every time" : "LEAK",
        cacheFlat ? "no larger than on day 1" : "GREW");
    return flat && notBack == 0 && cacheFlat ? 0 : 1;
}
