/*
 * Turns a finished run into text: CSV rows for the chart, a gnuplot script that draws them, and a
 * summary to read. Nothing here changes the run. The script names the CSV files and picks their
 * columns by number, so the column order of writeCsv and writeBaselineCsv and the numbers passed
 * to plot have to change together.
 */
#include "SimReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Pacing.h"

namespace {

std::string dayText(double day) {
    char text[32];
    std::snprintf(text, sizeof text, "day %.2f", day);
    return text;
}

// gnuplot's own quoting of a file name or title: single quotes, doubled inside.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

}  // namespace

void SimReport::writeCsv(const SimRun& run, std::ostream& out) {
    out << "time,day,sample,points,care_point,chara,part,stage,stories,chances,items,fevers\n";
    for (const SimSample& s : run.samples) {
        // Four decimals of a day are steps of about 9 seconds. The time is cast to an integer
        // below because a stream would by default print a double that large in the form 1.7e+09.
        char day[32];
        std::snprintf(day, sizeof day, "%.4f", s.day);
        out << static_cast<long long>(s.time) << ',' << day << ',' << s.kind << ',' << s.points << ','
            << s.carePoint << ',' << s.chara << ',' << s.part << ',' << s.stage << ',' << s.stories << ','
            << s.chances << ',' << s.items << ',' << s.fevers << '\n';
    }
}

// Merges two series by day: the points at each midnight and the stories in between. With
// storiesBefore 2, pointsByDay {100, 250} and stories on days 0.4 and 1.2, the rows are 0,0,2;
// 0.4,0,3; 1,100,3; 1.2,100,4; 2,250,4. Stories at or after the last midnight get no row.
void SimReport::writeBaselineCsv(const ProfilePacing& pacing, std::ostream& out) {
    std::vector<std::pair<double, int>> stories;
    for (const auto& [key, day] : pacing.storyDays)
        stories.emplace_back(day, 1);
    // The loop below walks the stories once and does not go back, so they have to ascend by day.
    std::sort(stories.begin(), stories.end());
    out << "day,points,stories\n";
    long long points = 0;
    int watched = pacing.storiesBefore;
    size_t story = 0;
    out << "0," << points << ',' << watched << '\n';
    for (size_t day = 0; day < pacing.pointsByDay.size(); ++day) {
        for (; story < stories.size() && stories[story].first < static_cast<double>(day + 1); ++story) {
            ++watched;
            out << stories[story].first << ',' << points << ',' << watched << '\n';
        }
        points = pacing.pointsByDay[day];
        out << day + 1 << ',' << points << ',' << watched << '\n';
    }
}

std::string SimReport::chartScript(const std::vector<ChartRow>& rows, const std::string& png, int days) {
    std::ostringstream script;
    // Three rows make 960 pixels. The lower bound of one row keeps the size and the layout valid
    // when there are no rows.
    script << "set terminal pngcairo size 1200," << 60 + 300 * std::max<size_t>(1, rows.size())
           << " font 'sans,11'\n"
           << "set output " << quoted(png) << "\n"
           << "set datafile separator ','\n"
           << "set grid\n"
           << "set xlabel 'days'\n"
           << "set xrange [0:" << days << "]\n"
           << "set yrange [0:*]\n"
           << "set multiplot layout " << std::max<size_t>(1, rows.size()) << ",2 title 'sparvo-sim: " << days
           << " days; shaded: the targets of the last story; faint: the baseline'\n";
    // The run's CSV columns: 2 the day, 4 the care points, 9 the stories watched; the baseline's:
    // 1 the day, 2 the points, 3 the stories.
    const auto plot = [&](const ChartRow& row, const char* what, int column, int baselineColumn) {
        // gnuplot's settings outlast a plot, so the previous plot's bands are removed first and
        // the object numbers can start at 1 again.
        script << "set title " << quoted(row.profile + ": " + what) << "\nunset key\nunset object\n";
        int object = 1;
        // The x values are days on the axis, while "graph 0" to "graph 1" covers the full height
        // whatever the y range turns out to be.
        for (const auto& [low, high] : row.bands)
            script << "set object " << object++ << " rect from " << low << ", graph 0 to " << high
                   << ", graph 1 behind fillcolor rgb '#2e8b57' fillstyle transparent solid 0.2 noborder\n";
        script << "plot ";
        // The baseline comes first in the plot command so that the run's own curve is drawn over
        // it.
        if (!row.baselineCsv.empty())
            // The baseline keeps the points of each midnight only: drawn as lines between them.
            script << quoted(row.baselineCsv) << " using 1:" << baselineColumn << " skip 1 with "
                   << (baselineColumn == 2 ? "lines" : "steps")
                   << " linewidth 2 linecolor rgb '#c8c8c8', \\\n     ";
        script << quoted(row.csv) << " using 2:" << column
               << " skip 1 with steps linewidth 2 linecolor rgb '#1f4e9c'\n";
    };
    for (const ChartRow& row : rows) {
        plot(row, "care points", 4, 2);
        plot(row, "stories watched", 9, 3);
    }
    script << "unset multiplot\n";
    return script.str();
}

std::string SimReport::summary(const SimRun& run) {
    std::ostringstream out;
    // A run without samples has no last row: the totals are then left out and the fevers print as
    // 0.
    const SimSample* last = run.samples.empty() ? nullptr : &run.samples.back();
    out << run.profile << ": " << run.days << " days, " << run.visits << " visits";
    if (last)
        out << "; " << last->points << " care points, " << last->stories << " stories watched";
    out << "\n  story parts:";
    if (run.partDays.empty())
        out << " none";
    // The map orders the parts by character, then part, not by day. Key {2, 3} with day 4.5 prints
    // as " 2.3 day 4.50;".
    for (const auto& [key, day] : run.partDays)
        out << " " << key.first << "." << key.second << " " << dayText(day) << ";";
    out << "\n  last character (" << run.lastChara
        << "): " << (run.lastCharaDay < 0 ? "not reached" : dayText(run.lastCharaDay))
        << "; last gauge full: " << (run.clearedDay < 0 ? "not reached" : dayText(run.clearedDay)) << "\n"
        << "  talk chances wasted at the cap: " << run.chancesWasted << "; videos watched: " << run.videos
        << "; quiz talks: " << run.quizzes << " (" << run.quizzesRight << " right); shares: " << run.shares
        << "; fevers: " << (last ? last->fevers : 0) << "\n";
    if (run.errorsLogged > 0)
        out << "  errors logged by the game: " << run.errorsLogged << "\n";
    return out.str();
}
