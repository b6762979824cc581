// The sample game's assets against what its scene files and master data name: every picture and
// sound there, each bare name in one search-path folder only, and every file packaged scrambled.
#include <engine/AssetManager.h>
#include <engine/CSLoader.h>
#include <engine/FileUtils.h>
#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "GameFixture.h"
#include "Utils/BuildSettings.h"

namespace {

namespace fs = std::filesystem;

// Compares the readable asset sources with what the launched game can open. Scene files and master
// tables are parsed with picojson, the names they hold are gathered in sets so that a repeated
// name is checked once, and the fixture then looks the names up through the game's own FileUtils.
// That lookup works only after launch(), which sets the search paths. Other tests use the same
// helpers to compare talk backgrounds, measure the title card's boxes, look for names held twice
// and undo the packaging byte by byte.
const fs::path kSources = SPARVO_ASSET_SOURCE_DIR;

// The sounds the game plays by fixed name: music, effects and voices.
const char* const kSounds[] = {
    "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt", "37252beac35f96e589031bfec0401f5f07106cd2.txt",
    "cd9f8aee869007cddc3d78cd40cfd97690e57f17.txt", "4824169412d31f1018fb9fb470992132b9d096a1.txt",
    "eeb7ef9ae318d36aca3406a322e85f19879d81b8.png", "8e353ce3b9fa0c7d961451c62286d485867ce614.png",
    "bbbf3658713612d22ccf3074f52ad3790ef1c105.txt", "30378a5aef491c701523ecae907737c23e68588e.txt",
    "dcbad3df578ea851ae8e2b534f4bb2c925fbba15.txt", "c9019aa0476ee31df8835374371f668cac927fb1.txt",
    "702e314332f66cabbadec40e1e832cd73b2dd786.txt",
};

// Pictures the code names itself.
const char* const kFixedPictures[] = {
    "chara_comment_color/chara_comment_01.png",
    "chara_comment_color/chara_comment_02.png",
    "chara_comment_color/chara_comment_03.png",
    "chara_comment_color/chara_comment_04.png",
    "chara_comment_color/chara_NameLine_01.png",
    "chara_comment_color/chara_NameLine_02.png",
    "chara_comment_color/chara_NameLine_03.png",
    "material/album_story/story_00.jpg",
    "csb/houseWall/wall_header.jpg",
    "csb/pelu_UI/res/images/people_sprite.plist",
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string and no error here, so callers notice it
    // later: the JSON parser rejects empty text, and the packaging test compares sizes.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

picojson::value readJson(const fs::path& path) {
    picojson::value value;
    const std::string error = picojson::parse(value, readText(path));
    // An ASSERT cannot be used in a function that returns a value, so a parse error is recorded as
    // a failure and the caller still gets whatever was parsed.
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return value;
}

// The rows of one master table as column → text, read from the readable sources.
std::vector<std::map<std::string, std::string>> masterRows(const std::string& package,
                                                           const std::string& table) {
    const picojson::value root = readJson(fs::path(SPARVO_CONTENT_DIR) / "master" / (package + ".json"));
    const picojson::value& source = root.get("tables").get(table);
    std::vector<std::string> columns;
    // Each column is itself an array whose first element is the name; the position in this list is
    // the position of the cell in every row.
    for (const auto& column : source.get("columns").get<picojson::array>())
        columns.push_back(column.get(0).to_str());
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& row : source.get("rows").get<picojson::array>()) {
        std::map<std::string, std::string>& record = rows.emplace_back();
        // Cells are matched to columns by index and turned into text, so the number 0 reads as
        // "0". That is why the tests below compare with strings.
        for (size_t i = 0; i < columns.size(); ++i)
            record[columns[i]] = row.get(i).to_str();
    }
    return rows;
}

class ContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The root has to be in place before launch(), because the game starts reading its assets
        // there.
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        launch();  // the game's own reader and search paths
    }
    void TearDown() override {
        // The asset manager is a singleton and outlives the fixture, so the root set above would
        // otherwise carry over into the next test.
        engine::AssetManager::getInstance().setRoot("");
        GameFixture::TearDown();
    }
    engine::FileUtils& files() const { return *engine::FileUtils::getInstance(); }
    // The lookup returns an empty path for a name it cannot find in the search paths.
    bool exists(const std::string& name) const { return !files().fullPathForFilename(name).empty(); }

    static std::vector<std::string> sources(const std::string& extension = "") {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
            // The extension is compared with its dot, as in ".csb", and an empty argument takes
            // every regular file. Names are relative to the source folder, so the same string also
            // finds the packaged copy and works with the game's reader.
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
                names.push_back(fs::relative(entry.path(), kSources).string());
        }
        return names;
    }
};

// Picture and file names in a scene file's node tree.
void collectNames(const picojson::value& node, std::set<std::string>& names) {
    // Ends the recursion on anything that is not an object, including the null value left by a
    // file that failed to parse.
    if (!node.is<picojson::object>())
        return;
    for (const char* key : {"image", "pressed", "disabled", "file"}) {
        // Absent keys, values of another type and empty strings name no file. For {"image":
        // "a.png", "children": [{"file": "b.csb"}]} the set ends up with a.png and b.csb.
        if (node.contains(key) && node.get(key).is<std::string>() &&
            !node.get(key).get<std::string>().empty())
            names.insert(node.get(key).get<std::string>());
    }
    for (const char* key : {"nodes", "children"}) {
        if (node.contains(key) && node.get(key).is<picojson::array>()) {
            for (const auto& child : node.get(key).get<picojson::array>())
                collectNames(child, names);
        }
    }
}

TEST_F(ContentTest, EveryPictureAndFileThatASceneFileNamesExists) {
    const auto scenes = sources(".csb");
    // Without a single scene the loop below would pass without checking anything.
    ASSERT_FALSE(scenes.empty());
    for (const auto& scene : scenes) {
        std::set<std::string> names;
        collectNames(readJson(kSources / scene), names);
        for (const auto& name : names)
            EXPECT_TRUE(exists(name)) << scene << " names " << name;
    }
}

TEST_F(ContentTest, EveryPictureThatTheMasterDataNamesExists) {
    std::set<std::string> names(std::begin(kFixedPictures), std::end(kFixedPictures));
    for (const auto& chara : masterRows("setting", "chara")) {
        names.insert(chara.at("image_talkBG"));
        names.insert("material/album_history/" + chara.at("image_historyBG"));
        names.insert("material/album_history/" + chara.at("thumbnail_history"));
    }
    for (const auto& item : masterRows("setting", "item")) {
        // Only items marked as album entries must have a thumbnail in the listener folder.
        if (item.at("isAlbum") != "0")
            names.insert("csb/material/listener/" + item.at("thumbnail"));
    }
    for (const auto& talk : masterRows("talk", "talk")) {
        names.insert("material/album_sparvo/" + talk.at("listIcon"));
        names.insert("material/album_sparvo/" + talk.at("thumbnail"));
        names.insert("material/story/" + talk.at("sparvo_image"));
    }
    std::set<long> titledStories;
    std::map<std::string, long> storyOfRoute;
    // Keyed by the route so that a talk line can be traced to its story; std::stol throws if a
    // storyId is not a number.
    for (const auto& story : masterRows("story", "story"))
        storyOfRoute[story.at("talkRouteId")] = std::stol(story.at("storyId"));
    for (const auto& [package, table] : {std::pair{"talk", "talk_detail"}, {"story", "story_talkDetail"}}) {
        for (const auto& line : masterRows(package, table)) {
            if (!line.at("image_talkBG").empty())
                names.insert("material/story/" + line.at("image_talkBG"));
            // Keeps the part before the first dot, so "12.3" becomes "12". An id without a dot
            // stays whole, because find then returns npos.
            const std::string route = line.at("routeId").substr(0, line.at("routeId").find('.'));
            // A title line counts only if its route belongs to a story; other routes have no
            // silhouette to look for.
            if (line.at("screen_effect") == "title" && storyOfRoute.count(route))
                titledStories.insert(storyOfRoute.at(route));
        }
    }
    EXPECT_FALSE(titledStories.empty());
    for (long story : titledStories) {
        char name[64];
        // The picture number is the story id less two, padded to two digits: story 3 needs
        // Story_T_shadow_01.png and story 12 needs Story_T_shadow_10.png.
        std::snprintf(name, sizeof name, "title_silhouette/Story_T_shadow_%02ld.png", story - 2);
        names.insert(name);
    }
    for (const auto& name : names)
        EXPECT_TRUE(exists(name)) << name;
}

// A listener's quiz talk shows the listener: its lines' backgrounds are none of a main character's
// talk, and listeners with pictures of their own have backgrounds of their own.
TEST_F(ContentTest, AListenersTalkShowsTheListenerNotAMainCharacter) {
    std::map<std::string, std::string> listenerOfRoute;  // route → the listener's picture
    for (const auto& item : masterRows("setting", "item")) {
        // "0" stands for an item without a quiz talk. Leaving it in would turn route 0 into a
        // listener's route.
        if (item.at("event_sparvo_chance_route_id") != "0")
            listenerOfRoute[item.at("event_sparvo_chance_route_id")] = item.at("thumbnail");
    }
    ASSERT_FALSE(listenerOfRoute.empty());
    std::map<std::string, std::set<std::string>> backgroundsOfListener;
    std::set<std::string> mainBackgrounds;
    for (const auto& line : masterRows("talk", "talk_detail")) {
        const std::string route = line.at("routeId").substr(0, line.at("routeId").find('.'));
        const auto listener = listenerOfRoute.find(route);
        // Every line falls on one side: routes missing from the map belong to the main characters,
        // and a listener with several routes collects them all under one picture.
        if (listener == listenerOfRoute.end())
            mainBackgrounds.insert(line.at("image_talkBG"));
        else
            backgroundsOfListener[listener->second].insert(line.at("image_talkBG"));
    }
    std::map<std::string, std::string> listenerOfBackground;
    for (const auto& [listener, backgrounds] : backgroundsOfListener) {
        for (const auto& background : backgrounds) {
            EXPECT_FALSE(mainBackgrounds.count(background)) << listener << "'s talk shows " << background;
            // The backgrounds of one listener are already a set, so a refused emplace means that a
            // different listener owns this background; the iterator then points at that owner.
            const auto [other, added] = listenerOfBackground.emplace(background, listener);
            EXPECT_TRUE(added) << background << " stands for " << other->second << " and " << listener;
        }
    }
}

// The box a node covers on the design screen, from its content size.
engine::Rect screenBox(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    const engine::Vec2 a = node.convertToWorldSpace({0, 0});
    const engine::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    // A flipped node can swap the corners, hence min and abs: corners (300, 100) and (100, 50)
    // give a box at (100, 50) that is 200 wide and 50 high. Two opposite corners are enough for
    // nodes that are moved, scaled or flipped, but not for one turned by an odd angle.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so boxes that only share an edge, such as x 0 to 100 and x 100
    // to 200, do not overlap.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Shared edges count as inside here, so a text may reach right up to the card's border.
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// The episode mark and the title have boxes of their own on the card, beside the silhouette, so
// that a long title wraps there instead of running over it.
TEST_F(ContentTest, TheTitleCardsTextsLieBesideItsSilhouette) {
    engine::RefPtr<engine::Node> card(engine::CSLoader::createNode("story_title.csb"));
    ASSERT_TRUE(card);
    const engine::Node* frame = card->findChild("//card");
    const engine::Node* silhouette = card->findChild("//Story_T_shadow");
    ASSERT_TRUE(frame && silhouette);
    for (const char* name : {"//Text_title", "//Text_title_1"}) {
        const engine::Node* text = card->findChild(name);
        ASSERT_TRUE(text) << name;
        const engine::Rect box = screenBox(*text);
        // A text without a content size shrinks to a point or a line, which could pass both checks
        // below while the drawn text runs over the silhouette.
        EXPECT_GT(box.size.width * box.size.height, 0) << name << " has no box to fit its text in";
        EXPECT_FALSE(overlap(box, screenBox(*silhouette))) << name;
        EXPECT_TRUE(inside(box, screenBox(*frame))) << name;
    }
}

TEST_F(ContentTest, EverySoundIsPackaged) {
    std::set<std::string> names(std::begin(kSounds), std::end(kSounds));
    for (const auto& [package, table] : {std::pair{"talk", "talk_detail"},
                                         {"story", "story_talkDetail"},
                                         {"word", "word_chara_word_tap"},
                                         {"word", "word_chara_word_care"}}) {
        for (const auto& line : masterRows(package, table)) {
            if (!line.at("voice").empty())
                names.insert(line.at("voice"));
        }
    }
    for (const auto& name : names) {
        const engine::Data sound = files().getDataFromFile(name);
        // Stops the test before the next line reads four bytes from a shorter or missing file.
        ASSERT_GT(sound.getSize(), 4u) << name;
        // Every Ogg stream begins with these four bytes. The content is checked because the file
        // extensions do not tell that a file is a sound.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.getBytes()), 4), "OggS") << name;
    }
}

TEST_F(ContentTest, NoBareNameLivesInTwoSearchPathFolders) {
    std::map<std::string, std::string> folderOfName;
    std::vector<std::string> folders = files().getSearchPaths();
    folders.push_back("");  // the asset root, searched last
    for (const auto& folder : folders) {
        if (!fs::is_directory(kSources / folder))
            continue;
        // Not recursive, because a bare name is found only directly in a search folder; files
        // deeper down are asked for with their subfolder.
        for (const auto& entry : fs::directory_iterator(kSources / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md")
                continue;
            const std::string name = entry.path().filename().string();
            // The first folder to hold a name keeps it, so a refused emplace reports both places.
            // A folder listed twice in the search paths fails here too.
            const auto [found, added] = folderOfName.emplace(name, folder);
            EXPECT_TRUE(added) << name << " is in " << found->second << " and in " << folder;
        }
    }
    EXPECT_FALSE(folderOfName.empty());
}

TEST_F(ContentTest, EveryFileIsPackagedScrambledAndReadsBackThroughTheGamesReader) {
    const std::uint8_t mask = BuildSettings::get().packageMask;
    // XOR with zero changes nothing, so a zero mask would mean that the files are packaged as they
    // are.
    ASSERT_NE(mask, 0);
    int checked = 0;
    for (const auto& name : sources()) {
        if (fs::path(name).extension() == ".md" || fs::path(name).filename() == "images.json")
            continue;
        SCOPED_TRACE(name);
        const std::string plain = readText(kSources / name);
        std::string stored = readText(fs::path(SPARVO_ASSET_DIR) / name);
        // Masking keeps the length, so a differing size means a stale, cut or missing packaged
        // file, and comparing bytes would add nothing.
        ASSERT_EQ(stored.size(), plain.size());
        // Shows that the file really was scrambled. An empty source file would fail here, as it
        // has no byte to change.
        EXPECT_NE(stored, plain);
        // Applying the same XOR twice restores the byte: with a mask of 0x5A, 0x41 is stored as
        // 0x1B and comes back as 0x41.
        for (auto& byte : stored)
            byte = static_cast<char>(byte ^ mask);
        EXPECT_EQ(stored, plain);
        const engine::Data read = files().getDataFromFile(name);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.getBytes()), read.getSize()), plain);
        ++checked;
    }
    // Guards against a walk that finds next to nothing and so passes without having checked the
    // assets.
    EXPECT_GT(checked, 100);
}

}  // namespace
