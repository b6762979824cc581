/*
 * Chooses the font file for texts. A regular file in the bundled folder wins, and fontconfig is
 * asked only when there is none. Its answer is accepted only if the font covers Japanese;
 * otherwise the caller gets nothing.
 */
#include "engine/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <set>

namespace engine {
namespace {

const FcChar8* text(const char* value) {
    return reinterpret_cast<const FcChar8*>(value);
}

// These deleters let unique_ptr free fontconfig's objects on each early return.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct LangSetDeleter {
    void operator()(FcLangSet* langs) const { FcLangSetDestroy(langs); }
};

}  // namespace

std::optional<FontLocator::Face> FontLocator::find(const std::string& bundledDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The set sorts by path, because a directory is listed in no fixed order: with a.ttf and
    // b.ttf, a.ttf is taken on each run.
    std::set<fs::path> bundled;
    // A missing or unreadable folder sets the error and leaves the set empty, which leads to
    // fontconfig instead of an exception.
    for (fs::directory_iterator entry(bundledDir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error))
            bundled.insert(entry->path());
    }
    if (!bundled.empty())
        return Face{bundled.begin()->string(), 0};
    return matchJapanese(SPARVO_FONT_FAMILY);
}

std::optional<FontLocator::Face> FontLocator::matchJapanese(const std::string& family) {
    // A configuration of our own, freed with the lookup, rather than fontconfig's process-wide one.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcLangSet, LangSetDeleter> japanese(FcLangSetCreate());
    if (!config || !pattern || !japanese)
        return std::nullopt;
    FcLangSetAdd(japanese.get(), text("ja"));
    FcPatternAddString(pattern.get(), FC_FAMILY, text(family.c_str()));
    FcPatternAddLangSet(pattern.get(), FC_LANG, japanese.get());
    // Fontconfig expects both substitutions, the configuration's rules and then the defaults,
    // before a match is asked for.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match)
        return std::nullopt;
    // The match is the nearest font of any kind; only one that covers Japanese will do.
    FcLangSet* covered = nullptr;
    // The file name and language set belong to the match, so the path is copied into the Face
    // before the match is freed on return.
    FcChar8* file = nullptr;
    int index = 0;
    // Only a different language is refused; a font listing the same language for another territory
    // passes.
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
        FcLangSetHasLang(covered, text("ja")) == FcLangDifferentLang ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // A font without an index is read as the first face of its file.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    return Face{reinterpret_cast<const char*>(file), index};
}

}  // namespace engine
