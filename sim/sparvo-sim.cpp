// sparvo-sim: plays the game itself for a number of simulated days with player profiles, writes
// each profile's record as CSV, draws their care points and stories on one chart, and prints a
// summary of each; checks the pacing against the balance targets and a baseline, and fits the
// master data's numbers to the targets.
#include <engine/InstallLayout.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "BalanceTargets.h"
#include "BaselineComparison.h"
#include "CommandLine.h"
#include "Fitter.h"
#include "GnuplotChart.h"
#include "OptionValue.h"
#include "SimBatch.h"
#include "SimProfile.h"
#include "SimReport.h"
#include "TextFile.h"

namespace {

constexpr const char* kProgram = "sparvo-sim";
// Returned both when work could not be done and when a target or the baseline did not hold, so the
// status alone does not tell the two apart.
constexpr int kFailed = 1;

int fail(const std::string& message) {
    std::cerr << kProgram << ": " << message << std::endl;
    return kFailed;
}

// "90s", "10m", "2h": a whole number of seconds, minutes or hours.
std::optional<double> durationSeconds(const std::string& text) {
    // A digit and a unit letter make the shortest duration; the check also keeps text.back() off
    // an empty string.
    if (text.size() < 2)
        return std::nullopt;
    const auto number = OptionValue::wholeNumber(text.substr(0, text.size() - 1));
    const std::string units = "smh";
    const size_t unit = units.find(text.back());
    if (!number || *number <= 0 || unit == std::string::npos)
        return std::nullopt;
    // The unit's place in "smh" picks the factor: "10m" finds m at 1 and gives 10 * 60 = 600, "2h"
    // gives 2 * 3600 = 7200.
    return static_cast<double>(*number) * (unit == 0 ? 1 : unit == 1 ? 60 : 3600);
}

// For options that do not fit together and input files that cannot be used; fail() is for work
// that went wrong after that.
int usage(const std::string& message) {
    std::cerr << kProgram << ": " << message << std::endl;
    return CommandLine::kExitUsage;
}

// The options as parsed, holding the defaults for those not given. An empty path means the option
// was not used. The start and the budget stay text here and are converted where they are needed,
// so their defaults must be texts the converters accept. The help texts in main() repeat the
// defaults and have to change with them.
struct Choices {
    int days = 30;
    std::vector<std::string> names;
    std::string profileFile;
    unsigned seed = 1;
    std::string startText = "2027-01-01";
    std::string outDir = "sim";
    std::string contentDir;
    int jobs = 2;
    bool noChart = false;
    std::string checkFile;
    std::string baselineFile;
    BaselineComparison::Tolerances tolerances;
    std::string fitFile;
    std::string varyFile;
    std::string budgetText = "10m";
    int candidates = 48;
    int roundSize = 12;
    std::string workDir;
    std::string planDir;
    std::string collectDir;
    std::string patchFile;
};

// Runs one of three modes on the same fitter: plan writes the candidates and stops, collect reads
// the results of planned ones, and search plays them here. The last two end in a proposal, which
// also decides the exit status.
int fit(const Choices& choices, bool startGiven) {
    std::string error;
    auto targets = BalanceTargets::read(choices.fitFile, error);
    if (!targets)
        return usage(error);
    auto space = FitSpace::read(choices.varyFile, error);
    if (!space)
        return usage(error);
    Fitter::Options options;
    options.targetsFile = choices.fitFile;
    options.contentDir = choices.contentDir;
    options.profilesFile = choices.profileFile;
    // An empty date tells the fitter that none was given; passing the default text would look like
    // the user's choice.
    options.startDate = startGiven ? choices.startText : "";
    options.seed = choices.seed;
    options.jobs = choices.jobs;
    options.candidates = choices.candidates;
    options.roundSize = choices.roundSize;
    // Dereferenced without a test because the --budget validator has already run this same
    // conversion on the user's text, and the default "10m" converts to 600.
    options.budgetSeconds = *durationSeconds(choices.budgetText);
    // The first folder given wins, in the order plan, collect, work. With none of them and the
    // default --out, this is sim/fit.
    options.workDir = !choices.planDir.empty()      ? choices.planDir
                      : !choices.collectDir.empty() ? choices.collectDir
                      : !choices.workDir.empty()    ? choices.workDir
                                                 : (std::filesystem::path(choices.outDir) / "fit").string();
    // An absolute path keeps its meaning for a process started in another folder.
    options.workDir = std::filesystem::absolute(options.workDir).string();
    Fitter fitter(options, std::move(*targets), std::move(*space));
    // Planning yields no proposal, so it returns before the patch is written and the targets are
    // judged.
    if (!choices.planDir.empty())
        return fitter.plan(std::cout, error) ? 0 : fail(error);
    const auto best =
        choices.collectDir.empty() ? fitter.search(std::cout, error) : fitter.collect(std::cout, error);
    if (!best)
        return fail(error);
    // Written before the verdict below, so the best candidate's patch is kept even when it misses
    // a target.
    if (!choices.patchFile.empty() && !TextFile::write(choices.patchFile, fitter.patch(*best)))
        return fail("cannot write " + choices.patchFile);
    return BalanceTargets::allHeld(best->results) ? 0 : kFailed;
}

}  // namespace

// The order matters: options are checked first, then every input file is read, and only then is
// the output folder made and a day played. Bad input therefore ends with the usage status before a
// long run has begun.
int main(int argc, char** argv) {
    CLI::App app{
        "Plays the sample game for a number of simulated days as each player profile would, on the\n"
        "game's virtual clock, and writes DIR/PROFILE.csv, DIR/pacing.json, the chart DIR/sim-chart.png\n"
        "with its gnuplot script DIR/sim-chart.gp, and a summary of each profile. --check holds the\n"
        "pacing to a targets file, --compare to a baseline; --fit searches the master data's numbers\n"
        "named by --vary for values that meet the targets.",
        kProgram};
    Choices c;
    app.add_option("--days", c.days, "simulated days (default 30, or the targets file's)")
        ->check(CLI::Range(1, 365));
    app.add_option("--profile", c.names,
                   "a profile to play, again for more (default: casual, daily, devoted)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"casual", "daily", "devoted"}));
    app.add_option("--profiles", c.profileFile,
                   "a JSON file setting fields of the profiles, as {\"daily\": {\"minutesPerVisit\": 20}}")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", c.seed,
                   "the seed of every random draw, the game's and the player's (default 1)");
    // Kept in a variable because the fit must know whether the date was given, which the text
    // alone cannot tell once it holds a default.
    CLI::Option* start =
        app.add_option("--start", c.startText,
                       "the local day the run begins, YYYY-MM-DD (default 2027-01-01)")
            ->type_name("DATE")
            ->check(CLI::Validator(
                [](std::string& value) {
                    // An empty string is how a CLI11 validator accepts a value. The length of ten
                    // asks for the full YYYY-MM-DD form on top of what OptionValue::time takes.
                    return value.size() == 10 && OptionValue::time(value) ? "" : "takes a date, YYYY-MM-DD";
                },
                ""));
    app.add_option("--out", c.outDir, "the folder of the CSV files, the pacing and the chart (default: sim)")
        ->type_name("DIR");
    app.add_option("--content", c.contentDir,
                   "the content to play, a folder holding master/ (default: the sample)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_option("--jobs", c.jobs, "profiles, or the fit's candidates, played at once (default 2)")
        ->check(CLI::Range(1, 64));
    app.add_flag("--no-chart", c.noChart, "write the gnuplot script but do not run gnuplot");
    app.add_option("--check", c.checkFile,
                   "plays the targets file's days and seed and holds each profile to it")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--compare", c.baselineFile,
                   "compares the pacing with a baseline, a pacing.json kept from before")
        ->type_name("BASELINE")
        ->check(CLI::ExistingFile);
    // Both tolerances are used only with --compare. Their starting values come from
    // BaselineComparison::Tolerances, not from this program.
    app.add_option("--tolerance", c.tolerances.storyDays,
                   "days a story may move from the baseline (default 1)")
        ->check(CLI::Range(0.0, 365.0));
    app.add_option("--points-tolerance", c.tolerances.pointsShare,
                   "share the care points may move from the baseline (default 0.1)")
        ->check(CLI::Range(0.0, 10.0));
    app.add_option("--fit", c.fitFile, "searches for numbers that meet this targets file")
        ->type_name("TARGETS")
        ->check(CLI::ExistingFile);
    app.add_option("--vary", c.varyFile, "the numbers the fit may change, each with its range")
        ->type_name("PARAMS")
        ->check(CLI::ExistingFile);
    app.add_option("--budget", c.budgetText, "the fit's time, as 10m (default 10m)")
        ->type_name("DURATION")
        ->check(CLI::Validator(
            [](std::string& value) {
                return durationSeconds(value) ? "" : "takes a duration, as 90s or 10m";
            },
            ""));
    app.add_option("--candidates", c.candidates, "candidates the fit plays at most (default 48)")
        ->check(CLI::Range(1, 10000));
    app.add_option("--round", c.roundSize,
                   "candidates drawn at a time, each round nearer the best (default 12)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--work", c.workDir, "the folder of the fit's candidates (default: OUT/fit)")
        ->type_name("DIR");
    app.add_option("--plan", c.planDir, "writes the fit's candidates and their commands for a batch system")
        ->type_name("DIR");
    app.add_option("--collect", c.collectDir, "reads the planned candidates' pacing and proposes the best")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_option("--patch", c.patchFile, "writes the fit's proposal as a patch to this file too")
        ->type_name("FILE");
    // The test is whether a status is there, not whether it is nonzero, so an ending with status 0
    // stops the program here too.
    if (const auto ended = CommandLine::parse(app, argc, argv))
        return *ended;
    if (c.contentDir.empty())
        c.contentDir = engine::InstallLayout::contentDir();
    // Made absolute for both paths below, the fit and the plain run, after the default has been
    // filled in.
    c.contentDir = std::filesystem::absolute(c.contentDir).string();
    // The fit takes over from here: --days, --profile, --check, --compare, the tolerances and
    // --no-chart have no part in it.
    if (!c.fitFile.empty() || !c.varyFile.empty()) {
        if (c.fitFile.empty() || c.varyFile.empty())
            return usage("--fit and --vary go together");
        return fit(c, start->count() > 0);
    }

    std::optional<BalanceTargets> targets;
    if (!c.checkFile.empty()) {
        std::string error;
        if (!(targets = BalanceTargets::read(c.checkFile, error)))
            return usage(error);
        // Asks whether the option was given instead of comparing with the default, so an explicit
        // --days 30 still wins over the targets file. The seed below follows the same rule.
        if (app.count("--days") == 0)
            c.days = targets->days;
        if (app.count("--seed") == 0)
            c.seed = targets->seed;
    }
    std::optional<PacingRecord> baseline;
    // Read before anything is played, because the baseline may be the pacing.json in the very
    // output folder that this run writes to.
    if (!c.baselineFile.empty()) {
        std::string error;
        if (!(baseline = PacingRecord::read(c.baselineFile, error)))
            return usage(error);
    }
    std::vector<SimProfile> profiles = SimProfile::builtIn();
    if (!c.profileFile.empty()) {
        std::string error;
        // The file's text goes to SimProfile::withFile, and the list it returns replaces the
        // built-in one as a whole; an error comes back with the file's name in front.
        auto read = TextFile::parsed(c.profileFile, error, &SimProfile::withFile);
        if (!read)
            return usage(error);
        profiles = std::move(*read);
    }
    // Filtering comes after the profiles file, so its settings apply to the chosen profiles. The
    // list keeps its own order: the order of the --profile options changes nothing, and a name
    // given twice is still played once. Without names every profile stays.
    if (!c.names.empty()) {
        std::erase_if(profiles, [&](const SimProfile& p) {
            return std::find(c.names.begin(), c.names.end(), p.name) == c.names.end();
        });
    }
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::error_code error;
    std::filesystem::create_directories(c.outDir, error);
    if (error)
        return fail("cannot make the folder " + c.outDir + ": " + error.message());

    // The values are matched by position, so their order must follow the fields of
    // SimBatch::Options. The start date can be dereferenced because its validator has converted
    // the same text before.
    SimBatch::Options batch{profiles,     c.days,   c.seed, *OptionValue::time(c.startText),
                            c.contentDir, c.outDir, c.jobs};
    std::string why;
    const auto record = SimBatch::run(batch, std::cout, why);
    if (!record)
        return fail(why);
    // Collects the verdicts of --check and --compare. Each prints its findings whatever the other
    // found, and both must hold for status 0.
    bool held = true;
    if (targets) {
        const auto results = targets->check(*record);
        std::cout << BalanceTargets::table(results);
        held = BalanceTargets::allHeld(results);
    }
    if (baseline) {
        const auto comparison = BaselineComparison::of(*baseline, *record, c.tolerances);
        std::cout << comparison.text;
        // A single value beyond its tolerance is enough to fail the run.
        held = held && comparison.beyond == 0;
    }
    std::vector<SimReport::ChartRow> rows;
    for (const SimProfile& profile : profiles) {
        // The reference is good only until the next emplace_back, which may move the rows; it is
        // not used past this iteration.
        SimReport::ChartRow& row = rows.emplace_back();
        row.profile = profile.name;
        row.csv = (std::filesystem::path(c.outDir) / (profile.name + ".csv")).string();
        // A targets file need not name every profile, and at() would throw for one it leaves out.
        // Such a profile gets a row without bands.
        if (targets && targets->profiles.count(profile.name)) {
            const BalanceTargets::Profile& wanted = targets->profiles.at(profile.name);
            if (wanted.lastStoryDay)
                row.bands.emplace_back(wanted.lastStoryDay->low, wanted.lastStoryDay->high);
            for (const auto& [chara, range] : wanted.charaLastStoryDay)
                row.bands.emplace_back(range.low, range.high);
        }
        if (baseline && baseline->profiles.count(profile.name)) {
            // Lies beside the profile's own record, as sim/daily.baseline.csv next to
            // sim/daily.csv, so the two can be drawn together.
            row.baselineCsv = (std::filesystem::path(c.outDir) / (profile.name + ".baseline.csv")).string();
            std::ostringstream csv;
            SimReport::writeBaselineCsv(baseline->profiles.at(profile.name), csv);
            if (!TextFile::write(row.baselineCsv, csv.str()))
                return fail("cannot write " + row.baselineCsv);
        }
    }
    const std::string script = (std::filesystem::path(c.outDir) / "sim-chart.gp").string();
    const std::string png = (std::filesystem::path(c.outDir) / "sim-chart.png").string();
    TextFile::write(script, SimReport::chartScript(rows, png, c.days));
    // GnuplotChart::draw returns an empty string on success and the message to print otherwise. A
    // chart that cannot be drawn fails the run even when all targets held.
    if (c.noChart) {
        std::cout << kProgram << ": chart script " << script << std::endl;
    } else if (const std::string failed = GnuplotChart::draw(script); !failed.empty()) {
        return fail(failed);
    } else {
        std::cout << kProgram << ": chart " << png << std::endl;
    }
    // The verdict comes last, so a run that misses its targets still leaves its chart to look at.
    return held ? 0 : kFailed;
}
