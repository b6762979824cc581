/*
 * Infinities and NaN become JSON null; finite values pass unchanged.
 */
#include "ReportNumber.h"

#include <cmath>

picojson::value ReportNumber::of(double value) {
    return std::isfinite(value) ? picojson::value(value) : picojson::value();
}
