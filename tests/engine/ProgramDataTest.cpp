/*
 * Checks that a program finds its assets, content, settings and fonts where it is laid out to
 * look. The font tests cover both routes of the locator: a folder with font files wins, and
 * without one fontconfig is asked for a face that covers Japanese.
 */
#include <engine/FontLocator.h>
#include <engine/InstallLayout.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "Utils/BuildSettings.h"

namespace {

namespace fs = std::filesystem;

class ProgramDataTest : public EngineFixture {};

TEST_F(ProgramDataTest, TheBuildTreeLaysOutTheFoldersAnInstallHas) {
    // A test program sits one level below the build folder, as sparvo-play sits in PREFIX/bin.
    EXPECT_TRUE(fs::equivalent(engine::InstallLayout::assetDir(), SPARVO_ASSET_DIR));
    // This file shows that the content folder is the right one, not just an existing path.
    EXPECT_TRUE(fs::is_regular_file(engine::InstallLayout::contentDir() + "/master/master.json"));
    EXPECT_TRUE(BuildSettings::load(BuildSettings::developmentSettingsPath()));
}

TEST_F(ProgramDataTest, TheBundledFontComesBeforeFontconfig) {
    const std::string bundled = writableDir + "fonts";
    fs::create_directories(bundled);
    std::ofstream(bundled + "/b.ttf") << "b";
    std::ofstream(bundled + "/a.otf") << "a";
    const auto face = engine::FontLocator::find(bundled);
    ASSERT_TRUE(face);
    // b.ttf was written first, so the choice follows the name and not the age. The files hold a
    // single letter each, so the locator cannot have parsed them as fonts.
    EXPECT_EQ(face->file, bundled + "/a.otf");
    EXPECT_EQ(face->index, 0);
}

// Asks fontconfig about the first face of a file. A file it cannot read counts as not covering.
bool coversJapanese(const std::string& file) {
    int faces = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces);
    if (!pattern)
        return false;
    FcLangSet* langs = nullptr;
    // The language set belongs to the pattern, so the answer is worked out before the pattern is
    // destroyed. Only an exact match for "ja" counts.
    const bool covers = FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch &&
                        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    FcPatternDestroy(pattern);
    return covers;
}

TEST_F(ProgramDataTest, WithoutABundledFontFontconfigFindsOneThatCoversJapanese) {
    // Nothing creates this folder, so the search also has to cope with a missing one.
    const auto face = engine::FontLocator::find(writableDir + "no-fonts");
    ASSERT_TRUE(face);
    EXPECT_TRUE(coversJapanese(face->file)) << face->file;
    // A family the machine lacks still gets a font for Japanese texts, not the nearest Latin one.
    const auto stranger = engine::FontLocator::matchJapanese("No Such Family");
    ASSERT_TRUE(stranger);
    EXPECT_TRUE(coversJapanese(stranger->file)) << stranger->file;
}

}  // namespace
