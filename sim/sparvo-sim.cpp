// sparvo-sim: plays the game itself for a number of simulated days with player profiles, writes
// each profile's record as CSV, draws their care points and stories on one chart, and prints a
// summary of each.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CommandLine.h"
#include "GnuplotChart.h"
#include "OptionValue.h"
#include "SimProfile.h"
#include "SimReport.h"
#include "Simulation.h"

namespace {

constexpr const char* kProgram = "sparvo-sim";
constexpr int kFailed = 1;

int fail(const std::string& message) {
    std::cerr << kProgram << ": " << message << std::endl;
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Plays the sample game for a number of simulated days as each player profile would, on the\n"
        "game's virtual clock, and writes DIR/PROFILE.csv, the chart DIR/sim-chart.png with its\n"
        "gnuplot script DIR/sim-chart.gp, and a summary of each profile.",
        kProgram};
    int days = 30;
    std::vector<std::string> names;
    std::string profileFile;
    unsigned seed = 1;
    std::string startText = "2027-01-01";
    std::string outDir = "sim";
    bool noChart = false;
    app.add_option("--days", days, "simulated days (default 30)")->check(CLI::Range(1, 365));
    app.add_option("--profile", names, "a profile to play, again for more (default: casual, daily, devoted)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"casual", "daily", "devoted"}));
    app.add_option("--profiles", profileFile,
                   "a JSON file setting fields of the profiles, as {\"daily\": {\"minutesPerVisit\": 20}}")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", seed, "the seed of every random draw, the game's and the player's (default 1)");
    app.add_option("--start", startText, "the local day the run begins, YYYY-MM-DD (default 2027-01-01)")
        ->type_name("DATE")
        ->check(CLI::Validator(
            [](std::string& value) {
                return value.size() == 10 && OptionValue::time(value) ? "" : "takes a date, YYYY-MM-DD";
            },
            ""));
    app.add_option("--out", outDir, "the folder of the CSV files and the chart (default: sim)")
        ->type_name("DIR");
    app.add_flag("--no-chart", noChart, "write the gnuplot script but do not run gnuplot");
    if (const auto ended = CommandLine::parse(app, argc, argv))
        return *ended;

    std::vector<SimProfile> profiles = SimProfile::builtIn();
    if (!profileFile.empty()) {
        std::ifstream in(profileFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto read = SimProfile::withFile(text.str(), error);
        if (!in || !read) {
            std::cerr << kProgram << ": " << profileFile << ": " << (in ? error : "cannot be read")
                      << std::endl;
            return CommandLine::kExitUsage;
        }
        profiles = std::move(*read);
    }
    if (!names.empty()) {
        std::erase_if(profiles, [&](const SimProfile& p) {
            return std::find(names.begin(), names.end(), p.name) == names.end();
        });
    }
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error)
        return fail("cannot make the folder " + outDir + ": " + error.message());

    const double start = *OptionValue::time(startText);
    std::vector<std::pair<std::string, std::string>> csvFiles;
    for (const SimProfile& profile : profiles) {
        std::string why;
        const auto run = Simulation(profile, days, seed, start).run(why);
        if (!run)
            return fail(profile.name + ": " + why);
        const std::string csv = (std::filesystem::path(outDir) / (profile.name + ".csv")).string();
        std::ofstream out(csv);
        SimReport::writeCsv(*run, out);
        if (!out.flush())
            return fail("cannot write " + csv);
        csvFiles.emplace_back(profile.name, csv);
        std::cout << SimReport::summary(*run) << std::flush;
    }
    const std::string script = (std::filesystem::path(outDir) / "sim-chart.gp").string();
    const std::string png = (std::filesystem::path(outDir) / "sim-chart.png").string();
    std::ofstream(script) << SimReport::chartScript(csvFiles, png, days);
    if (noChart) {
        std::cout << kProgram << ": chart script " << script << std::endl;
        return 0;
    }
    if (const std::string why = GnuplotChart::draw(script); !why.empty())
        return fail(why);
    std::cout << kProgram << ": chart " << png << std::endl;
    return 0;
}
