/*
 * Looks for master-data numbers whose simulated pacing comes closest to the targets. Each
 * candidate gets a folder with its own edited sources, is played by a child process, and is scored
 * from the pacing file that run leaves. The search does this itself in rounds, drawing each later
 * round around the best so far. The plan instead writes all the commands to a file, and the
 * collection later reads the same folders back. Both ways end in a proposal with a diff, and each
 * begins by binding the space, without which there are no sources to edit.
 */
#include "Fitter.h"

// Sections: drawing candidates; one candidate's folder, command and score; the search; the batch
// system's plan and collection; the proposal.

#include <engine/Json.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ChildProcess.h"
#include "SimBatch.h"
#include "TextFile.h"

namespace {

constexpr const char* kCommands = "commands.txt";
constexpr const char* kValues = "values.json";

// The collection rebuilds these names from the index alone, so the two must stay in step. Numbers
// above 999 simply grow longer.
std::string candidateName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "candidate-%03d", index);
    return name;
}

// A word of a command line as the shell reads it back.
std::string shellWord(const std::string& word) {
    // An empty word has to be quoted, or the shell would drop it and shift the arguments after it.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,") ==
            std::string::npos)
        return word;
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so the string is closed, an escaped quote
    // added and the string reopened: it's becomes 'it'\''s'.
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int missed(const std::vector<BalanceTargets::Result>& results) {
    return static_cast<int>(
        std::count_if(results.begin(), results.end(), [](const auto& r) { return !r.held; }));
}

// Equal scores go to the lower index, so the winner does not depend on which run finished first.
// Candidate 0 is the content as it stands, so a change must beat it, not merely match it.
bool better(const Fitter::Candidate& a, const Fitter::Candidate& b) {
    return a.score < b.score || (a.score == b.score && a.index < b.index);
}

}  // namespace

// The generator is seeded through this->options because the parameter of the same name has been
// moved from. Members are initialised in the order of their declaration, so options must be
// declared before random.
Fitter::Fitter(Options options, BalanceTargets targets, FitSpace space)
    : options(std::move(options)),
      targets(std::move(targets)),
      space(std::move(space)),
      random(this->options.seed) {}

// --- Drawing candidates

std::vector<std::vector<double>> Fitter::drawRound(int round, const std::vector<double>* best, int count) {
    std::vector<std::vector<double>> draws;
    // A scale is drawn on its logarithm, so that halving and doubling are as likely.
    const auto toAxis = [](const FitSpace::Parameter& p, double v) { return p.scale ? std::log(v) : v; };
    const auto fromAxis = [](const FitSpace::Parameter& p, double v) { return p.scale ? std::exp(v) : v; };
    // The first candidate of all is the unchanged content, which gives the others something to be
    // measured against.
    if (round == 0)
        draws.push_back(space.current());
    // The width of the draws around the best, as a share of the axis: 0.25 in round 1, 0.15 in
    // round 2, 0.09 in round 3. The search thus narrows as it goes on.
    const double spread = 0.25 * std::pow(0.6, std::max(0, round - 1));
    while (static_cast<int>(draws.size()) < count) {
        std::vector<double> values;
        for (size_t i = 0; i < space.parameters.size(); ++i) {
            const FitSpace::Parameter& p = space.parameters[i];
            const double low = toAxis(p, p.low);
            const double high = toAxis(p, p.high);
            double value = 0;
            if (!best) {
                // With nothing to centre on, the whole range is equally likely. For a scale from
                // 0.5 to 2 the axis runs from about -0.69 to 0.69, so half of the draws fall below
                // 1.
                value = std::uniform_real_distribution<double>(low, high)(random);
            } else {
                // The best may be the content's own value, which can lie outside the range: 2400
                // with a range of [300, 1800] is centred on 1800.
                const double centre = toAxis(p, std::clamp((*best)[i], p.low, p.high));
                // A draw past an end is moved onto that end, so the ends themselves can be tried.
                value = std::clamp(std::normal_distribution<double>(centre, spread * (high - low))(random),
                                   low, high);
            }
            values.push_back(fromAxis(p, value));
        }
        draws.push_back(std::move(values));
    }
    return draws;
}

// --- One candidate's folder, command and score

bool Fitter::prepare(Candidate& candidate, std::string& error) const {
    // The folder is set here, and runFolder and command build on it, so a candidate must be
    // prepared before it is run.
    candidate.folder = (std::filesystem::path(options.workDir) / candidateName(candidate.index)).string();
    const std::filesystem::path master = std::filesystem::path(candidate.folder) / "master";
    std::error_code made;
    std::filesystem::create_directories(master, made);
    if (made) {
        error = "cannot make " + master.string() + ": " + made.message();
        return false;
    }
    // Each source is written, changed or not, because the run takes this folder as its content.
    for (const auto& [file, text] : space.apply(candidate.values)) {
        if (!TextFile::write((master / file).string(), text)) {
            error = "cannot write " + (master / file).string();
            return false;
        }
    }
    // The values are stored beside the sources so that a later collection can tell what the
    // candidate was without drawing again.
    picojson::array values;
    for (const double value : candidate.values)
        values.emplace_back(value);
    if (!TextFile::write((std::filesystem::path(candidate.folder) / kValues).string(),
                         picojson::value(values).serialize())) {
        error = "cannot write into " + candidate.folder;
        return false;
    }
    return true;
}

std::string Fitter::runFolder(const Candidate& candidate) const {
    return (std::filesystem::path(candidate.folder) / "run").string();
}

std::vector<std::string> Fitter::command(const Candidate& candidate) const {
    // Each run uses one job, as the parallel work is in running several candidates at once. The
    // seed is that of the targets, the same for each candidate, so their results differ by content
    // and not by chance; the fitter's own seed only steers the draws.
    std::vector<std::string> argv = {ChildProcess::self(),
                                     "--content",
                                     candidate.folder,
                                     "--days",
                                     std::to_string(targets.days),
                                     "--seed",
                                     std::to_string(targets.seed),
                                     "--jobs",
                                     "1",
                                     "--no-chart",
                                     "--out",
                                     runFolder(candidate)};
    for (const auto& [profile, wanted] : targets.profiles) {
        argv.push_back("--profile");
        argv.push_back(profile);
    }
    if (!options.profilesFile.empty())
        argv.insert(argv.end(), {"--profiles", std::filesystem::absolute(options.profilesFile).string()});
    if (!options.startDate.empty())
        argv.insert(argv.end(), {"--start", options.startDate});
    return argv;
}

// A run that left no readable pacing is checked against an empty record. Its targets then come out
// as not played, and it still has results and a score. The reason for the failed read is dropped,
// since the caller points to the run's log.
void Fitter::score(Candidate& candidate) const {
    std::string ignored;
    candidate.pacing = PacingRecord::read(SimBatch::pacingFile(runFolder(candidate)), ignored);
    candidate.results = targets.check(candidate.pacing.value_or(PacingRecord{}));
    candidate.score = BalanceTargets::score(candidate.results);
}

// --- The search

std::optional<Fitter::Candidate> Fitter::search(std::ostream& out, std::string& error) {
    if (const std::string why = space.bind(options.contentDir); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(options.budgetSeconds);
    std::optional<Candidate> best;
    int played = 0;
    bool budgetEnded = false;
    for (int round = 0; played < options.candidates && !budgetEnded; ++round) {
        // The last round takes what is left: 50 candidates in rounds of 16 make 16, 16, 16 and 2.
        const int count = std::min(options.roundSize, options.candidates - played);
        std::vector<Candidate> batch;
        for (auto& values : drawRound(round, best ? &best->values : nullptr, count)) {
            Candidate& candidate = batch.emplace_back();
            // Counts on from the runs finished in earlier rounds. A new round starts only when the
            // one before was played in full, so the indexes have no gaps.
            candidate.index = played + static_cast<int>(batch.size()) - 1;
            candidate.values = std::move(values);
            if (!prepare(candidate, error))
                return std::nullopt;
        }
        // Holds pointers into the batch, which is why the batch is filled completely first:
        // growing the vector later would leave them dangling.
        std::map<pid_t, Candidate*> running;
        size_t next = 0;
        while (next < batch.size() || !running.empty()) {
            // Once the budget has ended it stays ended. No new run is started, but those under way
            // are waited for and scored.
            budgetEnded = budgetEnded || Clock::now() >= deadline;
            // Starts one run and goes round again, so all free slots are filled before the loop
            // blocks in the wait below.
            if (!budgetEnded && next < batch.size() && static_cast<int>(running.size()) < options.jobs) {
                Candidate& candidate = batch[next++];
                const std::string log = candidate.folder + "/run.log";
                const pid_t pid = ChildProcess::start(command(candidate), log, error);
                if (pid < 0)
                    return std::nullopt;
                running[pid] = &candidate;
                continue;
            }
            // Reached with candidates left over only when the budget has ended and the last run is
            // in.
            if (running.empty())
                break;
            int status = 0;
            // Waits for whichever child ends first, so a slow candidate does not hold up a free
            // slot. The exit status is not consulted; whether a run worked is judged by its pacing
            // file.
            const pid_t pid = ::waitpid(-1, &status, 0);
            const auto found = running.find(pid);
            // An interrupted wait returns -1, which matches no run, and the loop simply waits
            // again.
            if (found == running.end())
                continue;
            Candidate& candidate = *found->second;
            running.erase(found);
            score(candidate);
            ++played;
            out << candidateName(candidate.index) << ": " << missed(candidate.results) << " of "
                << candidate.results.size() << " targets missed, score " << candidate.score
                << (candidate.pacing ? "" : " (not played: see its run.log)") << "\n"
                << space.describe(candidate.values) << std::flush;
        }
        // The best is chosen only when the round is over, and later rounds depend on it alone. The
        // order in which runs finish therefore does not affect the draws. Empty results mark a
        // candidate that was never started.
        for (Candidate& candidate : batch) {
            if (!candidate.results.empty() && (!best || better(candidate, *best)))
                best = candidate;
        }
        // With each target held, the score is the mean distance divided by 100, so below 0.005
        // means that the targets sit on average less than half way from the ideal to the edge.
        if (best && BalanceTargets::allHeld(best->results) && best->score < 0.005)
            break;
    }
    // Runs start in index order and the draws follow one another from a seeded generator, so the
    // candidates played are the first ones. Asking for just that many draws the same ones again.
    if (budgetEnded)
        out << "the budget ended the search after " << played
            << " candidates; --budget longer or --candidates " << played << " repeats it\n";
    if (!best || !best->pacing) {
        error = "no candidate was played (see the run.log in " + options.workDir + ")";
        return std::nullopt;
    }
    out << proposal(*best);
    return best;
}

// --- The batch system's plan and collection

bool Fitter::plan(std::ostream& out, std::string& error) {
    if (const std::string why = space.bind(options.contentDir); !why.empty()) {
        error = why;
        return false;
    }
    std::string commands;
    int index = 0;
    // All candidates come from one opening round, as no result is known yet to centre on: first
    // the content as it is, then even draws over the ranges.
    for (auto& values : drawRound(0, nullptr, options.candidates)) {
        Candidate candidate;
        candidate.index = index++;
        candidate.values = std::move(values);
        if (!prepare(candidate, error))
            return false;
        std::string line;
        // Each word is quoted by itself, while the redirection is added as plain shell syntax.
        // Errors are sent after the output, so both land in the run's log.
        for (const std::string& word : command(candidate))
            line += (line.empty() ? "" : " ") + shellWord(word);
        commands += line + " > " + shellWord(candidate.folder + "/run.log") + " 2>&1\n";
    }
    const std::string file = (std::filesystem::path(options.workDir) / kCommands).string();
    if (!TextFile::write(file, commands)) {
        error = "cannot write " + file;
        return false;
    }
    out << "planned " << options.candidates << " candidates, one command a line in " << file << "\n";
    return true;
}

// Values are matched to parameters by position, so this needs the same vary file as the plan.
// Binding is needed here too, because the proposal compares the candidate with the sources.
std::optional<Fitter::Candidate> Fitter::collect(std::ostream& out, std::string& error) {
    if (const std::string why = space.bind(options.contentDir); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    std::optional<Candidate> best;
    int played = 0;
    int total = 0;
    // Walks up from 0 and ends at the first index with no stored values, so folders after a gap
    // are not seen.
    for (int index = 0;; ++index) {
        Candidate candidate;
        candidate.index = index;
        candidate.folder = (std::filesystem::path(options.workDir) / candidateName(index)).string();
        const auto text = TextFile::read(candidate.folder + "/" + kValues);
        if (!text)
            break;
        ++total;
        picojson::value values;
        // A list of another length belongs to a different set of parameters. It counts in the
        // total but not among the played.
        if (!engine::parseJson(values, *text).empty() || !values.is<picojson::array>() ||
            values.get<picojson::array>().size() != space.parameters.size())
            continue;
        for (const picojson::value& value : values.get<picojson::array>())
            candidate.values.push_back(value.is<double>() ? value.get<double>() : 0);
        score(candidate);
        // A run that failed or has not finished is left out, so the best one here always has its
        // pacing.
        if (!candidate.pacing)
            continue;
        ++played;
        if (!best || better(candidate, *best))
            best = candidate;
    }
    out << "collected " << played << " of " << total << " candidates from " << options.workDir << "\n";
    if (!best) {
        error = "no candidate in " + options.workDir + " has its pacing written";
        return std::nullopt;
    }
    out << proposal(*best);
    return best;
}

// --- The proposal

std::string Fitter::proposal(const Candidate& best) const {
    // Besides building the text, this leaves files in the work folder, because the patch is made
    // by comparing files on disk.
    const int misses = missed(best.results);
    std::string out = "proposal: " + candidateName(best.index) + ", " +
                      (misses == 0   ? std::string("every target held")
                       : misses == 1 ? std::string("1 target missed")
                                     : std::to_string(misses) + " targets missed") +
                      "\n" + space.describe(best.values) + BalanceTargets::table(best.results);
    const std::string changes = patch(best);
    return out + (changes.empty() ? "the content as it is: no change\n" : changes);
}

// Compares each bound source with the candidate's version and joins the diffs of those that
// differ. An empty result means that no source text changes. The two versions and the diff of each
// changed source stay in the patch folder.
std::string Fitter::patch(const Candidate& candidate) const {
    const std::filesystem::path folder = std::filesystem::path(options.workDir) / "patch";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string out;
    const auto changed = space.apply(candidate.values);
    for (const auto& [file, text] : space.sources()) {
        // The applied map starts as a copy of the sources, so each name is sure to be found.
        const std::string& after = changed.at(file);
        if (after == text)
            continue;
        const std::string before = (folder / ("before-" + file)).string();
        const std::string proposed = (folder / ("after-" + file)).string();
        const std::string diff = (folder / (file + ".diff")).string();
        TextFile::write(before, text);
        TextFile::write(proposed, after);
        std::string error;
        // The labels replace the work folder's paths in the diff's header, so the patch names the
        // files under content/master, with the usual a/ and b/ in front.
        const pid_t pid = ChildProcess::start({"diff", "-u", "--label", "a/content/master/" + file, "--label",
                                               "b/content/master/" + file, before, proposed},
                                              diff, error);
        // diff exits with 1 when the files differ, 0 when they are equal and 2 on trouble. The
        // texts are already known to differ, so anything but 1 is a failure.
        if (pid < 0 || ChildProcess::wait(pid) != 1)
            return "cannot compare the sources: " + (error.empty() ? "diff failed" : error) + "\n";
        out += TextFile::read(diff).value_or("");
    }
    return out;
}
