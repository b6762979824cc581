#include <engine/ChromiumBrowser.h>
#include <engine/FileUtils.h>
#include <engine/InstallLayout.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "AppDelegate.h"
#include "AssetFixture.h"
#include "ToolRun.h"
#include "Utils/HouseWall.h"

namespace {

namespace fs = std::filesystem;
using Brakell::HouseWall;

// A file that can't be opened reads as empty, which the caller notices because no closing body tag
// is found.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct OrderCase {
    HouseWall::kCategory category;
    std::vector<std::string> order;  // item ids of the sample page after the script
};

// The sample wall page in a real browser with the wall's page script run once the page has
// loaded, as the web view runs it: the featured items first, then the category's, then the rest
// in their order.
class WallPageScriptTest : public AssetFixture, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        chromium = engine::ChromiumBrowser::find("");
        if (chromium.empty())
            GTEST_SKIP() << "no chromium on the PATH (Debian package chromium, which scripts/setup installs "
                            "with the tests): the wall page's script is not checked in a browser";
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::assetSearchPaths());
        scene = runScene();
    }

    // The ids of the page's items in document order after loading it with the script.
    std::vector<std::string> itemOrderAfter(const std::string& script) {
        const fs::path page = fs::path(writableDir) / "page";
        fs::create_directories(page);
        // The injected script calls jQuery, so the library goes into the page's folder first.
        // copy_file throws if the target exists, so a second call in the same writable folder
        // would fail.
        fs::copy_file(engine::InstallLayout::dataDir() + "/web/jquery.min.js", page / "jquery.min.js");
        std::string html = readFile(fs::path(SPARVO_CONTENT_DIR) / "web/wall/index.html");
        const size_t bodyEnd = html.rfind("</body>");
        EXPECT_NE(bodyEnd, std::string::npos);
        html.insert(bodyEnd, "<script>jQuery(window).on('load',function(){" + script + "});</script>\n");
        // The temporary stream is destroyed at the end of this statement, which writes the file
        // out before the browser opens it.
        std::ofstream(page / "index.html") << html;

        std::string command = chromium +
                              " --headless --disable-gpu --no-first-run --disable-background-networking "
                              "--disable-component-update --disable-sync --user-data-dir=" +
                              (fs::path(writableDir) / "chromium-profile").string();
        // Chromium does not start as root with its sandbox on.
        if (geteuid() == 0)
            command += " --no-sandbox";
        command += " --dump-dom file://" + (page / "index.html").string();
        // Dropping stderr keeps the browser's own messages out of the text that is parsed.
        const ToolRun run = ToolRun::of("(" + command + " 2>/dev/null)");
        EXPECT_EQ(run.status, 0) << run.output;
        // The dump shows the document after the script has moved the items, so the matches come in
        // the new order. Group 1 is the bare id, such as app-07.
        const std::regex item("<li id=\"(app-[0-9]+)\"");
        std::vector<std::string> ids;
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), item);
             it != std::sregex_iterator(); ++it)
            ids.push_back((*it)[1]);
        return ids;
    }

    std::string chromium;
    engine::Scene* scene = nullptr;
};

// The expected orders fit items being put at the front one by one, the category's first and the
// featured ones after. For action, 3, 7 and 9 give 9, 7, 3, 1, 2, 4, 5; the featured items, now in
// the order 7, 2, 5, then give 5, 2, 7, 9, 3. That is why each group appears turned round.
TEST_P(WallPageScriptTest, FeaturedFirstThenTheCategoryThenTheRest) {
    HouseWall* wall = HouseWall::create(scene, GetParam().category);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(itemOrderAfter(wall->getScriptToOrderByCategory()), GetParam().order);
}

// Pads to two digits as the page does: 7 gives app-07 and 10 gives app-10.
std::vector<std::string> ids(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) {
        char id[16];
        std::snprintf(id, sizeof id, "app-%02d", n);
        out.push_back(id);
    }
    return out;
}

// In document order the page holds 01 houchi, 02 girl hottest, 03 action, 04 others, 05 houchi
// hottest, 06 girl, 07 action hottest, 08 others, 09 action, 10 girl, 11 houchi.
INSTANTIATE_TEST_SUITE_P(
    Categories, WallPageScriptTest,
    ::testing::Values(OrderCase{HouseWall::kCategoryGirl, ids({7, 5, 2, 10, 6, 1, 3, 4, 8, 9, 11})},
                      OrderCase{HouseWall::kCategoryAction, ids({5, 2, 7, 9, 3, 1, 4, 6, 8, 10, 11})},
                      OrderCase{HouseWall::kCategoryHouchi, ids({7, 2, 5, 11, 1, 3, 4, 6, 8, 9, 10})},
                      OrderCase{HouseWall::kCategoryOthers, ids({7, 5, 2, 8, 4, 1, 3, 6, 9, 10, 11})}),
    [](const auto& info) { return std::string(HouseWall::getCategoryClassName(info.param.category)); });

}  // namespace
