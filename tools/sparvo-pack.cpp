// sparvo-pack: builds the master packages and the campaign file from the readable sources.
#include <Utils/BuildSettings.h>
#include <engine/Log.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Packer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: sparvo-pack [--settings FILE] [--synthetic-talk LINES] --out DIR SOURCE_DIR\n"
                 "  writes DIR/prd/<package>.json.encrypted.zip for the six packages and the campaign file\n"
                 "  at the path of the settings' campaign URL, masked with the settings' package mask.\n"
                 "  --settings FILE         settings file (default: the development settings)\n"
                 "  --synthetic-talk LINES  the talk package holds LINES generated lines, for benchmarks\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath = BuildSettings::developmentSettingsPath();
    PackerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--settings" && hasValue) {
            settingsPath = argv[++i];
        } else if (argument == "--out" && hasValue) {
            options.outDir = argv[++i];
        } else if (argument == "--synthetic-talk" && hasValue) {
            char* end = nullptr;
            const long lines = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || lines < 1 || lines > 10'000'000)
                return usage();
            options.syntheticTalkLines = static_cast<int>(lines);
        } else if (!argument.empty() && argument[0] != '-' && options.sourceDir.empty()) {
            options.sourceDir = argument;
        } else {
            return usage();
        }
    }
    if (options.outDir.empty() || options.sourceDir.empty())
        return usage();

    engine::setLogMinimumLevel(engine::LogLevel::Info);
    if (!BuildSettings::load(settingsPath))
        return 1;
    const BuildSettings& settings = BuildSettings::get();
    options.mask = settings.packageMask;
    options.campaignPath = Packer::urlPath(settings.campaignUrl);
    options.ownAppId = settings.crosslaneAppId;
    return Packer::run(options) ? 0 : 1;
}
