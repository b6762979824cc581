/*
 * Fills the game's master tables with test rows that name just the columns a test cares about.
 * Each table kind has a layout giving its DAO and its columns; a fill turns the layout into names
 * and SQL types, completes each row with defaults and hands the table to the DAO layer for
 * replacement. On top of that, one helper sets up a small basic world and another builds script
 * lines for the two talk detail tables. Tables that nobody fills are left as they are.
 */
#include "MasterTables.h"

#include <engine/Log.h>

#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "Utils/StringUtil.h"

namespace {

struct Layout {
    sqliteDAO::kTable kind;
    // A function rather than a stored pointer, so the DAO is fetched at each fill. The layouts
    // live as long as the program, while tests reset the singletons between runs, and a pointer
    // kept here could go stale.
    sqliteDAO* (*table)();
    // The key column first, then "name:type letter" (I integer, R real, T text) for the others.
    const char* columns;
};

sqliteDAO* generic(sqliteDAO::kTable kind) {
    return sqliteDAO::getInstance(kind);
}

// Shared by the talk and story detail tables, so a column added here goes to both. The pieces join
// into one string, and each piece needs its space at the end or two columns would run together.
constexpr const char* kLineColumns =
    "talkDetailId routeId:T word:T gender:I speaker:T bg_effect:T in_effect:T out_effect:T screen_effect:T "
    "textbox_anim:T skip_tap:T skip_tap_delay:R phase:I choice_a:T choice_b:T choice_c:T image_talkBG:T "
    "voice:T "
    "voiceId:T voiceName:T";

// Row keys must match these spellings exactly, for example interstitial_ad_inerval_sec, or fill
// refuses the row. The lambdas capture nothing so that they convert to plain function pointers,
// and those calling a DAO class of their own state the return type because a deduced derived
// pointer would not match the field.
const Layout kLayouts[] = {
    {sqliteDAO::kTableBase, [] { return generic(sqliteDAO::kTableBase); },
     "id targetVer:T requestMode:T enforceUpdate:T d_masterRead:T debug:T"},
    {sqliteDAO::kTableSubMaster, [] { return generic(sqliteDAO::kTableSubMaster); },
     "id name:T ver:T masterVer:I"},
    {sqliteDAO::kTableSetting, []() -> sqliteDAO* { return SettingDAO::getInstance(); },
     "settingId fever_time:I fever_carePointRate:R fever_itemInterval:R event_fever:I interstitial_ad_rate:R "
     "interstitial_ad_rate_talk:I interstitial_ad_rate_fever:I interstitial_ad_inerval_sec:I "
     "interstitial_ad_inerval_num:I volume_bgm:R volume_se:R volume_voice:R enable_wall:I infeed_wait_time:I "
     "infeed_interval:I reviewGrade:I"},
    {sqliteDAO::kTableStage, []() -> sqliteDAO* { return StageDAO::getInstance(); },
     "stageId unlockTotalCarePoint:I talk_max:I talk_interval:I tv_max:I item_max:I item_Interval_normal:R "
     "item_Interval_BG:R careWordInterval_normal:I"},
    {sqliteDAO::kTableChara, []() -> sqliteDAO* { return CharaDAO::getInstance(); },
     "charaId unlockCounts:I folder_name:T skill_name:T action_repeat_times:I csb_back_of_gimmick:T "
     "csb_front_of_gimmick:T album_initial_display_frame_offset:T image_talkBG:T tap_se:T landing_se:T "
     "albumOrder:I eventRatio:R listenerEventRatio:R image_historyBG:T thumbnail_history:T"},
    {sqliteDAO::kTableImobileId, []() -> sqliteDAO* { return ImobileIdDAO::getInstance(); },
     "id mediaId:I interstitialSpotId:I feverInterstitialSpotId:I bannerSpotId:I nativeSpotId:I"},
    {sqliteDAO::kTableItem, []() -> sqliteDAO* { return ItemDAO::getInstance(); },
     "itemId type:I isAlbum:I baseCarePoint:I rarity:T event_sparvo_chance_route_id:T baseRate:R "
     "albumOrder:I "
     "unlock_totalCarePoint:I unlock_totalCareCount:I unlock_STime:T unlock_ETime:T unlock_SDate:T "
     "unlock_EDate:T unlock_DOW:T unlock_appId:T movable:I image:T thumbnail:T ios_ver:T android_ver:T"},
    {sqliteDAO::kTableItemGrade, []() -> sqliteDAO* { return ItemGradeDAO::getInstance(); },
     "id type:I count:I title:T"},
    {sqliteDAO::kTableStory, []() -> sqliteDAO* { return StoryDAO::getInstance(); },
     "storyId storyType:T parentStoryId:I watchOrder:I stageId:I charaId:I part:I talkRouteId:T albumOrder:R "
     "story_num_text:T title:T description:T unlockHint:T unlock_totalCarePoint:I unlock_totalCareCount:I "
     "unlock_STime:T unlock_ETime:T unlock_SDate:T unlock_EDate:T unlock_DOW:T unlock_appId:T ios_ver:T "
     "android_ver:T"},
    {sqliteDAO::kTableTalk, []() -> sqliteDAO* { return TalkDAO::getInstance(); },
     "talkId stageId:I charaId:I routeId:T correctAnswer:T albumOrder:I title:T description:T listIcon:T "
     "thumbnail:T sparvo_image:T rarity:R earnedCount:I type:T stage:I unlock_totalCarePoint:I "
     "unlock_totalCareCount:I unlock_STime:T unlock_ETime:T unlock_SDate:T unlock_EDate:T unlock_DOW:T "
     "unlock_appId:T ios_ver:T android_ver:T"},
    {sqliteDAO::kTableTalkDetail, []() -> sqliteDAO* { return TalkDetailDAO::getInstance(); }, kLineColumns},
    {sqliteDAO::kTableStoryTalkDetail, []() -> sqliteDAO* { return StoryTalkDetailDAO::getInstance(); },
     kLineColumns},
    {sqliteDAO::kTableApplication, [] { return generic(sqliteDAO::kTableApplication); },
     "id name:T scheme:T pacage:T"},
    {sqliteDAO::kTableWordMessage, [] { return generic(sqliteDAO::kTableWordMessage); }, "id message:T"},
    {sqliteDAO::kTableWordCharaWordTap, [] { return generic(sqliteDAO::kTableWordCharaWordTap); },
     "id charaId:I stageId:I mood:I word:T voice:T voiceId:T voiceName:T"},
    {sqliteDAO::kTableWordCharaWordCare, [] { return generic(sqliteDAO::kTableWordCharaWordCare); },
     "id charaId:I stageId:I mood:I word:T voice:T voiceId:T voiceName:T"},
    {sqliteDAO::kTableWordItem, [] { return generic(sqliteDAO::kTableWordItem); },
     "itemId name:T description:T"},
};

const char* sqlType(char letter) {
    switch (letter) {
        case 'I':
            return "INTEGER NOT NULL";
        case 'R':
            return "REAL NOT NULL";
        default:
            return "TEXT NOT NULL";
    }
}

}  // namespace

// Checks each row before it touches the table, so a refused call returns false with the old
// contents still in place. With no rows, the table is handed over with its columns and no values.
bool MasterTables::fill(sqliteDAO::kTable kind, const std::vector<Row>& rows) {
    const Layout* layout = nullptr;
    for (const auto& candidate : kLayouts) {
        if (candidate.kind == kind)
            layout = &candidate;
    }
    if (!layout) {
        engine::logError("MasterTables: no layout for table kind %d", kind);
        return false;
    }
    std::vector<std::string> names, types;
    for (const auto& column : BKUtils::StringUtil::split(layout->columns, " ")) {
        // For "volume_bgm:R" the colon is at 10, giving the name volume_bgm and the letter R, so
        // REAL NOT NULL. The first column has no colon: substr then takes the whole word, and the
        // column becomes the integer primary key.
        const size_t colon = column.find(':');
        names.push_back(column.substr(0, colon));
        types.push_back(colon == std::string::npos ? "INTEGER PRIMARY KEY NOT NULL"
                                                   : sqlType(column[colon + 1]));
    }
    TextRows values;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Counts how many of the row's entries belong to a column. Keys are unique within a row,
        // so a count below the row's size means that some name is not in the layout. A row with
        // fever_time and a mistyped fevertime gives 1 against 2 and is refused.
        size_t known = 0;
        std::vector<std::string> row;
        for (size_t c = 0; c < names.size(); ++c) {
            const auto given = rows[i].find(names[c]);
            known += given != rows[i].end();
            // A missing key becomes the row's position counted from 1, and any other missing
            // column becomes "0", text columns included. Giving keys for some rows only can
            // therefore clash: a first row with key 2 and a second without one both get 2.
            row.push_back(given != rows[i].end() ? given->second : c == 0 ? std::to_string(i + 1) : "0");
        }
        if (known != rows[i].size()) {
            engine::logError("MasterTables: a row of %s names a column the table does not have",
                             sqliteDAO::tableNameOf(kind));
            return false;
        }
        // Values are matched to columns by position, so they are added in the same order as names
        // and types.
        values.push_back(std::move(row));
    }
    // The DAO is fetched only once the rows have passed, and a result of 0 from replaceTables
    // means success.
    sqliteDAO* table = layout->table();
    return sqliteDAO::replaceTables({{table, sqliteDAO::tableNameOf(kind), {names, types}, values}}) == 0;
}

// Fills the base, setting, stage, character and ad id tables, enough for tests that need no items,
// talks or stories. The && chain stops at the first failure, and the tables filled before it keep
// their new rows.
bool MasterTables::fillWorld() {
    // Columns not named here become "0", such as enforceUpdate or fever_itemInterval. The three
    // stages are copies of one row and differ only in the keys 1, 2 and 3 that fill gives them.
    // The characters are numbered the same way, so unlockCounts of 1000, 3000 and 6000 belong to
    // ids 1 to 3.
    return fill(sqliteDAO::kTableBase,
                {{{"targetVer", "0"}, {"requestMode", "OFF"}, {"d_masterRead", "OFF"}}}) &&
           fill(sqliteDAO::kTableSetting, {{{"fever_time", "30"},
                                            {"fever_carePointRate", "2.0"},
                                            {"interstitial_ad_rate", "0.3"},
                                            {"interstitial_ad_rate_talk", "30"},
                                            {"interstitial_ad_rate_fever", "50"},
                                            {"interstitial_ad_inerval_sec", "180"},
                                            {"interstitial_ad_inerval_num", "10"},
                                            {"volume_bgm", "0.5"},
                                            {"volume_se", "0.8"},
                                            {"volume_voice", "1.0"},
                                            {"reviewGrade", "2"}}}) &&
           fill(sqliteDAO::kTableStage, std::vector<Row>(3, {{"talk_max", "3"},
                                                             {"talk_interval", "600"},
                                                             {"tv_max", "5"},
                                                             {"item_max", "10"},
                                                             {"item_Interval_normal", "10"},
                                                             {"item_Interval_BG", "120"},
                                                             {"careWordInterval_normal", "5"}})) &&
           fill(sqliteDAO::kTableChara,
                {{{"unlockCounts", "1000"}, {"eventRatio", "20"}, {"listenerEventRatio", "20"}},
                 {{"unlockCounts", "3000"}, {"eventRatio", "20"}, {"listenerEventRatio", "20"}},
                 {{"unlockCounts", "6000"}, {"eventRatio", "20"}, {"listenerEventRatio", "20"}}}) &&
           fill(sqliteDAO::kTableImobileId, {{{"mediaId", "100001"},
                                              {"interstitialSpotId", "200001"},
                                              {"feverInterstitialSpotId", "200002"},
                                              {"bannerSpotId", "300001"}},
                                             {{"mediaId", "100002"},
                                              {"interstitialSpotId", "200011"},
                                              {"feverInterstitialSpotId", "200012"},
                                              {"bannerSpotId", "300011"}}});
}

// Makes a row for one of the two tables that use kLineColumns. It sets no talkDetailId, so lines
// passed to fill together are numbered in the order given. For a second fill of the same table,
// pass the full list again, since the table is replaced and not added to.
MasterTables::Row MasterTables::scriptLine(const std::string& routeId, const std::string& word,
                                           const Row& columns) {
    // The effects are spelled out as "none" and the image and voice as empty, because fill would
    // otherwise put "0" into those text columns. skip_tap_delay, phase, voiceId and voiceName are
    // not set here and do get "0".
    Row row = {
        {"routeId", routeId},     {"word", word},        {"gender", "1"},        {"speaker", "ソラ"},
        {"bg_effect", "none"},    {"in_effect", "none"}, {"out_effect", "none"}, {"screen_effect", "none"},
        {"textbox_anim", "none"}, {"skip_tap", "off"},   {"choice_a", "0"},      {"choice_b", "0"},
        {"choice_c", "0"},        {"image_talkBG", ""},  {"voice", ""}};
    // The caller's columns are laid over the defaults last, so they win, even over routeId and
    // word. A name that is not a column is accepted here and refused only when the row reaches
    // fill.
    for (const auto& [column, value] : columns)
        row[column] = value;
    return row;
}
