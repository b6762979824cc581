// Any property list, however hostile, is parsed without a crash, and every value of what it yields
// can be read.
#include <engine/PropertyList.h>

#include <cstdint>
#include <string>

#include "QuietLog.h"

namespace {

// Nesting is bounded by the input's size, so this walk is as deep as the parser went.
void readAll(const engine::PropertyList& value) {
    value.asDouble();
    value.asString();
    if (value.isDictionary()) {
        for (const auto& [key, entry] : value.asDictionary()) {
            value[key];
            readAll(entry);
        }
    } else if (value.isArray()) {
        for (const auto& entry : value.asArray())
            readAll(entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    readAll(engine::PropertyList::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz"));
    return 0;
}
