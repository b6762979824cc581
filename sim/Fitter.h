#pragma once

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BalanceTargets.h"
#include "FitSpace.h"

// Searches the vary file's numbers for values that meet the targets. Each candidate is the content
// with its values written in, played by a sparvo-sim process of its own; rounds of candidates are
// drawn from the seed, the first across the whole ranges (its first candidate the content as it
// is), the later ones ever nearer the best so far. The same seed and options draw the same
// candidates, so a search repeats unless the time budget cut it short.
class Fitter {
public:
    struct Options {
        std::string targetsFile;
        std::string contentDir;
        std::string workDir;  // the candidates' folders
        std::string profilesFile;
        std::string startDate;
        unsigned seed = 1;
        int jobs = 2;
        int candidates = 48;
        int roundSize = 12;
        double budgetSeconds = 600;
    };
    struct Candidate {
        int index = 0;
        std::vector<double> values;
        std::string folder;
        std::optional<PacingRecord> pacing;
        std::vector<BalanceTargets::Result> results;
        double score = 0;
    };

    Fitter(Options options, BalanceTargets targets, FitSpace space);

    // The search, its progress and its proposal printed; the best candidate, or nothing with
    // `error` saying why no candidate could be played.
    std::optional<Candidate> search(std::ostream& out, std::string& error);
    // The first round only, for a batch system: each candidate's folder and one command a line in
    // WORKDIR/commands.txt, each writing the candidate's pacing.
    bool plan(std::ostream& out, std::string& error);
    // Reads the pacing the planned candidates wrote and prints the proposal.
    std::optional<Candidate> collect(std::ostream& out, std::string& error);

    // The proposal: its values, its check table and the patch to the content sources.
    std::string proposal(const Candidate& best) const;
    std::string patch(const Candidate& candidate) const;

private:
    std::vector<std::vector<double>> drawRound(int round, const std::vector<double>* best, int count);
    bool prepare(Candidate& candidate, std::string& error) const;
    std::vector<std::string> command(const Candidate& candidate) const;
    void score(Candidate& candidate) const;
    std::string runFolder(const Candidate& candidate) const;

    Options options;
    BalanceTargets targets;
    FitSpace space;
    std::mt19937 random;
};
