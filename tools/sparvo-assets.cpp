// sparvo-assets: builds the runtime asset folder from the asset sources. Every file is scrambled
// with the one-byte package mask, as the game's file reader expects. An "images.json" in a folder
// describes placeholder pictures that are generated instead of stored; guides ("*.md") stay
// behind. Files in the output folder that no source produces any more are removed.
#include <engine/AutoreleasePool.h>
#include <engine/Image.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/PlaceholderArt.h>
#include <engine/WholeFile.h>

#include "CommandLine.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads a whole file, up to the engine's size limit. On failure it prints the path and the reason
// itself, so callers only pass the failure on. The bytes come back as a vector because that is
// what the mask is applied to.
std::optional<std::vector<unsigned char>> readFile(const fs::path& path) {
    std::string why;
    const std::optional<std::string> bytes = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    if (!bytes) {
        std::fprintf(stderr, "sparvo-assets: cannot read %s: %s\n", path.c_str(), why.c_str());
        return std::nullopt;
    }
    return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

// Takes the bytes by value, since the mask changes them in place. They are written to a ".part"
// neighbour first and renamed onto the target afterwards, so a failed write leaves an earlier
// target as it was. A leftover ".part" is not in _produced, so removeStale clears it.
bool writeScrambled(std::vector<unsigned char> bytes, std::uint8_t mask, const fs::path& target) {
    PackageMask::apply(bytes, mask);
    std::error_code error;
    // The error is not looked at here: without the folder the stream below cannot open, the write
    // then fails, and false is returned.
    fs::create_directories(target.parent_path(), error);
    const fs::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    fs::rename(temporary, target, error);
    return !error;
}

// Nothing when the file cannot be read, is not JSON, or holds another JSON value at the top, such
// as a list. Each case has already been printed when this returns.
std::optional<picojson::object> readJsonObject(const fs::path& path) {
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    picojson::value value;
    const std::string error = engine::parseJson(
        value, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!error.empty() || !value.is<picojson::object>()) {
        std::fprintf(stderr, "sparvo-assets: %s: %s\n", path.c_str(),
                     error.empty() ? "not a JSON object" : error.c_str());
        return std::nullopt;
    }
    return value.get<picojson::object>();
}

// Accepts "#RRGGBB" and "#RRGGBBAA": "#ff8000" gives 255, 128, 0 with alpha 255, and "#ff800080"
// gives the same colour with alpha 128. The length is tested first because the six-digit pattern
// would also match the start of the longer form and drop its alpha.
std::optional<engine::Color4B> parseColour(const std::string& text) {
    unsigned r, g, b, a = 255;
    if (text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3)
        return engine::Color4B{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                               static_cast<std::uint8_t>(b), 255};
    if (text.size() == 9 && std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4)
        return engine::Color4B{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                               static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    return std::nullopt;
}

// One build from a source folder into an output folder. Both stored and generated files end in
// produce(), which records their names, and removeStale() relies on that record, so it must run
// last.
class AssetBuild {
public:
    AssetBuild(fs::path source, fs::path out, std::uint8_t mask)
        : _source(std::move(source)), _out(std::move(out)), _mask(mask) {}

    bool run() {
        bool ok = true;
        // The list is complete before the first output is written, so the walk never runs over
        // folders this build is changing.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(_source)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        for (const auto& path : files) {
            const fs::path relative = fs::relative(path, _source);
            if (path.extension() == ".md")
                continue;
            // The work stands left of "&& ok", so a failure does not stop the remaining files from
            // being built; it only makes the final result false.
            ok = (path.filename() == "images.json" ? generateImages(path, relative.parent_path())
                                                   : copy(path, relative)) &&
                 ok;
        }
        removeStale();
        return ok;
    }

private:
    // Registers the name before writing, so a failed write still counts as produced and
    // removeStale keeps the earlier file. Names are normalised first: "ui/../logo.png" and
    // "logo.png" are one output, and the second to arrive is refused without touching the first.
    bool produce(const fs::path& relative, std::vector<unsigned char> bytes) {
        if (!_produced.insert(relative.lexically_normal().string()).second) {
            std::fprintf(stderr, "sparvo-assets: %s is produced twice\n", relative.c_str());
            return false;
        }
        if (!writeScrambled(std::move(bytes), _mask, _out / relative)) {
            std::fprintf(stderr, "sparvo-assets: cannot write %s\n", (_out / relative).c_str());
            return false;
        }
        return true;
    }

    bool copy(const fs::path& path, const fs::path& relative) {
        auto bytes = readFile(path);
        if (!bytes)
            return false;
        return produce(relative, std::move(*bytes));
    }

    // Goes through the "images" list of one description; file names in it are relative to the
    // folder the description lies in. One bad entry fails the result, but the entries after it are
    // still drawn.
    bool generateImages(const fs::path& description, const fs::path& folder) {
        auto root = readJsonObject(description);
        if (!root)
            return false;
        auto images = root->find("images");
        if (images == root->end() || !images->second.is<picojson::array>()) {
            std::fprintf(stderr, "sparvo-assets: %s: \"images\" must be a list\n", description.c_str());
            return false;
        }
        bool ok = true;
        for (const auto& item : images->second.get<picojson::array>()) {
            ok = generateImage(description, folder, item) && ok;
            engine::AutoreleasePool::getInstance().drain();  // no frames here to drain it
        }
        return ok;
    }

    // Checks one entry, draws it, and lets the picture take the same way out as a stored file. The
    // entry needs "file", "size" and "color"; "label" is optional.
    bool generateImage(const fs::path& description, const fs::path& folder, const picojson::value& item) {
        const auto bad = [&](const char* what) {
            std::fprintf(stderr, "sparvo-assets: %s: %s\n", description.c_str(), what);
            return false;
        };
        if (!item.is<picojson::object>())
            return bad("each image must be an object");
        const auto& image = item.get<picojson::object>();
        // A pointer into the entry, or null when the key is missing, so each test below checks for
        // null before it asks for the type.
        auto field = [&](const char* key) -> const picojson::value* {
            auto found = image.find(key);
            return found == image.end() ? nullptr : &found->second;
        };
        const picojson::value* file = field("file");
        const picojson::value* size = field("size");
        const picojson::value* colour = field("color");
        const picojson::value* label = field("label");
        if (!file || !file->is<std::string>())
            return bad("an image needs \"file\"");
        const std::string name = file->get<std::string>();
        // The order matters: the elements are indexed only once the value is known to be a list of
        // exactly two.
        if (!size || !size->is<picojson::array>() || size->get<picojson::array>().size() != 2 ||
            !size->get<picojson::array>()[0].is<double>() || !size->get<picojson::array>()[1].is<double>())
            return bad(("\"" + name + "\" needs \"size\": [width, height]").c_str());
        // A missing colour, one that is not a string and one that does not parse all end as
        // nothing and share one message.
        const auto fill =
            colour && colour->is<std::string>() ? parseColour(colour->get<std::string>()) : std::nullopt;
        if (!fill)
            return bad(("\"" + name + "\" needs \"color\": \"#RRGGBB\"").c_str());
        // JSON numbers are doubles; the cast cuts off a fraction, so 64.9 becomes 64.
        const int width = static_cast<int>(size->get<picojson::array>()[0].get<double>());
        const int height = static_cast<int>(size->get<picojson::array>()[1].get<double>());
        // Without a label the picture shows its file name without folder and extension:
        // "icons/star.png" is labelled "star".
        const std::string text =
            label && label->is<std::string>() ? label->get<std::string>() : fs::path(name).stem().string();

        engine::RefPtr<engine::Image> picture(
            engine::PlaceholderArt::createImage(width, height, *fill, text));
        if (!picture)
            return bad(("cannot draw \"" + name + "\"").c_str());
        const fs::path relative = folder / name;
        // The picture is encoded into a file of its own and read back, because produce() takes
        // bytes. "ui/star.png" goes through "ui/star.png.plain.png", which keeps the extension at
        // the end and differs from the final name.
        const fs::path encoded = _out / (relative.string() + ".plain" + relative.extension().string());
        std::error_code error;
        fs::create_directories(encoded.parent_path(), error);
        if (!picture->saveToFile(encoded.string()))
            return bad(("cannot encode \"" + name + "\"").c_str());
        auto bytes = readFile(encoded);
        // Removed before the read is judged, so the unscrambled picture goes away even when
        // reading it back failed.
        fs::remove(encoded, error);
        if (!bytes)
            return bad(("cannot read back \"" + name + "\"").c_str());
        return produce(relative, std::move(*bytes));
    }

    // Compares the names below the output folder, normalised as in produce(), with the recorded
    // ones. Files are collected first and deleted afterwards, because deleting during the walk
    // could disturb the iterator. Only regular files are removed; emptied folders stay.
    void removeStale() {
        std::vector<fs::path> stale;
        for (const auto& entry : fs::recursive_directory_iterator(_out)) {
            if (entry.is_regular_file() &&
                !_produced.count(fs::relative(entry.path(), _out).lexically_normal().string()))
                stale.push_back(entry.path());
        }
        std::error_code error;
        for (const auto& path : stale)
            fs::remove(path, error);
    }

    fs::path _source;
    fs::path _out;
    std::uint8_t _mask;
    // Normalised paths relative to _out, one for each output attempted in this run.
    std::set<std::string> _produced;
};

}  // namespace

int main(int argc, char** argv) {
    std::string settings, source, out;
    CLI::App app(
        "Builds the runtime asset folder from the asset sources, every file scrambled with the\n"
        "settings' package mask.",
        "sparvo-assets");
    app.add_option("--settings", settings, "settings file with the package mask")
        ->type_name("FILE")
        ->required();
    app.add_option("--source", source, "the asset sources")->type_name("DIR")->required();
    app.add_option("--out", out, "the runtime asset folder; files no source produces are removed")
        ->type_name("DIR")
        ->required();
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "also print info lines (the font the labels are drawn in)");
    if (const auto status = CommandLine::parse(app, argc, argv))
        return *status;
    engine::setLogMinimumLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    // The object itself is not used further. Reading it here prints the exact reason for a missing
    // or malformed file, before the load below gives its general message.
    auto root = readJsonObject(settings);
    if (!root)
        return 1;
    if (!BuildSettings::load(settings)) {
        std::fprintf(stderr, "sparvo-assets: %s is not a usable settings file\n", settings.c_str());
        return 1;
    }
    std::error_code error;
    // The folder must exist even if no file is produced, since removeStale walks it at the end.
    fs::create_directories(out, error);
    if (!fs::is_directory(source)) {
        std::fprintf(stderr, "sparvo-assets: %s is not a folder\n", source.c_str());
        return 1;
    }
    return AssetBuild(source, out, BuildSettings::get().packageMask).run() ? 0 : 1;
}
