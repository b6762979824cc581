/*
 * Gathers the running game's state into a JSON object and serializes it as a single line. The
 * running scene comes first, with extra detail when it is an album or a talk scene, then package
 * versions, clock, flags, shares and host surfaces. The player's data joins only once the game
 * reports ready, and the room scene's report only while that scene runs. The helpers only read
 * from the game objects they are given, so a report can be taken between frames at whatever point
 * the game has reached. A null value means that nothing is there now, while some keys are left out
 * altogether until they have a meaning.
 */
#include "StateReport.h"

#include <engine/Json.h>
#include <engine/UserDefault.h>
#include <engine/Widget.h>

#include <host/DesktopHost.h>

#include <functional>

#include "Data/GameData.h"
#include "Element/PopupAlbumChance.h"
#include "Element/PopupAlbumHistory.h"
#include "Element/PopupAlbumStory.h"
#include "Element/PopupSettings.h"
#include "Element/PopupShare.h"
#include "ReportNumber.h"
#include "RoomReport.h"
#include "Scene/AlbumScene.h"
#include "Scene/MainScene.h"
#include "Scene/SparvoChanceScene.h"
#include "Scene/StoryScene.h"
#include "SceneKell.h"
#include "SceneTypeNames.h"
#include "Utils/TimeUtil.h"

namespace {

// The packages whose installed version the key/value store keeps, by their key's suffix.
constexpr std::pair<const char*, kMasterType> kVersionedPackages[] = {{"install_app", kMasterTypeApp},
                                                                      {"setting", kMasterTypeSetting},
                                                                      {"word", kMasterTypeWord},
                                                                      {"talk", kMasterTypeTalk},
                                                                      {"story", kMasterTypeStory}};

// The record as the game holds it in memory, the truth while the game runs.
picojson::value playerRecord(const PlayerEntity& p) {
    // picojson keeps an object's members in a sorted map, so the order of the fields here has no
    // effect on the order in the output.
    picojson::object record;
    // All numeric fields pass through one table as doubles, which hold whole numbers exactly up to
    // 2^53. Strings and booleans would lose their JSON type in it and are added separately below.
    const std::pair<const char*, double> numbers[] = {
        {"id", p.id},
        {"charaId", p.charaId},
        {"stageId", p.stageId},
        {"part", p.part},
        {"nextAddItemTime", static_cast<double>(p.nextAddItemTime)},
        {"carePoint", static_cast<double>(p.carePoint)},
        {"totalCarePoint", static_cast<double>(p.totalCarePoint)},
        {"talkCount", p.talkCount},
        {"tvCount", p.tvCount},
        {"tvTotalCount", p.tvTotalCount},
        {"careCount", p.careCount},
        {"totalCareCount", p.totalCareCount},
        {"firstPlayedAt", static_cast<double>(p.firstPlayedAt)},
        {"lastPlayedAt", static_cast<double>(p.lastPlayedAt)},
        {"tutorialPhase", p.tutorialPhase},
        {"talkRecoverAt", static_cast<double>(p.talkRecoverAt)},
        {"tvRecoverAt", static_cast<double>(p.tvRecoverAt)},
        {"lastAdDisplayedAt", static_cast<double>(p.lastAdDisplayedAt)},
        {"dailyShareRecoverAt", static_cast<double>(p.dailyShareRecoverAt)},
        {"eventFeverVer", p.eventFeverVer},
    };
    for (const auto& [name, value] : numbers)
        record[name] = ReportNumber::of(value);
    record["app_ver"] = picojson::value(p.app_ver);
    record["old_app_ver"] = picojson::value(p.old_app_ver);
    record["isDailyShared"] = picojson::value(p.isDailyShared);
    record["isReview"] = picojson::value(p.isReview);
    record["notReview"] = picojson::value(p.notReview);
    return picojson::value(record);
}

// The switches of the settings, as the game holds them.
picojson::value playerSetting(const PlayerSettingEntity& s) {
    picojson::object record;
    const std::pair<const char*, bool> switches[] = {{"bgm", s.bgm},
                                                     {"se", s.se},
                                                     {"voice", s.voice},
                                                     {"noticeTalkCout", s.noticeTalkCout},
                                                     {"noticeTvCount", s.noticeTvCount}};
    for (const auto& [name, on] : switches)
        record[name] = picojson::value(on);
    return picojson::value(record);
}

// What scenes hand each other across scene changes, and the rest of the game state's flags.
picojson::value flags(const GameData& g) {
    picojson::object record;
    const std::pair<const char*, bool> switches[] = {
        {"isFever", g.isFever},
        {"videoSkipsTvCount", g.videoSkipsTvCount},
        {"afterStageUp", g.afterStageUp},
        {"versionUpdated", g.versionUpdated},
        {"afterStoryPart", g.afterStoryPart},
        {"firstMainSceneEntry", g.firstMainSceneEntry},
        {"firstInterstitialChance", g.firstInterstitialChance},
        {"adRegistered", g.adRegistered},
        {"videoRewarded", g.videoRewarded},
        {"videoRewardedInQuiz", g.videoRewardedInQuiz},
        {"isVideoUnavailable", g.isVideoUnavailable},
        {"isVideoAnswered", g.isVideoAnswered},
        {"isVideoFinishedWithoutReward", g.isVideoFinishedWithoutReward},
        {"gameCleared", g.gameCleared},
        {"returnWithCurtain", g.returnWithCurtain},
        {"openAlbumOnReturn", g.openAlbumOnReturn},
        {"storyFromAlbum", g.storyFromAlbum},
        {"isEventChance", g.isEventChance},
    };
    for (const auto& [name, value] : switches)
        record[name] = picojson::value(value);
    // These two go out as numbers, not as true or false, so they stay outside the table of
    // switches.
    record["feverRequested"] = ReportNumber::of(g.feverRequested);
    record["offerSpeedUpVideo"] = ReportNumber::of(g.offerSpeedUpVideo);
    record["eventChanceRouteId"] = picojson::value(g.eventChanceRouteId);
    return picojson::value(record);
}

// The album's tab and the popup open over it: the wall over the settings, else the open popup.
picojson::value albumState(const AlbumScene& album) {
    static const char* const kTabs[] = {"chance", "history", "story"};
    picojson::object record;
    const int tab = album.getSelectTab();
    // Tab 0 reads "chance" and tab 2 "story"; a value outside the table, such as -1 or 3, is
    // reported as the bare number instead of being used as an index.
    record["tab"] =
        tab >= 0 && tab < 3 ? picojson::value(kTabs[tab]) : ReportNumber::of(static_cast<double>(tab));
    // A default picojson value is null, which is what the report shows when none of the branches
    // below finds an open popup.
    picojson::value popup;
    const PopupSettings* settings = album.getPopupSettings();
    // The wall is a child of the settings popup, so it can only be looked up when that popup
    // exists. It is tested first because it lies over the settings: with both open the answer is
    // "wall", and the order of the branches decides this.
    const engine::Node* wall = settings ? settings->getChildByName("wallScene") : nullptr;
    if (wall && wall->isVisible()) {
        popup = picojson::value("wall");
    } else if (settings && settings->isShown()) {
        popup = picojson::value("settings");
    } else if (album.getPopupChance() && album.getPopupChance()->isShown()) {
        popup = picojson::value("chance");
    } else if (album.getPopupHistory() && album.getPopupHistory()->isShown()) {
        popup = picojson::value("history");
    } else if (album.getPopupStory() && album.getPopupStory()->isShown()) {
        popup = picojson::value("story");
    }
    record["popup"] = popup;
    return picojson::value(record);
}

// The talk screen: the line shown and its words, whether a tap is taken now, and what is being played.
picojson::value talkScreen(const TalkScene& talk) {
    picojson::object record;
    record["line"] = picojson::value(talk.getCurrentRouteId());
    // The cast gives null both when no such node is found and when the node is not a text, and the
    // line's words are then reported as an empty string.
    const auto* words = dynamic_cast<const engine::Text*>(talk.findChild("//Text_com"));
    record["text"] = picojson::value(words ? words->getString() : std::string());
    record["tapAccepted"] = picojson::value(talk.isTapAccepted());
    record["finished"] = picojson::value(talk.isFinished());
    // A story and a quiz add their own keys to the ones every talk screen has. Both write
    // "routeId", each from its own source, so a reader needs "storyId" or "talkId" to tell which
    // kind of route it is.
    if (const auto* story = dynamic_cast<const StoryScene*>(&talk)) {
        record["storyId"] = ReportNumber::of(story->getStory().storyId);
        record["part"] = ReportNumber::of(story->getStory().part);
        record["routeId"] = picojson::value(story->getStory().talkRouteId);
    }
    if (const auto* quiz = dynamic_cast<const SparvoChanceScene*>(&talk)) {
        record["talkId"] = ReportNumber::of(quiz->getTalk().talkId);
        record["routeId"] = picojson::value(quiz->getRouteId());
        picojson::array choices;
        // The choices keep the order in which the quiz returns them; with none on offer the key is
        // still there, holding an empty array.
        for (const std::string& choice : quiz->getOfferedChoices())
            choices.emplace_back(choice);
        record["choices"] = picojson::value(choices);
    }
    return picojson::value(record);
}

// Twitter leaves the switch and shares the final return, which also answers for a value that
// matches no case. With no default label, a compiler that checks switches over enums can point out
// a newly added service.
const char* serviceName(PopupShareAlert::kShareType type) {
    switch (type) {
        case PopupShareAlert::kShareTypeFacebook:
            return "facebook";
        case PopupShareAlert::kShareTypeLine:
            return "line";
        case PopupShareAlert::kShareTypeTwitter:
            break;
    }
    return "twitter";
}

// The open share popup by the kind of screen that opened it, the service of its open sheet, the
// host's answer still to come and the shares in the outbox.
picojson::value share(const engine::Node* scene, const host::DesktopHost& host) {
    const PopupShare* popup = nullptr;
    const PopupShareAlert* sheet = nullptr;
    // Walks the tree depth first, a node before its children, and keeps the first shown popup and
    // the first shown sheet it meets. The two are sought independently, so either can be found
    // without the other. Children of hidden nodes are visited too, since only the popup's or
    // sheet's own shown state is tested. It is a std::function, not a plain lambda, so that it can
    // call itself by name.
    const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        if (auto* found = dynamic_cast<const PopupShare*>(&node); found && found->isShown() && !popup)
            popup = found;
        if (auto* found = dynamic_cast<const PopupShareAlert*>(&node); found && found->isShown() && !sheet)
            sheet = found;
        for (const engine::Node* child : node.getChildren())
            visit(*child);
    };
    // Without a running scene there is nothing to search: popup and service are null, while the
    // host's two values are still reported.
    if (scene)
        visit(*scene);
    picojson::object record;
    record["popup"] = popup ? ReportNumber::of(popup->getKind()) : picojson::value();
    record["service"] = sheet ? picojson::value(serviceName(sheet->getShareType())) : picojson::value();
    record["answerPending"] = picojson::value(host.isShareOpen());
    record["outbox"] = ReportNumber::of(host.outboxCount());
    return picojson::value(record);
}

}  // namespace

std::string StateReport::line(const host::DesktopHost& host) {
    picojson::object state;
    if (const SceneKell* scene = SceneKell::getRunningSceneKell()) {
        state["scene"] = picojson::value(SceneTypeNames::name(*scene));
        state["sceneType"] = ReportNumber::of(static_cast<double>(scene->getSceneType()));
        // Each of these keys appears only when the scene is of that type, so a missing "talk"
        // means that no talk scene is running. TalkScene also matches the scenes derived from it,
        // such as stories and quizzes.
        if (const auto* album = dynamic_cast<const AlbumScene*>(scene))
            state["album"] = albumState(*album);
        if (const auto* talk = dynamic_cast<const TalkScene*>(scene))
            state["talk"] = talkScreen(*talk);
    } else {
        state["scene"] = picojson::value();
    }
    const GameData* game = GameData::getInstance();
    // Installed and server versions go into separate objects, and a package can be in one without
    // the other. If the store holds 12 under "masterVer:talk" while the server's version is still
    // negative, "talk" is 12 in the first object and absent from the second.
    picojson::object versions;
    picojson::object serverVersions;
    const auto* store = engine::UserDefault::getInstance();
    for (const auto& [package, type] : kVersionedPackages) {
        // Unknown until the master package has been read.
        if (const int version = game->getServerMasterVer(type); version >= 0)
            serverVersions[package] = ReportNumber::of(version);
        const std::string key = std::string("masterVer:") + package;
        // Stored numbers are never empty texts, so an empty one means the key is absent.
        if (store->getStringForKey(key).empty())
            continue;
        versions[package] = ReportNumber::of(static_cast<double>(store->getIntegerForKey(key)));
    }
    state["masterVer"] = picojson::value(versions);
    state["serverMasterVer"] = picojson::value(serverVersions);
    state["now"] = ReportNumber::of(static_cast<double>(BKUtils::TimeUtil::getNow()));
    state["serverTimeDiff"] = ReportNumber::of(BKUtils::TimeUtil::getDiffTimeFromServer());
    state["serverTimeFailed"] = picojson::value(game->serverTimeFailed);
    state["flags"] = flags(*game);
    state["share"] = share(SceneKell::getRunningSceneKell(), host);
    picojson::array surfaces;
    for (const std::string& name : host.surfacesShown())
        surfaces.emplace_back(name);
    state["hostSurfaces"] = picojson::value(surfaces);
    // Null when no field is shown, which keeps a hidden field apart from a shown one that is still
    // empty, reported as "".
    state["textField"] =
        host.getTextField().isShown() ? picojson::value(host.state.textField.text) : picojson::value();
    state["ready"] = picojson::value(game->getReady());
    // The player's records are read only after the game says it is ready; until then these three
    // keys are absent, and "ready" tells a reader why.
    if (game->getReady()) {
        state["player"] = playerRecord(game->getPlayerInfo());
        state["playerSetting"] = playerSetting(game->getPlayerSettingInfo());
        state["room"] = RoomReport::savedList();
    }
    // Tested apart from readiness, as it depends only on which scene runs. The cast of a null
    // scene is null, so no scene means no key.
    if (const auto* room = dynamic_cast<const MainScene*>(SceneKell::getRunningSceneKell()))
        state["roomScene"] = RoomReport::of(*room);
    // Serialized without indentation, and line breaks inside strings are escaped, so the result
    // stays on one line whatever text the game shows.
    return picojson::value(state).serialize();
}
