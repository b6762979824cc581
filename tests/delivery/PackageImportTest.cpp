/*
 * Feeds whole game data packages to the import entry point and checks what ends up in the SQLite
 * tables, in the column lists and in the log. Most tests build a package as JSON text, wrap it
 * with sealed, pass it to LogoScene::onParse through the fixture and read the rows back. The test
 * of JSON forms calls ParseCenter directly, because it compares the parsed texts before a column
 * type can change them. A table of faulty packages then drives one parameterised test: install a
 * good package, import a bad one, and expect the old state to be untouched.
 */
#include <engine/Json.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>

#include "DataModel/ParseCenter.h"
#include "DeliveryHelpers.h"
#include "EngineFixture.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "Scene/LogoScene.h"
#include "Utils/BuildSettings.h"
#include "ZipWriter.h"

namespace {

// A table's array opens with two spec objects, column names and then column types. In both, num
// gives the column count and key_0 to key_(num-1) give the columns by position. The rows that
// follow use the same keys, so key_1 of a talk row is its title.
const std::string kTalkNames = R"({"num":2,"key_0":"talkId","key_1":"title"})";
const std::string kTalkTypes = R"({"num":2,"key_0":"INTEGER PRIMARY KEY NOT NULL","key_1":"TEXT NOT NULL"})";
const std::string kDetailNames = R"({"num":3,"key_0":"id","key_1":"word","key_2":"rate"})";
const std::string kDetailTypes =
    R"({"num":3,"key_0":"INTEGER PRIMARY KEY NOT NULL","key_1":"TEXT NOT NULL","key_2":"REAL NOT NULL"})";

// Each argument is the inside of a JSON array without its brackets, so a caller can leave out a
// spec object or spoil one and the text around it still holds.
std::string talkPackage(const std::string& talk, const std::string& detail) {
    return R"({"gameMaster":{"talk":[)" + talk + R"(],"talk_detail":[)" + detail + "]}}";
}

// The rows are appended with no separator, so they must start with a comma or be empty. An empty
// string gives an array that holds just the two spec objects, which is a valid table without rows.
std::string talkTable(const std::string& rows) {
    return kTalkNames + "," + kTalkTypes + rows;
}

std::string detailTable(const std::string& rows) {
    return kDetailNames + "," + kDetailTypes + rows;
}

// The talk package in force before a bad one arrives.
const std::string kInstalledTalk = talkPackage(talkTable(R"(,{"key_0":1,"key_1":"old talk"})"),
                                               detailTable(R"(,{"key_0":1,"key_1":"old line","key_2":0.5})"));

class PackageImportTest : public EngineFixture {
protected:
    // Goes through the same call as a delivered response and returns its verdict. The response is
    // a local passed by address, so it exists just for the length of that call.
    bool import(const std::vector<char>& body, kMasterType type = kMasterTypeTalk) {
        engine::HttpResponse answer = answerWith(body);
        return LogoScene::onParse(&answer, type);
    }
};

TEST_F(PackageImportTest, EveryPackageOfTheSampleGameImportsAllItsRows) {
    const auto packages = Packer::readPackages(SPARVO_CONTENT_DIR);
    ASSERT_TRUE(packages);
    for (const auto& package : *packages) {
        SCOPED_TRACE(package.name);
        const PackageInfo* info = PackageCatalog::find(package.name);
        ASSERT_TRUE(info);
        ASSERT_TRUE(import(sealed(PackageEncoder::json(package)), static_cast<kMasterType>(info->type)));
        for (const auto& table : package.tables) {
            // The ParseCenter is a temporary that is gone after this statement, while the DAO
            // pointer is used on the next one. The DAOs must therefore outlive the ParseCenter
            // that listed them.
            sqliteDAO* dao = ParseCenter(static_cast<kMasterType>(info->type)).getRegistry().at(table.name);
            EXPECT_EQ(dao->getAllData().size(), table.rows.size()) << table.name;
        }
    }
}

// The packer and the game must agree on which tables make up a package.
TEST_F(PackageImportTest, PackageGroupsMatchThePacker) {
    for (const auto& info : PackageCatalog::packages()) {
        const ParseCenter center(static_cast<kMasterType>(info.type));
        std::vector<std::string> registered;
        for (const auto& entry : center.getRegistry())
            registered.push_back(entry.first);
        // Comparing vectors checks the order too, so the catalog has to list its tables in the
        // order in which the registry iterates.
        EXPECT_EQ(registered, info.tables) << info.name;
    }
    // The count is one past the usable types, and such a type must give an empty registry instead
    // of another package's tables.
    EXPECT_TRUE(ParseCenter(kMasterTypeCount).getRegistry().empty());
}

// A JSON number becomes a text with six decimals, so 3 in the TEXT column title reads back as
// 3.000000, while the string "3" stays 3. The number 12 for talkId reads back as 12, since SQLite
// turns the text into an integer for an INTEGER PRIMARY KEY column. In the first row, key_2 lies
// beyond num and is dropped.
TEST_F(PackageImportTest, ValuesArriveAsTheirTextsAndExtraMembersAreIgnored) {
    const std::string text = talkPackage(
        talkTable(
            R"(,{"key_0":12,"key_1":3,"key_2":"extra"},{"key_0":"13","key_1":"3"},{"key_0":14,"key_1":""})"),
        detailTable(""));
    ASSERT_TRUE(import(sealed(text)));
    const RecordList talks = rowsOf(sqliteDAO::kTableTalk);
    ASSERT_EQ(talks.size(), 3u);
    EXPECT_EQ(talks[0], (Record{{"talkId", "12"}, {"title", "3.000000"}}));
    EXPECT_EQ(talks[1], (Record{{"talkId", "13"}, {"title", "3"}}));
    // An empty text is stored as one, not as NULL, which the column refuses.
    EXPECT_EQ(talks[2], (Record{{"talkId", "14"}, {"title", ""}}));
    // Only its two spec objects: an empty table with the package's columns.
    ASSERT_TRUE(rowsOf(sqliteDAO::kTableTalkDetail).empty());
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kTableTalkDetail)->getColumnNames(),
              (std::vector<std::string>{"id", "word", "rate"}));
}

// Rows as the packer writes them take a quicker path than rows in any other JSON form; both must
// give the same texts.
TEST_F(PackageImportTest, RowsReadTheSameInEveryJsonForm) {
    // Each row goes into talk_detail, which has three columns, and texts holds the expected values
    // in column order, whatever the order of the members. When a key appears twice the last one
    // wins, so key_1 ends as "again". The 19-digit number lies where doubles are 256 apart, hence
    // the changed last digits.
    const struct {
        const char* row;
        std::vector<std::string> texts;
    } cases[] = {
        {R"({"key_0":7,"key_1":"line","key_2":-1.5e2})", {"7.000000", "line", "-150.000000"}},
        {R"({ "key_0" : 7 ,"key_1":"line", "key_2":-1.5e2 })", {"7.000000", "line", "-150.000000"}},
        {R"({"key_2":-150,"key_1":"line","key_0":7})", {"7.000000", "line", "-150.000000"}},
        {R"({"key_0":"7","key_1":"a\/b \"q\"\u3042","key_2":0.25})", {"7", "a/b \"q\"\u3042", "0.250000"}},
        {R"({"key_0":1,"key_1":"x","key_2":2,"key_3":"extra"})", {"1.000000", "x", "2.000000"}},
        {R"({"key_0":1,"key_1":"x","key_2":2,"key_1":"again"})", {"1.000000", "again", "2.000000"}},
        // Integers of up to 15 digits skip the conversion to a double and back; longer ones
        // round as a double does.
        {R"({"key_0":-0,"key_1":"","key_2":123456789012345})", {"-0.000000", "", "123456789012345.000000"}},
        {R"({"key_0":1234567890123456789,"key_1":"x","key_2":-90})",
         {"1234567890123456768.000000", "x", "-90.000000"}},
        // Strings are scanned eight bytes at a time: an escape or the end at every offset.
        {R"({"key_0":1,"key_1":"abcdefghi\"jklmnopq","key_2":0})",
         {"1.000000", "abcdefghi\"jklmnopq", "0.000000"}},
        {R"({"key_0":1,"key_1":"abcdefgh","key_2":0})", {"1.000000", "abcdefgh", "0.000000"}},
        {R"({"key_0":1,"key_1":"ベンチマーク用のセリフ","key_2":0})",
         {"1.000000", "ベンチマーク用のセリフ", "0.000000"}},
        {R"({"key_0":1,"key_1":"\u3042\u3044\u3046 plain tail \\ end","key_2":0})",
         {"1.000000", "\u3042\u3044\u3046 plain tail \\ end", "0.000000"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.row);
        const std::string text = talkPackage(talkTable(""), detailTable(std::string(",") + test.row));
        ParseCenter center(kMasterTypeTalk);
        ASSERT_TRUE(center.dataParse(text.data(), text.size())) << center.getError();
        EXPECT_EQ(center.getSpecMap().at(ParseCenter::detailName("talk_detail")), TextRows{test.texts});
    }
    // In order: a number too large for a double, a null, a missing column, a key that resembles
    // key_0 but is not equal to it, and a raw tab inside a string, which JSON allows only in
    // escaped form.
    for (const char* bad :
         {R"({"key_0":1e999,"key_1":"x","key_2":1})", R"({"key_0":1,"key_1":null,"key_2":1})",
          R"({"key_0":1,"key_1":"x"})", R"({"key_00":1,"key_1":"x","key_2":1})",
          "{\"key_0\":1,\"key_1\":\"tab\there\",\"key_2\":1}"}) {
        SCOPED_TRACE(bad);
        const std::string text = talkPackage(talkTable(""), detailTable(std::string(",") + bad));
        ParseCenter center(kMasterTypeTalk);
        EXPECT_FALSE(center.dataParse(text.data(), text.size()));
        // The talk table in the same text is valid, yet nothing of it may remain: after a failure
        // the map is empty, not half filled.
        EXPECT_TRUE(center.getSpecMap().empty());
    }
}

// The second package calls key_1 "name" instead of "title". The table has to take the new columns,
// and the row with talkId 1 must be gone, because an import replaces a table's content and does
// not merge into it.
TEST_F(PackageImportTest, ANewColumnLayoutReplacesTheOld) {
    ASSERT_TRUE(import(sealed(kInstalledTalk)));
    const std::string renamed = R"({"num":2,"key_0":"talkId","key_1":"name"})";
    ASSERT_TRUE(import(
        sealed(talkPackage(renamed + "," + kTalkTypes + R"(,{"key_0":2,"key_1":"new"})", detailTable("")))));
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalk), (RecordList{{{"talkId", "2"}, {"name", "new"}}}));
}

TEST_F(PackageImportTest, TablesAreReplacedInNameOrder) {
    const auto packages = Packer::readPackages(SPARVO_CONTENT_DIR);
    ASSERT_TRUE(packages);
    // Indexing by type relies on readPackages returning the packages in the order of the
    // kMasterType values.
    const MasterPackage& setting = (*packages)[kMasterTypeSetting];
    // Drops what was logged earlier, so the statements collected below come from this import
    // alone.
    clearLog();
    ASSERT_TRUE(import(sealed(PackageEncoder::json(setting)), kMasterTypeSetting));
    std::vector<std::string> created;
    for (const auto& [level, line] : logLines) {
        // A new table gets its final name through a rename, so the order of the logged renames is
        // the order in which the tables were replaced.
        const auto at = line.find(" RENAME TO ");
        // The marker is 11 characters long, so the name starts at + 11. Taking 12 off the length
        // also drops the closing character of the statement: from " RENAME TO talk;" this leaves
        // "talk".
        if (line.rfind("SQL : ", 0) == 0 && at != std::string::npos)
            created.push_back(line.substr(at + 11, line.size() - at - 12));
    }
    const std::vector<std::string> expected = PackageCatalog::find("setting")->tables;
    EXPECT_EQ(created, expected);
    EXPECT_TRUE(std::is_sorted(created.begin(), created.end()));
}

// One faulty response. The name becomes part of a test name, so it must be unique and free of
// spaces and punctuation.
struct BadPackage {
    const char* name;
    std::vector<char> body;
    const char* reason;  // part of the one error line
};

// A well-formed archive whose single entry has zero bytes, unlike the EmptyBody case, where there
// is no archive at all. If the build fails, the result is an empty body, which is refused for a
// different reason.
std::vector<char> emptyEntry() {
    const auto archive = ZipWriter::build({{"talk.json", {}}});
    return archive ? std::vector<char>(archive->begin(), archive->end()) : std::vector<char>();
}

// Deep enough to exhaust the stack of a parser that does not count its depth.
std::string deeplyNested() {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += R"({"a":)";
    // Closes as many braces as were opened, so the text is balanced and its depth is the one thing
    // that can get it refused.
    return text + "1" + std::string(100000, '}');
}

// Apart from the fault under test, the contents are kept valid, so that the reason found in the
// log belongs to that fault. The good rows use key 2 and new texts, unlike the installed ones, so
// a partly applied import would show up. Rows are counted from 0 after the two spec objects, which
// makes the third array element "row 0".
std::vector<BadPackage> makeBadPackages() {
    const std::string row = R"(,{"key_0":2,"key_1":"new talk"})";
    const std::string goodDetail = detailTable(R"(,{"key_0":2,"key_1":"new line","key_2":1})");
    return {
        {"EmptyBody", {}, "not a zip archive"},
        {"NotAnArchive", bytesOf("PK\3\4 but no archive"), "not a zip archive"},
        {"EmptyEntry", emptyEntry(), "empty"},
        {"Truncated",
         [] {
             auto body = sealed(kInstalledTalk);
             // A zip archive keeps its directory at the end, so half of the bytes is no longer a
             // readable archive.
             body.resize(body.size() / 2);
             return body;
         }(),
         "not a zip archive"},
        {"Unmasked",
         [] {
             // The archive itself opens, but its entry never went through sealed, so undoing the
             // mask on plain JSON yields something that does not parse.
             const auto archive =
                 ZipWriter::build({{"talk.json", {kInstalledTalk.begin(), kInstalledTalk.end()}}});
             return std::vector<char>(archive->begin(), archive->end());
         }(),
         "syntax error"},
        {"SyntaxError", sealed(kInstalledTalk.substr(0, 40)), "syntax error"},
        {"HugeNumber", sealed(talkPackage(talkTable(R"(,{"key_0":1e999,"key_1":"x"})"), goodDetail)),
         "beyond the range"},
        {"DeeplyNestedExtraMember",
         sealed(talkPackage(talkTable(R"(,{"key_0":2,"key_1":"x","extra":)" + deeplyNested() + "}"),
                            goodDetail)),
         "syntax error"},
        {"NotAnObject", sealed("[1,2]"), "gameMaster"},
        {"NoGameMaster", sealed(R"({"master":{}})"), "gameMaster"},
        {"LacksATable", sealed(R"({"gameMaster":{"talk":[)" + talkTable(row) + "]}}"), "talk_detail"},
        {"TableNotAnArray", sealed(R"({"gameMaster":{"talk":{},"talk_detail":[]}})"), "not an array"},
        {"OnlyNames", sealed(talkPackage(kTalkNames, goodDetail)), "lacks its column names"},
        {"NoNum",
         sealed(talkPackage(R"({"key_0":"talkId","key_1":"title"},)" + kTalkTypes + row, goodDetail)),
         "malformed"},
        {"NumAsText",
         sealed(
             talkPackage(R"({"num":"2","key_0":"talkId","key_1":"title"},)" + kTalkTypes + row, goodDetail)),
         "malformed"},
        {"MissingKey",
         sealed(talkPackage(R"({"num":3,"key_0":"talkId","key_1":"title"},)" + kTalkTypes + row, goodDetail)),
         "malformed"},
        {"KeyNotAString",
         sealed(talkPackage(R"({"num":2,"key_0":"talkId","key_1":7},)" + kTalkTypes + row, goodDetail)),
         "malformed"},
        {"RowLacksAColumn", sealed(talkPackage(talkTable(R"(,{"key_0":2})"), goodDetail)), "row 0"},
        {"RowValueNull", sealed(talkPackage(talkTable(R"(,{"key_0":2,"key_1":null})"), goodDetail)), "row 0"},
        {"RowValueBoolean", sealed(talkPackage(talkTable(R"(,{"key_0":true,"key_1":"x"})"), goodDetail)),
         "row 0"},
        {"RowNotAnObject", sealed(talkPackage(talkTable(R"(,[2,"x"])"), goodDetail)), "row 0"},
        // The first table is already in place when the second fails: everything rolls back.
        {"SecondTableFailsToFill",
         sealed(talkPackage(talkTable(row), detailTable(R"(,{"key_0":5,"key_1":"a","key_2":1},)"
                                                        R"({"key_0":5,"key_1":"b","key_2":1})"))),
         "could not be replaced"},
        {"UnsafeTypeClause",
         sealed(talkPackage(
             kTalkNames + R"(,{"num":2,"key_0":"INTEGER); DROP TABLE player; --","key_1":"TEXT"})" + row,
             goodDetail)),
         "could not be replaced"},
        // Stack overflow in a backtracking matcher, on every boot until the server changed.
        {"HugeTypeClause",
         sealed(talkPackage(
             kTalkNames + R"(,{"num":2,"key_0":"INTEGER PRIMARY KEY NOT NULL","key_1":"TEXT DEFAULT ')" +
                 std::string(200000, 'x') + R"('"})" + row,
             goodDetail)),
         "at most 256 characters"},
        {"ColumnNameNotAnIdentifier",
         sealed(talkPackage(R"({"num":2,"key_0":"talkId","key_1":"ti\"tle; x"},)" + kTalkTypes + row,
                            goodDetail)),
         "is not made of letters, digits"},
    };
}

// Built once: the test names need them too.
const std::vector<BadPackage>& badPackages() {
    // The suite below needs the size and the names while tests are being registered, before any
    // fixture is set up. Building the cases must therefore not depend on the fixture.
    static const std::vector<BadPackage> cases = makeBadPackages();
    return cases;
}

class BadPackageTest : public PackageImportTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BadPackageTest, ImportsNothingAndSaysWhyOnce) {
    const BadPackage bad = badPackages()[GetParam()];
    ASSERT_TRUE(import(sealed(kInstalledTalk)));
    // Snapshots of the good import. They are compared after the bad one, so this holds for
    // whatever the installed package contains.
    const RecordList talks = rowsOf(sqliteDAO::kTableTalk);
    const RecordList lines = rowsOf(sqliteDAO::kTableTalkDetail);
    // The good import may have logged lines too, and the count of errors below must cover the bad
    // import alone.
    clearLog();
    EXPECT_FALSE(import(bad.body));
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalk), talks);
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalkDetail), lines);
    // The DAO's column list has to stay in step with the table that is still in place.
    // ColumnNameNotAnIdentifier, for example, brings a different second name, which must not
    // stick.
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kTableTalk)->getColumnNames(),
              (std::vector<std::string>{"talkId", "title"}));
    // Exactly one line: a failure reported again at an outer level would make this 2.
    EXPECT_EQ(countLogged("onParse[4] error: "), 1);
    EXPECT_TRUE(logged(bad.reason)) << bad.reason;
}

// The parameter is an index into badPackages, from 0 up to but not including its size. The
// generator turns it into the case's name, so a failing run shows Truncated instead of a number.
INSTANTIATE_TEST_SUITE_P(Packages, BadPackageTest, ::testing::Range<size_t>(0, badPackages().size()),
                         [](const auto& info) { return std::string(badPackages()[info.param].name); });

}  // namespace

namespace {

// The same package imports in the tests above, so the lowered limit is what makes it fail here.
TEST_F(PackageImportTest, AnEntryLargerThanTheSettingsLimitIsRefusedBeforeItIsInflated) {
    const std::string settings = writableDir + "settings.json";
    {
        std::ifstream in(BuildSettings::developmentSettingsPath());
        picojson::value root;
        ASSERT_TRUE(engine::parseJson(root, in).empty());
        // Starts from the development settings and overrides one member, so the remaining settings
        // are still present when the file is loaded. picojson keeps numbers as doubles, hence
        // 64.0.
        root.get<picojson::object>()["zip_entry_limit_bytes"] = picojson::value(64.0);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load reads it.
        std::ofstream(settings) << root.serialize();
    }
    ASSERT_TRUE(BuildSettings::load(settings));
    // Confirms that the new limit is in force. Without this check, a refusal below could not be
    // put down to it.
    EXPECT_EQ(BuildSettings::get().zipEntryLimitBytes, 64u);
    EXPECT_FALSE(import(sealed(kInstalledTalk)));
}

}  // namespace
