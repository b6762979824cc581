// Any settings file, however hostile, is read without a crash, and settings that load take the
// runner's server address.
#include <cstdint>
#include <fstream>

#include "FuzzFolder.h"
#include "QuietLog.h"
#include "Utils/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    const std::string path = fuzzFolder() + "settings.json";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (BuildSettings::load(path))
        BuildSettings::useServer("http://127.0.0.1:1/");
    return 0;
}
