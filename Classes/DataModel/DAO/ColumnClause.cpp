/*
 * Decides which column names and type clauses may be written into SQL text, and quotes the names.
 * isUsable is the gate for a whole table: it pairs names with types and passes each through
 * isPlainName and isPlainTypeClause, both built on runLength. bindingOf and quotedList do no
 * checking themselves, so columns from outside need isUsable first.
 */
#include "DataModel/DAO/ColumnClause.h"

#include <engine/Log.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <string_view>

namespace {

// Plain ASCII ranges, so the result doesn't depend on the locale, and the bytes of multi-byte
// characters are refused.
bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of characters from `at` on that `accept` takes, one after the other.
template <class Accept>
std::size_t runLength(std::string_view text, std::size_t at, Accept accept) {
    std::size_t end = at;
    while (end < text.size() && accept(text[end]))
        ++end;
    return end - at;
}

// The whole text is one default value: a number, or a single-quoted literal in which '' stands
// for one quote.
bool isLiteral(std::string_view text) {
    if (text.empty())
        return false;
    // A quote inside must be doubled: in 'it''s' the pair at indexes 3 and 4 is skipped and the
    // quote at 6, the last character, ends the literal, while 'a'b' fails at index 2.
    if (text.front() == '\'') {
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] != '\'')
                continue;
            if (i + 1 == text.size())
                return true;
            if (text[i + 1] != '\'')
                return false;
            ++i;
        }
        return false;
    }
    // For -1.5, at starts at 1, whole is 1, the dot is at 2 and the fraction ends at 4, the
    // length. 1. and .5 and +1 are refused.
    std::size_t at = text.front() == '-' ? 1 : 0;
    const std::size_t whole = runLength(text, at, isDigit);
    if (whole == 0)
        return false;
    at += whole;
    if (at == text.size())
        return true;
    if (text[at] != '.')
        return false;
    const std::size_t fraction = runLength(text, at + 1, isDigit);
    return fraction > 0 && at + 1 + fraction == text.size();
}

}  // namespace

ColumnClause::Binding ColumnClause::bindingOf(const std::string& type) {
    if (type == "INTEGER PRIMARY KEY NOT NULL" || type == "INTEGER NOT NULL")
        return Binding::Integer;
    if (type == "TEXT NOT NULL")
        return Binding::Text;
    if (type == "REAL NOT NULL")
        return Binding::Real;
    // Also reached by a known type with a DEFAULT added, such as INTEGER NOT NULL DEFAULT 0.
    return Binding::Null;
}

std::string ColumnClause::quoteIdentifier(const std::string& name) {
    return "\"" + boost::algorithm::replace_all_copy(name, "\"", "\"\"") + "\"";
}

bool ColumnClause::isPlainName(const std::string& name) {
    return !name.empty() && runLength(name, 0, isWordCharacter) == name.size();
}

// One pass over the words; a DEFAULT after the first word may be followed by a literal that ends
// the clause. Nothing backtracks, so neither time nor stack grows with what a package sends.
bool ColumnClause::isPlainTypeClause(const std::string& type) {
    if (type.size() > kMaxTypeClauseLength)
        return false;
    const std::string_view text(type);
    std::size_t at = 0;
    for (bool first = true;; first = false) {
        const std::size_t length = runLength(text, at, isWordCharacter);
        // Refuses an empty clause as well as a space at either end: after TEXT and a trailing
        // space, the next word has length 0.
        if (length == 0)
            return false;
        const std::string_view word = text.substr(at, length);
        at += length;
        if (at == text.size())
            return true;
        const std::size_t gap = runLength(text, at, [](char c) { return c == ' '; });
        if (gap == 0)
            return false;
        at += gap;
        // When no literal follows, the loop goes on, so TEXT DEFAULT abc passes as three words,
        // while TEXT DEFAULT 'a' b is refused at the quote.
        if (!first && boost::algorithm::iequals(word, "DEFAULT") && isLiteral(text.substr(at)))
            return true;
    }
}

bool ColumnClause::isUsable(const std::string& table, const std::vector<std::string>& names,
                            const std::vector<std::string>& types) {
    // Checked first because the loop indexes types with positions from names.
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
        if (!isPlainName(names[i])) {
            engine::logError(
                "ColumnClause: %s refused: the name of column %zu is not made of letters, digits "
                "and \"_\"",
                table.c_str(), i);
            return false;
        }
        if (!isPlainTypeClause(types[i])) {
            engine::logError(
                "ColumnClause: %s refused: the type of column %s is not a plain type clause of at "
                "most %zu characters",
                table.c_str(), names[i].c_str(), kMaxTypeClauseLength);
            return false;
        }
    }
    return true;
}

std::string ColumnClause::quotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) {
        // A quoted name is at least two characters long, so list is empty only before the first
        // name.
        if (!list.empty())
            list += ", ";
        list += quoteIdentifier(name);
    }
    return list;
}
