#include "DataModel/ParseCenter.h"

#include <engine/Json.h>

#include <cmath>
#include <cstdio>

#include "DataModel/DAO/sqliteDAO.h"

namespace {

std::vector<sqliteDAO::kTable> tablesOf(kMasterType type) {
    switch (type) {
        case kMasterTypeMaster:
            return {sqliteDAO::kTableBase, sqliteDAO::kTableSubMaster};
        case kMasterTypeApp:
            return {sqliteDAO::kTableApplication};
        case kMasterTypeSetting:
            return {sqliteDAO::kTableSetting,     sqliteDAO::kTableStage,
                    sqliteDAO::kTableChara,       sqliteDAO::kTableBannerRandomImage,
                    sqliteDAO::kTableImobileId,   sqliteDAO::kTableItem,
                    sqliteDAO::kTableItemGrade,   sqliteDAO::kTableEventInfo,
                    sqliteDAO::kTableRankGrade,   sqliteDAO::kTableTalkTv,
                    sqliteDAO::kTableTalkTvDetail};
        case kMasterTypeWord:
            return {sqliteDAO::kTableWordMessage, sqliteDAO::kTableWordItem,
                    sqliteDAO::kTableWordCharaWordTap, sqliteDAO::kTableWordCharaWordCare};
        case kMasterTypeTalk:
            return {sqliteDAO::kTableTalk, sqliteDAO::kTableTalkDetail};
        case kMasterTypeStory:
            return {sqliteDAO::kTableStory, sqliteDAO::kTableStoryTalkDetail};
        default:
            return {};
    }
}

std::string keyName(std::size_t index) {
    return "key_" + std::to_string(index);
}

// A member of an object, or null when the value is no object or lacks it.
const picojson::value* member(const picojson::value& object, const std::string& name) {
    if (!object.is<picojson::object>())
        return nullptr;
    const auto& members = object.get<picojson::object>();
    const auto found = members.find(name);
    return found == members.end() ? nullptr : &found->second;
}

std::string numberText(double number) {
    char text[400];  // "%lf" of the largest double has 309 digits before the point
    std::snprintf(text, sizeof text, "%lf", number);
    return text;
}

}  // namespace

ParseCenter::ParseCenter(kMasterType type) {
    for (const sqliteDAO::kTable kind : tablesOf(type))
        registry[sqliteDAO::tableNameOf(kind)] = sqliteDAO::getInstance(kind);
}

std::optional<std::vector<std::string>> ParseCenter::parseStructureData(const picojson::value& object) {
    const picojson::value* num = member(object, "num");
    if (!num || !num->is<double>())
        return std::nullopt;
    const double count = num->get<double>();
    if (!(count >= 0) || count != std::floor(count))
        return std::nullopt;
    std::vector<std::string> strings;
    // Every key must be there, so a huge count ends at the first missing one.
    for (std::size_t i = 0; i < count; ++i) {
        const picojson::value* value = member(object, keyName(i));
        if (!value || !value->is<std::string>())
            return std::nullopt;
        strings.push_back(value->get<std::string>());
    }
    return strings;
}

std::optional<std::vector<std::string>> ParseCenter::parseInsertData(const TextRows& structure,
                                                                     const picojson::value& row) {
    if (structure.empty())
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(structure[0].size());
    for (std::size_t i = 0; i < structure[0].size(); ++i) {
        const picojson::value* value = member(row, keyName(i));
        if (value && value->is<std::string>()) {
            texts.push_back(value->get<std::string>());
        } else if (value && value->is<double>()) {
            texts.push_back(numberText(value->get<double>()));
        } else {
            return std::nullopt;
        }
    }
    return texts;
}

bool ParseCenter::parseTable(const std::string& name, const picojson::value& table) {
    if (!table.is<picojson::array>()) {
        error = "\"" + name + "\" is not an array";
        return false;
    }
    const auto& elements = table.get<picojson::array>();
    if (elements.size() < 2) {
        error = "\"" + name + "\" lacks its column names or types";
        return false;
    }
    auto names = parseStructureData(elements[0]);
    auto types = parseStructureData(elements[1]);
    if (!names || !types || names->size() != types->size()) {
        error = "the column names or types of \"" + name + "\" are malformed";
        return false;
    }
    TextRows& structure = specs[structureName(name)];
    structure = {std::move(*names), std::move(*types)};
    TextRows& rows = specs[detailName(name)];
    rows.reserve(elements.size() - 2);
    for (std::size_t i = 2; i < elements.size(); ++i) {
        auto row = parseInsertData(structure, elements[i]);
        if (!row) {
            error = "row " + std::to_string(i - 2) + " of \"" + name + "\" is malformed";
            return false;
        }
        rows.push_back(std::move(*row));
    }
    return true;
}

bool ParseCenter::dataParse(const char* text, std::size_t length) {
    specs.clear();
    error.clear();
    picojson::value document;
    const std::string syntax = engine::parseJson(document, std::string_view(text, length));
    if (!syntax.empty()) {
        error = syntax;
        return false;
    }
    const picojson::value* gameMaster = member(document, "gameMaster");
    if (!gameMaster || !gameMaster->is<picojson::object>()) {
        error = "no \"gameMaster\" object";
        return false;
    }
    for (const auto& [name, table] : registry) {
        const picojson::value* tableValue = member(*gameMaster, name);
        if (!tableValue) {
            error = "the package lacks the table \"" + name + "\"";
        }
        if (!tableValue || !parseTable(name, *tableValue)) {
            specs.clear();
            return false;
        }
    }
    return true;
}
