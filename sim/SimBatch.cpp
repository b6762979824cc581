/*
 * Plays a batch of profiles, in this process or in forked children, and joins their results into
 * one pacing record. Files are the channel between the two halves: each play leaves a summary and
 * a pacing part in the output folder, and the joining step reads and removes them in the order of
 * the options. Both ways of playing go through the same files, so the joining does not depend on
 * which was used.
 */
#include "SimBatch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "SimReport.h"
#include "Simulation.h"
#include "TextFile.h"

namespace {

std::string pathIn(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// A profile's own files beside the CSV: its pacing and its summary, or why it was not played.
std::string partFile(const SimBatch::Options& options, const SimProfile& profile, const char* what) {
    // The name is all that tells the profiles' files apart, so profiles in one batch need
    // different names.
    return pathIn(options.outDir, "." + profile.name + "." + what);
}

// Plays one profile and writes its files; false when it was not played, the reason in its summary.
bool playOne(const SimBatch::Options& options, const SimProfile& profile) {
    std::string why;
    const auto run =
        Simulation(profile, options.days, options.seed, options.start, options.contentDir).run(why);
    if (!run) {
        TextFile::write(partFile(options, profile, "summary"), profile.name + ": " + why);
        return false;
    }
    std::ostringstream csv;
    SimReport::writeCsv(*run, csv);
    PacingRecord record{options.days, options.seed, {{profile.name, ProfilePacing::of(*run)}}};
    const bool written = TextFile::write(pathIn(options.outDir, profile.name + ".csv"), csv.str()) &&
                         TextFile::write(partFile(options, profile, "pacing"), record.toJson());
    // The summary is written last so that it can report a failure to write the other files.
    TextFile::write(partFile(options, profile, "summary"),
                    written ? SimReport::summary(*run) : "cannot write into " + options.outDir);
    return written;
}

}  // namespace

std::string SimBatch::pacingFile(const std::string& outDir) {
    return pathIn(outDir, "pacing.json");
}

std::optional<PacingRecord> SimBatch::run(const Options& options, std::ostream& summaries,
                                          std::string& error) {
    if (options.jobs <= 1 || options.profiles.size() <= 1) {
        for (const SimProfile& profile : options.profiles)
            playOne(options, profile);
    } else {
        std::map<pid_t, const SimProfile*> playing;
        const auto waitForOne = [&playing] {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, 0);
            // An interrupted wait changes nothing and the caller's loop tries again. Other errors,
            // such as having no children left, empty the map, or the loops that wait on its size
            // would never end.
            if (pid > 0)
                playing.erase(pid);
            else if (errno != EINTR)
                playing.clear();
        };
        for (const SimProfile& profile : options.profiles) {
            while (static_cast<int>(playing.size()) >= options.jobs)
                waitForOne();
            // Output still in the buffer would be copied into the child and could be printed
            // twice.
            std::cout.flush();
            const pid_t pid = ::fork();
            // Leaves at once, without running the exit handlers and static destructors inherited
            // from the parent.
            if (pid == 0)
                ::_exit(playOne(options, profile) ? 0 : 1);
            // When no process can be made, the profile is played here, and the batch goes on more
            // slowly.
            if (pid < 0)
                playOne(options, profile);
            else
                playing[pid] = &profile;
        }
        while (!playing.empty())
            waitForOne();
    }
    PacingRecord record{options.days, options.seed, {}};
    for (const SimProfile& profile : options.profiles) {
        const std::string summaryFile = partFile(options, profile, "summary");
        const std::string pacingPart = partFile(options, profile, "pacing");
        const std::string summary =
            TextFile::read(summaryFile).value_or(profile.name + ": ended without a word");
        std::string why;
        const auto part = PacingRecord::read(pacingPart, why);
        std::error_code ignored;
        std::filesystem::remove(summaryFile, ignored);
        std::filesystem::remove(pacingPart, ignored);
        // Success is judged by the pacing part, not by the child's exit status, so a child that
        // crashed before writing it is caught here as well.
        if (!part || !part->profiles.count(profile.name)) {
            error = summary;
            return std::nullopt;
        }
        summaries << summary << std::flush;
        record.profiles[profile.name] = part->profiles.at(profile.name);
    }
    if (!TextFile::write(pacingFile(options.outDir), record.toJson())) {
        error = "cannot write " + pacingFile(options.outDir);
        return std::nullopt;
    }
    return record;
}
