/*
 * Fills a talk package's two tables with made-up rows: one detail row per line and one talk row
 * per ten lines. fill() walks the line numbers once and extends the route as it goes; row() then
 * asks cell() for a value per column, so the rows follow whatever columns the tables have.
 */
#include "SyntheticTalk.h"

#include <string>

namespace {

constexpr int kFirstRoute = 100000;  // far above the routes of the authored talks

// Cells by column name where the game gives the value a meaning; by type elsewhere.
PackageValue cell(const PackageColumn& column, double id, const std::string& route, int line) {
    if (column.name == "routeId")
        return route;
    if (column.name == "correctAnswer")
        return std::string("A");
    if (column.name == "choice_a" || column.name == "choice_b" || column.name == "choice_c") {
        return std::string("0");
    }
    if (column.name == "word") {
        return "ベンチマーク用のセリフです。番号" + std::to_string(line) +
               "、少し長めの文章で実際の台詞に近づけています。";
    }
    // The name tests above come first, so a column they know gets its fixed value whatever its
    // type.
    if (column.type == "INTEGER PRIMARY KEY NOT NULL")
        return id;
    if (column.type == "TEXT NOT NULL")
        return column.name + "_" + std::to_string(line);
    return 1.0;
}

PackageRow row(const PackageTable& table, double id, const std::string& route, int line) {
    PackageRow values;
    values.reserve(table.columns.size());
    for (const auto& column : table.columns)
        values.push_back(cell(column, id, route, line));
    return values;
}

}  // namespace

bool SyntheticTalk::fill(MasterPackage& talkPackage, int lines) {
    PackageTable* talks = talkPackage.findTable("talk");
    PackageTable* details = talkPackage.findTable("talk_detail");
    if (!talks || !details)
        return false;
    talks->rows.clear();
    details->rows.clear();
    details->rows.reserve(static_cast<std::size_t>(lines));

    std::string lineRoute;
    for (int line = 0; line < lines; ++line) {
        const int talk = line / kLinesPerTalk;
        if (line % kLinesPerTalk == 0) {
            lineRoute = std::to_string(kFirstRoute + talk);
            talks->rows.push_back(row(*talks, talk + 1, lineRoute, line));
        } else {
            lineRoute += ".1";
        }
        details->rows.push_back(row(*details, line + 1, lineRoute, line));
    }
    return true;
}
