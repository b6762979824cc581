// sparvo-pack: builds the master packages and the campaign file from the readable sources.
#include <Utils/BuildSettings.h>
#include <engine/Log.h>

#include <string>

#include "CommandLine.h"
#include "Packer.h"

// Fills one PackerOptions from two sources: the command line gives the folders and the talk
// option, the settings file gives the mask, the app ID and the URL paths. Packer::run needs both,
// so it comes last.
int main(int argc, char** argv) {
    std::string settingsPath = BuildSettings::developmentSettingsPath();
    PackerOptions options;
    CLI::App app(
        "Writes DIR/prd/<package>.json.encrypted.zip for the six packages and the campaign file at the\n"
        "path of the settings' campaign URL, masked with the settings' package mask, and the wall page\n"
        "with its jQuery at the path of the wall URL: a folder any static web server serves as it is.",
        "sparvo-pack");
    app.add_option("SOURCE_DIR", options.sourceDir, "the readable sources (master/, campaign/)")->required();
    app.add_option("--out", options.outDir, "where the packages go")->type_name("DIR")->required();
    app.add_option("--settings", settingsPath, "settings file (default: the development settings)")
        ->type_name("FILE");
    // The range is checked while parsing, so 0 or 10,000,001 ends the program before anything is
    // packed. Without the option the field keeps its default.
    app.add_option("--synthetic-talk", options.syntheticTalkLines,
                   "the talk package holds LINES generated lines, for benchmarks")
        ->type_name("LINES")
        ->check(CLI::Range(1, 10'000'000));
    if (const auto status = CommandLine::parse(app, argc, argv))
        return *status;

    engine::setLogMinimumLevel(engine::LogLevel::Info);
    if (!BuildSettings::load(settingsPath))
        return 1;
    const BuildSettings& settings = BuildSettings::get();
    options.mask = settings.packageMask;
    // Only the path of each URL is used, which places the files under the output folder where a
    // web server with that folder as its root will find them.
    options.campaignPath = Packer::urlPath(settings.campaignUrl);
    options.ownAppId = settings.crosslaneAppId;
    options.wallPagePath = Packer::urlPath(settings.wallUrl);
    return Packer::run(options) ? 0 : 1;
}
