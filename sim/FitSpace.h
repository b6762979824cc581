#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The master-data numbers a fit may change, as the vary file names them, each with its range:
//   {"chara.unlockCounts": {"scale": [0.5, 3]}, "stage.talk_interval": {"range": [300, 1800]},
//    "chara.unlockCounts[2]": {"range": [400, 900]}}
// "TABLE.COLUMN" changes the column in every row, "TABLE.COLUMN[KEY]" in the row whose first cell is
// KEY; "range" sets the number itself, "scale" multiplies each row's own number, keeping their shape.
class FitSpace {
public:
    struct Parameter {
        std::string name;  // as the file names it
        std::string table;
        std::string column;
        std::optional<std::string> rowKey;
        bool scale = false;
        double low = 0;
        double high = 0;
        // Found in the content by bind():
        std::string file;  // the source under master/
        size_t columnIndex = 0;
        bool whole = false;  // an INTEGER column
    };

    std::vector<Parameter> parameters;

    static std::optional<FitSpace> fromJson(const std::string& text, std::string& error);
    static std::optional<FitSpace> read(const std::string& path, std::string& error);

    // Reads the master sources of `contentDir` and finds every parameter's table, column and rows;
    // empty when all are there, else what is missing.
    std::string bind(const std::string& contentDir);
    // The values the content holds now: 1 for a scale, the first chosen row's number for a range.
    std::vector<double> current() const;
    // Each source file, by its name under master/, with the values in place.
    std::map<std::string, std::string> apply(const std::vector<double>& values) const;
    // "chara.unlockCounts x1.25", "stage.talk_interval 900": one a line.
    std::string describe(const std::vector<double>& values) const;
    const std::map<std::string, std::string>& sources() const { return sourceTexts; }

private:
    std::map<std::string, std::string> sourceTexts;
};
