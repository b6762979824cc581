// Any package body, however hostile, is decoded without a crash, and a decode that succeeds hands
// the import every table of the package with column names and types of one width and rows exactly
// that wide.

#include <cstdint>
#include <cstdlib>

#include "DataModel/ParseCenter.h"
#include "QuietLog.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageDecoder.h"

namespace {

void checkSpecs(const ParseCenter& center) {
    const ParseCenter::SpecMap& specs = center.getSpecMap();
    for (const auto& entry : center.getRegistry()) {
        const auto structure = specs.find(ParseCenter::structureName(entry.first));
        const auto rows = specs.find(ParseCenter::detailName(entry.first));
        if (structure == specs.end() || rows == specs.end() || structure->second.size() != 2 ||
            structure->second[0].size() != structure->second[1].size())
            std::abort();
        for (std::size_t row = 0; row < rows->second.size(); ++row) {
            if (rows->second[row].size() != structure->second[0].size())
                std::abort();
        }
    }
}

}  // namespace

// The first byte picks the package and whether the rest is a whole body or the JSON text alone,
// so that inputs reach the parser's shape checks and not only the archive reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    if (size == 0)
        return 0;
    ParseCenter center(static_cast<kMasterType>(data[0] / 2 % kMasterTypeCount));
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    bool parsed = false;
    if (data[0] % 2 == 0) {
        std::string error;
        const auto text = PackageDecoder::openText(rest, restSize, BuildSettings::get().packageMask, error);
        parsed = text && center.dataParse(reinterpret_cast<const char*>(text->data()), text->size());
    } else {
        parsed = center.dataParse(reinterpret_cast<const char*>(rest), restSize);
    }
    if (parsed)
        checkSpecs(center);
    else if (!center.getSpecMap().empty())
        std::abort();
    return 0;
}
