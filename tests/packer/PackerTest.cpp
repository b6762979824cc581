/*
 * Runs the packer on the sample content, or on a copy with one text replaced, and inspects the
 * files it writes. Results are opened through the same layers the packer puts on, then compared
 * with the catalog, the source files or a second run. Faulty sources are judged by the return
 * value, the log and the absence of output. The fixture derives mask and paths from the
 * development build settings, and tests change its options before they call the packer.
 */
#include <engine/Json.h>
#include <engine/ZipReader.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineFixture.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector.
std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Undoes the delivery layers the way the game does: zip, first entry, mask, JSON.
picojson::value openDelivered(const fs::path& path, std::uint8_t mask) {
    const auto bytes = readFile(path);
    auto reader = engine::ZipReader::open(bytes.data(), bytes.size());
    // An unreadable archive gives a null JSON value without recording a failure here; the callers'
    // type checks have to notice it.
    if (!reader)
        return {};
    std::vector<std::uint8_t> text = reader->entryData(reader->firstEntryName()).takeBytes();
    // The mask lies on the JSON text inside the archive, not on the archive itself, so it can come
    // off only after unzipping.
    PackageMask::apply(text, mask);
    picojson::value document;
    const std::string error = engine::parseJson(
        document, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    EXPECT_EQ(error, "") << path;
    return document;
}

// A names or types object: "num" and the strings key_0 .. key_(num-1).
std::vector<std::string> specStrings(const picojson::value& spec) {
    std::vector<std::string> strings;
    // The object test has to come first, because get() by key is valid only on an object. A
    // missing "num" reads as null and gives an empty list.
    if (!spec.is<picojson::object>() || !spec.get("num").is<double>())
        return strings;
    const auto count = static_cast<int>(spec.get("num").get<double>());
    for (int i = 0; i < count; ++i) {
        const picojson::value& value = spec.get("key_" + std::to_string(i));
        // A gap empties the whole list: "num" of 3 without key_1 returns nothing rather than a
        // single string, so the callers' size checks fail clearly.
        if (!value.is<std::string>())
            return {};
        strings.push_back(value.get<std::string>());
    }
    return strings;
}

class PackerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs with options
        // built from settings that did not load.
        ASSERT_TRUE(BuildSettings::load(BuildSettings::developmentSettingsPath()));
        options.sourceDir = SPARVO_CONTENT_DIR;
        options.outDir = writableDir + "out";
        options.mask = BuildSettings::get().packageMask;
        // The output paths come from the configured URLs, so a file lands where a server with
        // outDir as its root would find it.
        options.campaignPath = Packer::urlPath(BuildSettings::get().campaignUrl);
        options.ownAppId = BuildSettings::get().crosslaneAppId;
        options.wallPagePath = Packer::urlPath(BuildSettings::get().wallUrl);
    }

    // A copy of the content folder whose file is changed by replacing one text with another.
    std::string contentWith(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path copy = writableDir + "content";
        // The copy is rebuilt on every call. fs::copy refuses to overwrite existing files by
        // default, and an earlier edit must not leak into the next case.
        fs::remove_all(copy);
        fs::copy(SPARVO_CONTENT_DIR, copy, fs::copy_options::recursive);
        const auto bytes = readFile(copy / file);
        std::string text(bytes.begin(), bytes.end());
        const auto at = text.find(from);
        // Stops an edit from going stale: if the content no longer holds the text, the test fails
        // instead of packing unchanged sources. Only the first occurrence is replaced.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the packer reads it.
        std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << text;
        return copy.string();
    }

    PackerOptions options;
};

TEST_F(PackerTest, EveryPackageDecodesIntoTheTablesOfItsGroup) {
    ASSERT_TRUE(Packer::run(options));
    for (const auto& info : PackageCatalog::packages()) {
        SCOPED_TRACE(info.name);
        const picojson::value document =
            openDelivered(fs::path(options.outDir) / "prd" / info.fileName(), options.mask);
        ASSERT_TRUE(document.get("gameMaster").is<picojson::object>());
        const auto& tables = document.get("gameMaster").get<picojson::object>();
        // Equal counts, together with the lookup of each name below, leave no room for a table the
        // catalog does not list.
        ASSERT_EQ(tables.size(), info.tables.size());
        for (const auto& name : info.tables) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(tables.count(name) && tables.at(name).is<picojson::array>());
            const auto& array = tables.at(name).get<picojson::array>();
            // Element 0 holds the column names and element 1 the types; data rows start at index
            // 2. A table without rows is accepted.
            ASSERT_GE(array.size(), 2u);
            const auto names = specStrings(array[0]);
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(specStrings(array[1]).size(), names.size());
            for (std::size_t r = 2; r < array.size(); ++r) {
                ASSERT_TRUE(array[r].is<picojson::object>());
                // The size check rules out extra keys, while the loop below finds missing ones: a
                // missing key reads as null, which is neither string nor number.
                EXPECT_EQ(array[r].get<picojson::object>().size(), names.size()) << "row " << r;
                for (std::size_t c = 0; c < names.size(); ++c) {
                    const picojson::value& cell = array[r].get("key_" + std::to_string(c));
                    EXPECT_TRUE(cell.is<std::string>() || cell.is<double>())
                        << "row " << r << " " << names[c];
                }
            }
        }
    }
}

TEST_F(PackerTest, SubMasterAnnouncesTheVersionOfEveryOtherPackage) {
    auto packages = Packer::readPackages(SPARVO_CONTENT_DIR);
    ASSERT_TRUE(packages);
    ASSERT_TRUE(Packer::run(options));
    const picojson::value master =
        openDelivered(fs::path(options.outDir) / "prd/master.json.encrypted.zip", options.mask);
    const auto& rows = master.get("gameMaster").get("subMaster").get<picojson::array>();
    const auto names = specStrings(rows[0]);
    // Two header elements plus one row for each package other than the master itself.
    ASSERT_EQ(rows.size(), 2u + 5u);
    const std::vector<std::string> expected = {"install_app", "setting", "word", "talk", "story"};
    // The id ties three lists together: type 2 is rows[3], expected[1] and (*packages)[2].
    // Reordering the packages therefore breaks the announced versions, and this test with them.
    for (std::size_t type = 1; type <= 5; ++type) {
        std::map<std::string, picojson::value> row;
        // Cells are looked up by column name, so the test does not depend on the column order of
        // subMaster.
        for (std::size_t c = 0; c < names.size(); ++c)
            row[names[c]] = rows[type + 1].get("key_" + std::to_string(c));
        EXPECT_EQ(row["id"].get<double>(), static_cast<double>(type));
        EXPECT_EQ(row["name"].get<std::string>(), expected[type - 1]);
        EXPECT_EQ(row["masterVer"].get<double>(), (*packages)[type].version);
        EXPECT_EQ(row["ver"].get<std::string>(), (*packages)[type].appVersion);
    }
}

TEST_F(PackerTest, TheSameSourcesGiveTheSameBytes) {
    ASSERT_TRUE(Packer::run(options));
    // Kept because outDir is pointed at a second folder for the next run, leaving both results on
    // disk to compare.
    const std::string first = options.outDir;
    options.outDir = writableDir + "again";
    ASSERT_TRUE(Packer::run(options));
    // The count proves that the loop really met the expected files; an empty tree would otherwise
    // compare as equal.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        EXPECT_EQ(readFile(entry.path()), readFile(options.outDir / fs::relative(entry.path(), first)))
            << entry.path();
    }
    // The six packages, the campaign file, the wall page, its jQuery and the pictures beside the page.
    EXPECT_EQ(files, 9 + static_cast<int>(Packer::wallPageCompanions(SPARVO_CONTENT_DIR).value().size()));
}

TEST_F(PackerTest, TheCampaignFileGoesWhereTheCampaignUrlPoints) {
    ASSERT_TRUE(Packer::run(options));
    // The path is written out rather than taken from options.campaignPath, so a wrong derivation
    // from the URL would show. The campaign file carries the same zip and mask layers as the
    // packages.
    const picojson::value campaign =
        openDelivered(fs::path(options.outDir) / "campaign/crosslane.json.encrypted.zip", options.mask);
    EXPECT_TRUE(campaign.get("apps").is<picojson::array>());
    // The list of apps may be empty, but there must be at least one campaign.
    EXPECT_FALSE(campaign.get("campaigns").get<picojson::array>().empty());
}

TEST_F(PackerTest, TheWallPageAndItsJqueryGoWhereTheWallUrlPoints) {
    ASSERT_TRUE(Packer::run(options));
    const fs::path wall = fs::path(options.outDir) / "wall";
    EXPECT_EQ(readFile(wall / "index.html"), readFile(fs::path(SPARVO_CONTENT_DIR) / "web/wall/index.html"));
    EXPECT_EQ(readFile(wall / "jquery.min.js"), readFile(Packer::jqueryPath()));
    // Two missing or empty files would satisfy the comparison above, so a minimum size is required
    // as well.
    EXPECT_GT(fs::file_size(wall / "jquery.min.js"), 10000u);
    const auto pictures = Packer::wallPageCompanions(SPARVO_CONTENT_DIR);
    ASSERT_TRUE(pictures);
    EXPECT_FALSE(pictures->empty());
    for (const std::string& picture : *pictures)
        EXPECT_EQ(readFile(wall / picture), readFile(fs::path(SPARVO_CONTENT_DIR) / "web/wall" / picture))
            << picture;
}

// A web server may serve the folder while it is written: the master package, which names the
// others' versions, must be the last file to change.
TEST_F(PackerTest, TheMasterPackageIsWrittenAfterEveryFileItCouldName) {
    // A non-empty folder in the place of the master file makes the final move fail for that one
    // file and leaves the others unaffected.
    fs::create_directories(fs::path(options.outDir) / "prd/master.json.encrypted.zip/taken");
    EXPECT_FALSE(Packer::run(options));
    EXPECT_TRUE(logged("cannot move"));
    // If the master were moved earlier, the run would stop with some of these files missing.
    for (const auto& info : PackageCatalog::packages()) {
        if (info.name != "master") {
            EXPECT_TRUE(fs::is_regular_file(fs::path(options.outDir) / "prd" / info.fileName())) << info.name;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(options.outDir) / options.campaignPath));
    EXPECT_TRUE(fs::is_regular_file(fs::path(options.outDir) / options.wallPagePath));
}

TEST_F(PackerTest, UrlPathIsWhatFollowsTheHost) {
    // The result has no leading slash. It is joined to outDir, and an absolute right-hand path
    // would replace the folder instead of extending it.
    EXPECT_EQ(Packer::urlPath("http://127.0.0.1:8080/campaign/crosslane.json.encrypted.zip"),
              "campaign/crosslane.json.encrypted.zip");
    // The query is cut off, as it is no part of the file's name.
    EXPECT_EQ(Packer::urlPath("https://cdn.example/a/b.zip?v=2"), "a/b.zip");
    EXPECT_EQ(Packer::urlPath("http://127.0.0.1:8080/"), "");
    EXPECT_EQ(Packer::urlPath("http://127.0.0.1:8080"), "");
}

TEST_F(PackerTest, FaultySourcesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* logLine;
    };
    // The search texts include the spacing and line breaks of the content files, so reformatting
    // those files means updating the cases too.
    const std::vector<Case> cases = {
        {"master/master.json", "\"TEXT NOT NULL\"", "\"TEXT); DROP TABLE player; --\"",
         "is not a plain type clause"},
        {"master/master.json", "[\"targetVer\",", "[\"target Ver\",", "is not made of letters, digits"},
        {"master/master.json", "[1, \"0\", \"OFF\"", "[1, 0, \"OFF\"", "value of the wrong kind"},
        {"master/master.json", "[1, \"0\", \"OFF\", \"OFF\", \"OFF\", \"OFF\"]", "[1, \"0\", \"OFF\"]",
         "must be an array of 6 cells"},
        {"master/master.json", "[\"masterVer\", \"INTEGER NOT NULL\"]\n      ]",
         "[\"masterVer\", \"INTEGER NOT NULL\"]\n      ], \"rows\": [[1, \"x\", \"1.0.0\", 1]]",
         "columns only"},
        {"master/app.json", "[2, ", "[1, ", "repeats the key 1"},
        {"master/app.json", "\"application\"", "\"applications\"", "does not belong to the package \"app\""},
        {"master/app.json", "\"version\": 1,", "", "\"version\" must be a whole number"},
        {"master/talk.json", "\"tables\": {", "\"tables\": {{", "syntax error"},
        {"campaign/campaign.json", "\"setting\": \"1\"", "\"setting\": 1",
         "\"setting\" is missing or of the wrong kind"},
        {"campaign/campaign.json", "\"targetId\": \"sparvo-taiso\"", "\"targetId\": \"nobody\"",
         "\"targetId\""},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(std::string(fault.file) + ": " + fault.to);
        // Log and output folder are cleared for each case, so neither a message nor a folder from
        // the previous one can decide the result.
        clearLog();
        fs::remove_all(options.outDir);
        options.sourceDir = contentWith(fault.file, fault.from, fault.to);
        EXPECT_FALSE(Packer::run(options));
        EXPECT_TRUE(logged(fault.logLine));
        // The folder itself must not exist, which means all sources are checked before the first
        // write.
        EXPECT_FALSE(fs::exists(options.outDir));
    }
}

// The game imports such a column as NULL; the author hears of it before the package ships.
TEST_F(PackerTest, ATypeTheImportDoesNotBindWarnsOncePerColumnAndPacks) {
    // Changes two neighbouring columns in one replacement, since the helper restores the content
    // on every call and a second edit would undo the first.
    options.sourceDir =
        contentWith("master/master.json",
                    "[\"d_masterRead\", \"TEXT NOT NULL\"],\n        [\"debug\", \"TEXT NOT NULL\"]",
                    "[\"d_masterRead\", \"TEXT\"],\n        [\"debug\", \"INTEGER DEFAULT 0\"]");
    clearLog();
    ASSERT_TRUE(Packer::run(options));
    // Exactly two, one for each altered column.
    EXPECT_EQ(countLogged("which the import does not bind"), 2);
    EXPECT_TRUE(logged("column \"d_masterRead\" has type \"TEXT\", which the import does not bind"));
    EXPECT_TRUE(logged("column \"debug\" has type \"INTEGER DEFAULT 0\", which the import does not bind"));
    const picojson::value master =
        openDelivered(fs::path(options.outDir) / "prd/master.json.encrypted.zip", options.mask);
    const auto& base = master.get("gameMaster").get("base").get<picojson::array>();
    // Index 5 is "debug", counted from 0. The odd type is packed as written and the cell keeps its
    // "OFF": the warning changes nothing in the output.
    EXPECT_EQ(specStrings(base[1])[5], "INTEGER DEFAULT 0");
    EXPECT_EQ(base[2].get("key_5").get<std::string>(), "OFF");
}

TEST_F(PackerTest, SyntheticTalkPackageHasTheChosenNumberOfLines) {
    auto packages = Packer::readPackages(SPARVO_CONTENT_DIR, 1005);
    ASSERT_TRUE(packages);
    // Index 4 is the talk package, matching its id in subMaster.
    MasterPackage& talk = (*packages)[4];
    const auto& lines = talk.findTable("talk_detail")->rows;
    ASSERT_EQ(lines.size(), 1005u);
    // Each talk takes ten lines, so 1005 lines make 100 full talks and a last one of five.
    EXPECT_EQ(talk.findTable("talk")->rows.size(), 101u);
    EXPECT_EQ(std::get<std::string>(lines[0][1]), "100000");
    // The tenth line is the opening route with ".1" added nine times; the next line starts a new
    // talk.
    EXPECT_EQ(std::get<std::string>(lines[9][1]), "100000.1.1.1.1.1.1.1.1.1");
    EXPECT_EQ(std::get<std::string>(lines[10][1]), "100001");
    // Only the talk package changes.
    auto authored = Packer::readPackages(SPARVO_CONTENT_DIR);
    EXPECT_EQ(PackageEncoder::json((*packages)[5]), PackageEncoder::json((*authored)[5]));
}

}  // namespace
