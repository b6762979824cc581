#pragma once

#include <engine/Json.h>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ToolRun.h"

// A save of its own played with the real programs: sparvo-play with its embedded server on the
// sample game, and sparvo-db to set up the player between runs.
class ScenarioFixture : public ::testing::Test {
public:
    // The rows of a table of the sample game's package, by column name.
    static std::vector<std::map<std::string, picojson::value>> contentRows(const char* package,
                                                                           const char* table) {
        std::ifstream in(std::string(SPARVO_CONTENT_DIR) + "/master/" + package + ".json");
        picojson::value root;
        EXPECT_TRUE(engine::parseJson(root, in).empty()) << package;
        const picojson::value& rows = root.get("tables").get(table);
        std::vector<std::map<std::string, picojson::value>> list;
        const auto& columns = rows.get("columns").get<picojson::array>();
        for (const auto& row : rows.get("rows").get<picojson::array>()) {
            std::map<std::string, picojson::value> named;
            for (size_t i = 0; i < columns.size(); ++i)
                named[columns[i].get<picojson::array>()[0].get<std::string>()] =
                    row.get<picojson::array>()[i];
            list.push_back(named);
        }
        return list;
    }

protected:
    static constexpr const char* kStart = "2027-01-01T09:00:00+09:00";
    static constexpr long kStartEpoch = 1798761600;

    // `options` go to sparvo-play besides the save, the start and the script.
    ToolRun play(const std::string& script, const std::string& options = "") const {
        return ToolRun::of(std::string(SPARVO_PLAY_PATH) + " --headless --data " + data + " --start " +
                           kStart + " " + options + " --script " + script);
    }
    // A first run to the prologue makes the save; then the player is set past the tutorial at
    // stage 3, with the first story seen and the given columns ("column=value ...").
    void setUpPlayer(const std::string& columns = "") const {
        const std::string boot = data + "boot.play";
        std::ofstream(boot) << "until scene prologue within 60s\n";
        const ToolRun first = play(boot);
        ASSERT_EQ(first.status, 0) << first.output;
        const ToolRun set = ToolRun::of(std::string(SPARVO_DB_TOOL) + " --data " + data +
                                        " set player 1 stageId=3 tutorialPhase=6 part=1 " + columns);
        ASSERT_EQ(set.status, 0) << set.output;
    }
    // The number at a path of members of a state line.
    static double number(const picojson::value& state, std::initializer_list<const char*> path) {
        const picojson::value* value = &state;
        for (const char* member : path)
            value = &value->get(member);
        return value->get<double>();
    }
    static std::string scenario(const char* name) { return std::string(SPARVO_SCENARIO_DIR) + "/" + name; }
    // The state lines a run printed, in order.
    static std::vector<picojson::value> states(const std::string& output) {
        std::vector<picojson::value> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            picojson::value state;
            if (line.starts_with("{") && engine::parseJson(state, line).empty())
                lines.push_back(state);
        }
        return lines;
    }

    TempFolder folder{"sparvo-scenario"};
    std::string data = folder.path();
};
