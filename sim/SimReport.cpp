#include "SimReport.h"

#include <cstdio>
#include <sstream>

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
        char day[32];
        std::snprintf(day, sizeof day, "%.4f", s.day);
        out << static_cast<long long>(s.time) << ',' << day << ',' << s.kind << ',' << s.points << ','
            << s.carePoint << ',' << s.chara << ',' << s.part << ',' << s.stage << ',' << s.stories << ','
            << s.chances << ',' << s.items << ',' << s.fevers << '\n';
    }
}

std::string SimReport::chartScript(const std::vector<std::pair<std::string, std::string>>& csvFiles,
                                   const std::string& png, int days) {
    std::ostringstream script;
    script << "set terminal pngcairo size 1200,520 font 'sans,11'\n"
           << "set output " << quoted(png) << "\n"
           << "set datafile separator ','\n"
           << "set grid\n"
           << "set xlabel 'days'\n"
           << "set xrange [0:" << days << "]\n"
           << "set multiplot layout 1,2 title 'sparvo-sim: the sample game, " << days << " days'\n";
    // Columns: 2 the day, 4 the care points, 9 the stories watched.
    const auto plot = [&](const char* title, int column, const char* key) {
        script << "set title '" << title << "'\nset key " << key << "\nset yrange [0:*]\nplot ";
        for (size_t i = 0; i < csvFiles.size(); ++i) {
            script << (i ? ", \\\n     " : "") << quoted(csvFiles[i].second) << " using 2:" << column
                   << " skip 1 with steps linewidth 2 title " << quoted(csvFiles[i].first);
        }
        script << "\n";
    };
    plot("care points", 4, "top left");
    plot("stories watched", 9, "bottom right");
    script << "unset multiplot\n";
    return script.str();
}

std::string SimReport::summary(const SimRun& run) {
    std::ostringstream out;
    const SimSample* last = run.samples.empty() ? nullptr : &run.samples.back();
    out << run.profile << ": " << run.days << " days, " << run.visits << " visits";
    if (last)
        out << "; " << last->points << " care points, " << last->stories << " stories watched";
    out << "\n  story parts:";
    if (run.partDays.empty())
        out << " none";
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
