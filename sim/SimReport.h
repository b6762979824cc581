#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SimRun.h"

struct ProfilePacing;

// What a run is shown as: its record as CSV, the gnuplot script of the chart of every profile's
// care points and stories over the days, and the printed summary.
class SimReport {
public:
    // One profile's row of the chart.
    struct ChartRow {
        std::string profile;
        std::string csv;
        std::vector<std::pair<double, double>> bands;  // target ranges of days
        std::string baselineCsv;                       // empty without a baseline
    };

    static void writeCsv(const SimRun& run, std::ostream& out);
    // A baseline's curves in the columns the chart reads: day, care points, stories watched.
    static void writeBaselineCsv(const ProfilePacing& pacing, std::ostream& out);
    // A row of care points and stories for each profile; the chart goes to `png`.
    static std::string chartScript(const std::vector<ChartRow>& rows, const std::string& png, int days);
    static std::string summary(const SimRun& run);
};
