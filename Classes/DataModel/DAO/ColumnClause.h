#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Column names and type clauses are the only outside texts written into statements (a package
// carries them), so they are checked and quoted here before any statement is built.
class ColumnClause {
public:
    // Longer clauses are refused: no type the game binds comes near it.
    static constexpr std::size_t kMaxTypeClauseLength = 256;

    // How an imported value reaches its column, by the column's type clause compared exactly.
    enum class Binding { Integer, Real, Text, Null };
    static Binding bindingOf(const std::string& type);

    // A quoted SQL identifier, embedded double quotes doubled.
    static std::string quoteIdentifier(const std::string& name);
    // Letters, digits and "_" only: the names the typed readers and the game's conditions can spell.
    static bool isPlainName(const std::string& name);
    // Words of letters, digits and "_" separated by spaces, optionally ending in DEFAULT with a
    // number or a single-quoted literal; at most kMaxTypeClauseLength characters.
    static bool isPlainTypeClause(const std::string& type);
    // As many types as names, at least one column, every name plain, every type plain. The reason
    // is logged when the columns are refused.
    static bool isUsable(const std::string& table, const std::vector<std::string>& names,
                         const std::vector<std::string>& types);
    // The quoted names joined by ", ".
    static std::string quotedList(const std::vector<std::string>& names);
};
