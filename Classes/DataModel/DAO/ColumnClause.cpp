#include "DataModel/DAO/ColumnClause.h"

#include <engine/Log.h>

#include <boost/algorithm/string/replace.hpp>
#include <regex>

std::string ColumnClause::quoteIdentifier(const std::string& name) {
    return "\"" + boost::algorithm::replace_all_copy(name, "\"", "\"\"") + "\"";
}

bool ColumnClause::isPlainTypeClause(const std::string& type) {
    static const std::regex plain(R"(^\w+( +\w+)*( +DEFAULT +(-?\d+(\.\d+)?|'([^']|'')*'))?$)",
                                  std::regex::ECMAScript | std::regex::icase);
    return std::regex_match(type, plain);
}

bool ColumnClause::isUsable(const std::string& table, const std::vector<std::string>& names,
                            const std::vector<std::string>& types) {
    if (names.empty() || names.size() != types.size()) {
        engine::logError("ColumnClause: %s refused: %zu column names and %zu types", table.c_str(),
                         names.size(), types.size());
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            engine::logError("ColumnClause: %s refused: column %zu has no name", table.c_str(), i);
            return false;
        }
        if (!isPlainTypeClause(types[i])) {
            engine::logError("ColumnClause: %s refused: the type of column %s is not a plain type clause",
                             table.c_str(), names[i].c_str());
            return false;
        }
    }
    return true;
}

std::string ColumnClause::quotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) {
        if (!list.empty())
            list += ", ";
        list += quoteIdentifier(name);
    }
    return list;
}
