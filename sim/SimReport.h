#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SimRun.h"

// What a run is shown as: its record as CSV, the gnuplot script of the chart of every profile's
// care points and stories over the days, and the printed summary.
class SimReport {
public:
    static void writeCsv(const SimRun& run, std::ostream& out);
    // Each profile's name with its CSV file; the chart goes to `png`.
    static std::string chartScript(const std::vector<std::pair<std::string, std::string>>& csvFiles,
                                   const std::string& png, int days);
    static std::string summary(const SimRun& run);
};
