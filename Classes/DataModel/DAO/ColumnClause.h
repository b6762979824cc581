#pragma once

#include <string>
#include <vector>

// Column names and type clauses are the only outside texts written into statements (a package
// carries them), so they are checked and quoted here before any statement is built.
class ColumnClause {
public:
    // A quoted SQL identifier, embedded double quotes doubled.
    static std::string quoteIdentifier(const std::string& name);
    // Words of letters, digits and "_" separated by spaces, optionally ending in DEFAULT with a
    // number or a single-quoted literal.
    static bool isPlainTypeClause(const std::string& type);
    // As many types as names, at least one column, no empty name, every type plain. The reason
    // is logged when the columns are refused.
    static bool isUsable(const std::string& table, const std::vector<std::string>& names,
                         const std::vector<std::string>& types);
    // The quoted names joined by ", ".
    static std::string quotedList(const std::vector<std::string>& names);
};
