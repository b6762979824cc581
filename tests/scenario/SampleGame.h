/*
 * Loads the sample game's numbers from its JSON content and works out from them what the game
 * should pay. readSampleGame fills the maps through ScenarioFixture::contentRows, and the methods
 * only read them afterwards. Rewards that are a percentage of the gauge go through span and are
 * rounded down in single precision. Ids are looked up with at, so an unknown one throws instead of
 * counting as 0.
 */
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "ScenarioFixture.h"

// The sample game's numbers that the scenarios check the game against, read from its content.
struct SampleGame {
    struct Item {
        // Care points, or for a listener a percentage of the character's gauge span.
        double base = 0;
        bool listener = false;
    };
    struct Talk {
        std::string routeId;
        std::string correct;
        // Points for the right answer, or a percentage of the gauge span when event is set.
        double earned = 0;
        bool event = false;
    };
    std::map<int, double> unlockCounts;  // by character
    std::map<int, Item> items;
    std::map<int, Talk> talks;
    std::map<int, std::pair<int, int>> stories;  // story id: character, part
    double feverRate = 0;
    // The limits of stage 3; they stay 0 if the content has no such stage.
    int talkMax = 0, tvMax = 0, itemMax = 0;

    // A character's gauge spans the care points between its predecessor's count and its own.
    double span(int chara) const {
        // The counts are cumulative: with 100 for character 1 and 250 for character 2, the spans
        // are 100 and 150.
        return unlockCounts.at(chara) - (chara > 1 ? unlockCounts.at(chara - 1) : 0);
    }
    double itemPoints(int itemId, int chara, bool fever) const {
        const Item& item = items.at(itemId);
        double points =
            item.listener
                ? std::floor(static_cast<float>(span(chara)) * (static_cast<float>(item.base) / 100.0f))
                : item.base;
        // Fever multiplies the points already rounded down: a listener of 33 in a span of 50 gives
        // 16, and a rate of 2 makes it 32, not 33.
        if (fever)
            points = std::floor(static_cast<float>(points) * static_cast<float>(feverRate));
        return points;
    }
    double quizPoints(int talkId, int chara) const {
        const Talk& talk = talks.at(talkId);
        // Multiplies before dividing, unlike itemPoints. Keep the order, as in float it can move a
        // result across a whole number and change the floor.
        return talk.event
                   ? std::floor(static_cast<float>(span(chara)) * static_cast<float>(talk.earned) / 100.0f)
                   : talk.earned;
    }
    int storyOf(int chara, int part) const {
        // The map runs in ascending id, so the lowest id wins if two stories share a place; -1
        // means there is none.
        for (const auto& [id, place] : stories) {
            if (place == std::make_pair(chara, part))
                return id;
        }
        return -1;
    }
};

inline SampleGame readSampleGame() {
    const auto rows = [](const char* package, const char* table) {
        return ScenarioFixture::contentRows(package, table);
    };
    // Accepts ids and limits stored either as JSON numbers or as strings of digits; std::stoi
    // throws on text that is not a number.
    const auto integer = [](const picojson::value& value) {
        return value.is<double>() ? static_cast<int>(value.get<double>()) : std::stoi(value.to_str());
    };
    SampleGame game;
    for (const auto& chara : rows("setting", "chara"))
        game.unlockCounts[integer(chara.at("charaId"))] = chara.at("unlockCounts").get<double>();
    for (const auto& item : rows("setting", "item")) {
        // An item is a listener when its rarity contains an E anywhere, while a talk below needs a
        // type of exactly "E".
        game.items[integer(item.at("itemId"))] = {
            item.at("baseCarePoint").get<double>(),
            item.at("rarity").get<std::string>().find('E') != std::string::npos};
    }
    for (const auto& talk : rows("talk", "talk")) {
        game.talks[integer(talk.at("talkId"))] = {
            talk.at("routeId").to_str(), talk.at("correctAnswer").to_str(),
            talk.at("earnedCount").get<double>(), talk.at("type").to_str() == "E"};
    }
    for (const auto& story : rows("story", "story")) {
        // Other story types are left out, so storyOf finds main stories only.
        if (story.at("storyType").to_str() == "main")
            game.stories[integer(story.at("storyId"))] = {integer(story.at("charaId")),
                                                          integer(story.at("part"))};
    }
    game.feverRate = rows("setting", "setting").at(0).at("fever_carePointRate").get<double>();
    for (const auto& stage : rows("setting", "stage")) {
        // Stage 3 is where setUpPlayer puts the player.
        if (integer(stage.at("stageId")) == 3) {
            game.talkMax = integer(stage.at("talk_max"));
            game.tvMax = integer(stage.at("tv_max"));
            game.itemMax = integer(stage.at("item_max"));
        }
    }
    return game;
}
