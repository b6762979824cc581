#pragma once

#include <engine/Json.h>

// Every number the runner's reports write: picojson throws on a non-finite double, and a report must
// show what it is given rather than end the run, so such a value is written as null.
class ReportNumber {
public:
    static picojson::value of(double value);
};
