// Any runner script, however hostile, is parsed without a crash, and every command it yields
// carries a usable duration.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto commands = ScriptParser::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!commands)
        return 0;
    for (const ScriptCommand& command : *commands) {
        if (!std::isfinite(command.seconds) || command.seconds < 0)
            std::abort();
    }
    return 0;
}
