#pragma once

// This process's memory as the kernel counts it, for the benchmarks that watch it grow.
class ProcessMemory {
public:
    // In MiB: what is resident now, and the most that has been resident since the process began.
    static double residentMiB();
    static double peakResidentMiB();
};
