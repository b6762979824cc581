#include "ProcessMemory.h"

#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status given in KiB, such as VmRSS; 0 when it is missing.
double statusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long kib = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> kib;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return static_cast<double>(kib) / 1024.0;
}

}  // namespace

double ProcessMemory::residentMiB() {
    return statusMiB("VmRSS");
}

double ProcessMemory::peakResidentMiB() {
    return statusMiB("VmHWM");
}
