// Sections: package groups; the parse contexts (refusing, skipping, root, "gameMaster", table,
// column spec, row, cell); dataParse; the parse in steps.
//
// A package is read in one pass with picojson's parser driving contexts of our own: the rows go
// straight into the spec map instead of a document tree first, which would cost more than storing
// them. Every context checks the shape it expects and records the first fault, which ends the parse.
#include "DataModel/ParseCenter.h"

#include <picojson.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

#include "DataModel/DAO/sqliteDAO.h"

// ---- package groups -----------------------------------------------------------------------

std::vector<sqliteDAO::kTable> ParseCenter::tablesOf(kMasterType type) {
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

namespace {

// ---- the parse contexts ----------------------------------------------------------------------

using Input = picojson::input<const char*>;

// "%lf": six decimals, 12 becomes 12.000000.
std::string numberText(double number) {
    char text[400];  // the largest double has 309 digits before the point
    const auto [end, failure] = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 6);
    return failure == std::errc() ? std::string(text, end) : std::string();
}

// picojson's reader with a quicker way through the values' strings, which make up most of a
// package: runs without escapes are appended at once instead of character by character.
class PackageInput : public Input {
public:
    using Input::Input;

    // The rest of a string whose opening quote has been read.
    static bool readString(Input& in, std::string& out) {
        bool closed = false;
        out.append(takePlainRun(in, closed));
        // An escape, a control character or the end of the text: picojson takes it from here.
        return closed || picojson::_parse_string(out, in);
    }

    // The same, as a view into the text when the string holds no escape, else into a copy of
    // its decoded text that the table keeps.
    static bool readText(Input& in, TextTable& table, std::string_view& out) {
        bool closed = false;
        out = takePlainRun(in, closed);
        if (closed)
            return true;
        std::string decoded(out);
        if (!picojson::_parse_string(decoded, in))
            return false;
        out = table.own(decoded);
        return true;
    }

    // A row as the packer writes every row, {"key_0":…,"key_1":…} with a string or a number for
    // each of the `width` columns in order and no white space, read without the generic contexts
    // and added to the rows. False, with the input where it was, for any other text, which the
    // contexts then read (or refuse) as they read every row.
    static bool readPackedRow(Input& in, TextTable& rows, std::size_t width) {
        auto& self = static_cast<PackageInput&>(in);
        const char* const start = self.cur();
        const int line = self.line_;
        if (self.readPackedRow(rows, width)) {
            rows.endRow();
            return true;
        }
        rows.cancelRow();
        self.cur_ = start;
        self.consumed_ = false;
        self.line_ = line;
        return false;
    }

private:
    // The run of a string up to its first escape, control character or closing quote, taken
    // with the quote when that comes first (`closed`).
    static std::string_view takePlainRun(Input& in, bool& closed) {
        auto& self = static_cast<PackageInput&>(in);  // every parse of a package reads one of these
        const char* run = self.cur();
        const char* end = plainRunEnd(run, self.end_);
        self.cur_ = end;
        closed = end != self.end_ && *end == '"';
        if (closed)
            ++self.cur_;
        return {run, static_cast<std::size_t>(end - run)};
    }

    // The first quote, backslash or control character from `first` on, or `last`. Eight bytes
    // are tested at once: the strings make up most of a package's bytes.
    static const char* plainRunEnd(const char* first, const char* last) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101u;
            constexpr std::uint64_t highs = 0x8080808080808080u;
            // The lowest flagged byte of each test is exact; only bytes above it may be flagged
            // falsely, so the lowest flag of all three is the first byte that ends the run.
            const auto zeroBytes = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
            for (; last - first >= 8; first += 8) {
                std::uint64_t word;
                std::memcpy(&word, first, sizeof word);
                const std::uint64_t flags = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) |
                                            ((word - ones * ' ') & ~word & highs);
                if (flags)
                    return first + std::countr_zero(flags) / 8;
            }
        }
        while (first != last && *first != '"' && *first != '\\' && static_cast<unsigned char>(*first) >= ' ')
            ++first;
        return first;
    }

    bool take(char expected) {
        if (cur_ == end_ || *cur_ != expected)
            return false;
        ++cur_;
        return true;
    }

    // "key_<index>": as the packer writes it, without leading zeros.
    bool takeKey(std::size_t index) {
        constexpr std::string_view prefix = "\"key_";
        if (static_cast<std::size_t>(end_ - cur_) < prefix.size() + 3 ||
            std::memcmp(cur_, prefix.data(), prefix.size()) != 0)
            return false;
        const char* const digits = cur_ + prefix.size();
        std::size_t number = 0;
        const auto [last, failure] = std::from_chars(digits, end_, number);
        if (failure != std::errc() || number != index || (*digits == '0' && last - digits > 1) ||
            end_ - last < 2 || last[0] != '"' || last[1] != ':')
            return false;
        cur_ = last + 2;
        return true;
    }

    // The characters picojson reads as a number, converted as it converts them.
    bool takeNumber(TextTable& table, std::string_view& text) {
        const char* last = cur_;
        while (last != end_ && ((*last >= '0' && *last <= '9') || *last == '+' || *last == '-' ||
                                *last == 'e' || *last == 'E' || *last == '.'))
            ++last;
        if (isExactInteger(cur_, last)) {
            constexpr std::string_view decimals = ".000000";
            char digits[32];
            const auto length = static_cast<std::size_t>(last - cur_);
            std::memcpy(digits, cur_, length);
            std::memcpy(digits + length, decimals.data(), decimals.size());
            text = table.own({digits, length + decimals.size()});
            cur_ = last;
            return true;
        }
        double number = 0;
        const auto [end, failure] = std::from_chars(cur_, last, number);
        if (failure != std::errc() || end != last || !std::isfinite(number))
            return false;
        text = table.own(numberText(number));
        cur_ = last;
        return true;
    }

    // An integer of at most 15 digits as JSON writes it: its double is exact, so its six-decimal
    // text is its digits and ".000000", with no conversion either way.
    static bool isExactInteger(const char* first, const char* last) {
        if (first != last && *first == '-')
            ++first;
        const auto digits = last - first;
        if (digits < 1 || digits > 15 || (*first == '0' && digits > 1))
            return false;
        return std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; });
    }

    bool readPackedRow(TextTable& rows, std::size_t width) {
        if (!take('{'))
            return false;
        for (std::size_t index = 0; index < width; ++index) {
            if ((index > 0 && !take(',')) || !takeKey(index) || cur_ == end_)
                return false;
            std::string_view text;
            if (*cur_ == '"') {
                ++cur_;
                if (!readText(*this, rows, text))
                    return false;
                cur();
            } else if ((*cur_ >= '0' && *cur_ <= '9') || *cur_ == '-') {
                if (!takeNumber(rows, text))
                    return false;
            } else {
                return false;
            }
            rows.addCell(text);
        }
        return take('}');
    }
};

const char* const kNoGameMaster = "no \"gameMaster\" object";

// The index of a member named "key_<index>", written as the packer writes it.
std::optional<std::size_t> keyIndex(const std::string& name) {
    constexpr std::string_view prefix = "key_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    if (*first == '0' && last - first > 1)
        return std::nullopt;
    std::size_t index = 0;
    const auto [end, failure] = std::from_chars(first, last, index);
    if (failure != std::errc() || end != last)
        return std::nullopt;
    return index;
}

// Refuses every kind of value; a context overrides what it accepts. A refusal records its fault,
// worded only then, as most contexts never refuse.
class RefusingContext {
public:
    explicit RefusingContext(std::string& fault) : fault(fault) {}
    virtual ~RefusingContext() = default;

    bool set_null() { return refuse(); }
    bool set_bool(bool) { return refuse(); }
    bool set_number(double) { return refuse(); }
    bool parse_string(Input&) { return refuse(); }
    bool parse_array_start() { return refuse(); }
    bool parse_array_item(Input&, std::size_t) { return refuse(); }
    bool parse_array_stop(std::size_t) { return true; }
    bool parse_object_start() { return refuse(); }
    bool parse_object_item(Input&, const std::string&) { return refuse(); }
    bool parse_object_stop() { return true; }

protected:
    virtual std::string describeFault() const = 0;

    bool refuse() {
        if (fault.empty())
            fault = describeFault();
        return false;
    }

    std::string& fault;
};

std::string specFault(const std::string& table) {
    return "the column names or types of \"" + table + "\" are malformed";
}

// Accepts any value and keeps nothing, nested no deeper than the depth it is given.
class SkipContext {
public:
    explicit SkipContext(std::size_t depth = picojson::DEFAULT_MAX_DEPTHS) : depth(depth) {}

    bool set_null() { return true; }
    bool set_bool(bool) { return true; }
    bool set_number(double) { return true; }
    bool parse_string(Input& in) {
        picojson::null_parse_context::dummy_str ignored;
        return picojson::_parse_string(ignored, in);
    }
    bool parse_array_start() { return enter(); }
    bool parse_array_item(Input& in, std::size_t) {
        SkipContext nested(depth);
        return picojson::_parse(nested, in);
    }
    bool parse_array_stop(std::size_t) { return true; }
    bool parse_object_start() { return enter(); }
    bool parse_object_item(Input& in, const std::string&) {
        SkipContext nested(depth);
        return picojson::_parse(nested, in);
    }
    bool parse_object_stop() { return true; }

private:
    bool enter() {
        if (depth == 0)
            return false;
        --depth;
        return true;
    }

    std::size_t depth;
};

bool skipValue(Input& in) {
    SkipContext skip;
    return picojson::_parse(skip, in);
}

// A string member of a column spec: its text, or nothing when the value is of another kind.
class SpecValueContext : public SkipContext {
public:
    explicit SpecValueContext(std::optional<std::string>& value) : value(value) { value.reset(); }

    bool parse_string(Input& in) {
        value.emplace();
        return PackageInput::readString(in, *value);
    }

private:
    std::optional<std::string>& value;
};

// The "num" of a column spec.
class CountContext : public RefusingContext {
public:
    CountContext(std::string& fault, const std::string& table, std::optional<double>& count)
        : RefusingContext(fault), table(table), count(count) {}

    bool set_number(double number) {
        count = number;
        return true;
    }

private:
    std::string describeFault() const override { return specFault(table); }

    const std::string& table;
    std::optional<double>& count;
};

// A column-name or column-type object: "num" and the strings "key_0" … "key_(num-1)".
class SpecContext : public RefusingContext {
public:
    SpecContext(std::string& fault, const std::string& table, std::vector<std::string>& strings)
        : RefusingContext(fault), table(table), strings(strings) {}

    bool parse_object_start() { return true; }
    bool parse_object_item(Input& in, const std::string& key) {
        if (key == "num") {
            CountContext context(fault, table, count);
            return picojson::_parse(context, in);
        }
        if (const auto index = keyIndex(key)) {
            SpecValueContext context(values[*index]);
            return picojson::_parse(context, in);
        }
        return skipValue(in);
    }
    bool parse_object_stop() { return parseStructureData() || refuse(); }

private:
    std::string describeFault() const override { return specFault(table); }

    // Every key below the count must be a string; a huge count ends at the first missing key.
    bool parseStructureData() {
        if (!count || !(*count >= 0) || *count != std::floor(*count))
            return false;
        strings.clear();
        for (std::size_t i = 0; i < *count; ++i) {
            const auto value = values.find(i);
            if (value == values.end() || !value->second)
                return false;
            strings.push_back(std::move(*value->second));
        }
        return true;
    }

    const std::string& table;
    std::vector<std::string>& strings;
    std::optional<double> count;
    std::map<std::size_t, std::optional<std::string>> values;
};

// One value of a row: a string as it is, a number as "%lf"; any other kind leaves it unset.
class CellContext : public SkipContext {
public:
    CellContext(std::string& fault, std::string& text, bool& isSet) : fault(fault), text(text), isSet(isSet) {
        isSet = false;
    }

    bool set_null() { return true; }
    bool set_bool(bool) { return true; }
    bool set_number(double number) {
        if (!std::isfinite(number)) {
            fault = "a number beyond the range of a double";
            return false;
        }
        text = numberText(number);
        isSet = true;
        return true;
    }
    bool parse_string(Input& in) {
        text.clear();
        isSet = true;
        return PackageInput::readString(in, text);
    }

private:
    std::string& fault;
    std::string& text;
    bool& isSet;
};

// A row: "key_0" … "key_(n-1)" for the n column names; other members are ignored.
class RowContext : public RefusingContext {
public:
    RowContext(std::string& fault, const std::string& table, std::size_t number,
               std::vector<std::string>& row, std::size_t width)
        : RefusingContext(fault), table(table), number(number), row(row), width(width) {}

    bool parse_object_start() {
        row.assign(width, std::string());
        isSet.assign(width, false);
        return true;
    }
    bool parse_object_item(Input& in, const std::string& key) {
        const auto index = keyIndex(key);
        if (!index || *index >= width)
            return skipValue(in);
        bool set = false;
        CellContext context(fault, row[*index], set);
        const bool parsed = picojson::_parse(context, in);
        isSet[*index] = set;
        return parsed;
    }
    bool parse_object_stop() { return parseInsertData() || refuse(); }

private:
    std::string describeFault() const override {
        return "row " + std::to_string(number) + " of \"" + table + "\" is malformed";
    }

    bool parseInsertData() const {
        for (const bool set : isSet) {
            if (!set)
                return false;
        }
        return true;
    }

    const std::string& table;
    std::size_t number;
    std::vector<std::string>& row;
    std::vector<bool> isSet;
    std::size_t width;
};

// A table's structure and rows emptied for its array, the rows to view the package's text.
void restart(TextTable& structure, TextTable& rows, const std::shared_ptr<const void>& text) {
    structure = TextTable();
    rows = TextTable();
    rows.keep(text);
}

// Element `index` of a table's array: the column names, the column types, then the rows.
bool parseTableItem(std::string& fault, const std::string& name, TextTable& structure, TextTable& rows,
                    Input& in, std::size_t index) {
    if (index < 2) {
        std::vector<std::string> texts;
        SpecContext context(fault, name, texts);
        if (!picojson::_parse(context, in))
            return false;
        structure.addCopiedRow(texts);
        if (index == 1 && structure[0].size() != structure[1].size()) {
            fault = specFault(name);
            return false;
        }
        return true;
    }
    const std::size_t width = structure[0].size();
    if (PackageInput::readPackedRow(in, rows, width))
        return true;
    std::vector<std::string> row;
    RowContext context(fault, name, index - 2, row, width);
    if (!picojson::_parse(context, in))
        return false;
    rows.addCopiedRow(row);
    return true;
}

bool hasColumnSpecs(std::string& fault, const std::string& name, std::size_t size) {
    if (size >= 2)
        return true;
    fault = "\"" + name + "\" lacks its column names or types";
    return false;
}

// A table's array: the column names, the column types, then the rows.
class TableContext : public RefusingContext {
public:
    TableContext(std::string& fault, const std::string& name, TextTable& structure, TextTable& rows,
                 const std::shared_ptr<const void>& text)
        : RefusingContext(fault), name(name), structure(structure), rows(rows), text(text) {}

    bool parse_array_start() {
        restart(structure, rows, text);
        return true;
    }
    bool parse_array_item(Input& in, std::size_t index) {
        return parseTableItem(fault, name, structure, rows, in, index);
    }
    bool parse_array_stop(std::size_t size) { return hasColumnSpecs(fault, name, size); }

private:
    std::string describeFault() const override { return "\"" + name + "\" is not an array"; }

    const std::string& name;
    TextTable& structure;
    TextTable& rows;
    const std::shared_ptr<const void>& text;
};

// "gameMaster": one member per table; tables of other packages are ignored.
class GameMasterContext : public RefusingContext {
public:
    GameMasterContext(std::string& fault, const ParseCenter::Registry& registry, ParseCenter::SpecMap& specs,
                      std::set<std::string>& found, const std::shared_ptr<const void>& text)
        : RefusingContext(fault), registry(registry), specs(specs), found(found), text(text) {}

    bool parse_object_start() {
        specs.clear();
        found.clear();
        return true;
    }
    bool parse_object_item(Input& in, const std::string& key) {
        if (!registry.count(key))
            return skipValue(in);
        TableContext context(fault, key, specs[ParseCenter::structureName(key)],
                             specs[ParseCenter::detailName(key)], text);
        if (!picojson::_parse(context, in))
            return false;
        found.insert(key);
        return true;
    }

private:
    std::string describeFault() const override { return kNoGameMaster; }

    const ParseCenter::Registry& registry;
    ParseCenter::SpecMap& specs;
    std::set<std::string>& found;
    const std::shared_ptr<const void>& text;
};

class RootContext : public RefusingContext {
public:
    RootContext(std::string& fault, const ParseCenter::Registry& registry, ParseCenter::SpecMap& specs,
                std::set<std::string>& found, const std::shared_ptr<const void>& text)
        : RefusingContext(fault), registry(registry), specs(specs), found(found), text(text) {}

    bool parse_object_start() { return true; }
    bool parse_object_item(Input& in, const std::string& key) {
        if (key != "gameMaster")
            return skipValue(in);
        hasGameMaster = true;
        GameMasterContext context(fault, registry, specs, found, text);
        return picojson::_parse(context, in);
    }

    bool hasGameMaster = false;

private:
    std::string describeFault() const override { return kNoGameMaster; }

    const ParseCenter::Registry& registry;
    ParseCenter::SpecMap& specs;
    std::set<std::string>& found;
    const std::shared_ptr<const void>& text;
};

}  // namespace

ParseCenter::ParseCenter(kMasterType type) {
    for (const sqliteDAO::kTable kind : tablesOf(type))
        registry[sqliteDAO::tableNameOf(kind)] = sqliteDAO::getInstance(kind);
}

// ---- dataParse ------------------------------------------------------------------------------

ParseCenter::~ParseCenter() = default;
ParseCenter::ParseCenter(ParseCenter&&) noexcept = default;
ParseCenter& ParseCenter::operator=(ParseCenter&&) noexcept = default;

bool ParseCenter::finish(const std::string& fault, const std::string& syntax, bool hasGameMaster,
                         const std::set<std::string>& found) {
    std::string first = fault;
    if (first.empty() && syntax.empty()) {
        if (!hasGameMaster)
            first = kNoGameMaster;
        for (const auto& entry : registry) {
            if (first.empty() && !found.count(entry.first))
                first = "the package lacks the table \"" + entry.first + "\"";
        }
    }
    error = first.empty() ? syntax : first;
    if (!error.empty())
        specs.clear();
    return error.empty();
}

bool ParseCenter::dataParse(const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    return dataParse(std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + length));
}

bool ParseCenter::dataParse(Text text) {
    specs.clear();
    error.clear();
    std::string fault;
    std::string syntax;
    std::set<std::string> found;
    const std::shared_ptr<const void> kept = text;
    RootContext root(fault, registry, specs, found, kept);
    const char* first = reinterpret_cast<const char*>(text->data());
    PackageInput in(first, first + text->size());
    if (!picojson::_parse(root, in)) {
        // Worded as picojson words it: the line and the rest of it.
        syntax = "syntax error at line " + std::to_string(in.line()) + " near: ";
        for (int c = in.getc(); c != -1 && c != '\n'; c = in.getc()) {
            if (c >= ' ')
                syntax.push_back(static_cast<char>(c));
        }
    }
    return finish(fault, syntax, root.hasGameMaster, found);
}

// ---- the parse in steps ---------------------------------------------------------------------

// The root object and "gameMaster" are walked here, a member at a time, and every element of a
// table's array is parsed by the same contexts as in one pass. A fault of any kind ends the walk;
// the whole text is then parsed in one pass, which words the fault exactly as dataParse does.
struct ParseCenter::Steps {
    enum class Stage { Root, RootMember, GameMasterMember, TableItem, Done };

    explicit Steps(Text text)
        : text(std::move(text)),
          in(reinterpret_cast<const char*>(this->text->data()),
             reinterpret_cast<const char*>(this->text->data()) + this->text->size()) {}

    Text text;
    PackageInput in;
    Stage stage = Stage::Root;
    bool first = true;  // no member or element of the current object or array read yet
    bool hasGameMaster = false;
    std::set<std::string> found;
    std::string table;
    TextTable* structure = nullptr;  // the table's entries in the spec map
    TextTable* rows = nullptr;
    std::size_t index = 0;
    std::string fault;
};

void ParseCenter::beginParse(Text text) {
    specs.clear();
    error.clear();
    steps = std::make_unique<Steps>(std::move(text));
}

bool ParseCenter::parseStep(std::size_t bytes) {
    if (!steps)
        return true;
    Steps& at = *steps;
    const char* start = at.in.cur();
    using Stage = Steps::Stage;
    // One member or element; false on any fault.
    const auto advance = [&] {
        Input& in = at.in;
        switch (at.stage) {
            case Stage::Root:
                at.stage = Stage::RootMember;
                at.first = true;
                return in.expect('{');
            case Stage::RootMember:
            case Stage::GameMasterMember: {
                const bool root = at.stage == Stage::RootMember;
                // '}' may close the object right after '{' or after a member.
                if (in.expect('}')) {
                    at.stage = root ? Stage::Done : Stage::RootMember;
                    at.first = false;
                    return true;
                }
                if (!at.first && !in.expect(','))
                    return false;
                at.first = false;
                std::string key;
                if (!in.expect('"') || !picojson::_parse_string(key, in) || !in.expect(':'))
                    return false;
                if (root && key == "gameMaster") {
                    at.hasGameMaster = true;
                    specs.clear();
                    at.found.clear();
                    at.stage = Stage::GameMasterMember;
                    at.first = true;
                    return in.expect('{');
                }
                if (root || !registry.count(key))
                    return skipValue(in);
                at.table = key;
                at.structure = &specs[structureName(key)];
                at.rows = &specs[detailName(key)];
                restart(*at.structure, *at.rows, at.text);
                at.index = 0;
                at.stage = Stage::TableItem;
                at.first = true;
                return in.expect('[');
            }
            case Stage::TableItem:
                if (in.expect(']')) {
                    if (!hasColumnSpecs(at.fault, at.table, at.index))
                        return false;
                    at.found.insert(at.table);
                    at.stage = Stage::GameMasterMember;
                    at.first = false;
                    return true;
                }
                if (!at.first && !in.expect(','))
                    return false;
                at.first = false;
                return parseTableItem(at.fault, at.table, *at.structure, *at.rows, in, at.index++);
            case Stage::Done:
                return true;
        }
        return false;
    };
    while (at.stage != Stage::Done) {
        if (!advance()) {
            const std::unique_ptr<Steps> failed = std::move(steps);
            dataParse(failed->text);
            return true;
        }
        if (static_cast<std::size_t>(at.in.cur() - start) >= bytes)
            return false;
    }
    const std::unique_ptr<Steps> done = std::move(steps);
    finish(done->fault, "", done->hasGameMaster, done->found);
    return true;
}
