// Any key/value file, however hostile, is read without a crash, and a value written after it reads
// back in the next launch.
#include <engine/FileUtils.h>
#include <engine/ProcessState.h>
#include <engine/UserDefault.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "FuzzFolder.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    engine::FileUtils::getInstance()->setWritablePath(fuzzFolder());
    std::ofstream(fuzzFolder() + engine::UserDefault::fileName(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::ProcessState::reset();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->getIntegerForKey("first_launch");
    store->getDoubleForKey("last_time");
    store->getStringForKey("player_name");
    store->setStringForKey("fuzz", "written");
    engine::ProcessState::reset();
    if (engine::UserDefault::getInstance()->getStringForKey("fuzz") != "written")
        std::abort();
    return 0;
}
