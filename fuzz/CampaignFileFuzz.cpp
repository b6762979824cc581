// Any campaign file, however hostile, is read without a crash; what it yields converts its dates.

#include <cstdint>

#include "QuietLog.h"
#include "Utils/BuildSettings.h"
#include "Utils/CrosslaneFile.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/PackageDecoder.h"

// The first byte picks whether the rest is a whole download or the JSON text alone, so that inputs
// reach the shape checks and not only the archive reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        const auto bytes =
            PackageDecoder::openText(data + 1, size - 1, BuildSettings::get().packageMask, error);
        if (!bytes)
            return 0;
        text.assign(bytes->begin(), bytes->end());
    }
    const auto file = CrosslaneFile::read(text, error);
    if (!file)
        return 0;
    std::string fault;
    file->app(BuildSettings::get().crosslaneAppId, fault);
    for (size_t i = 0; i < file->campaignCount(); ++i) {
        const auto campaign = file->campaign(i, fault);
        if (!campaign)
            continue;
        CrosslaneManager::convertDate(campaign->startDate);
        CrosslaneManager::convertDate(campaign->endDate);
        CrosslaneManager::isTargetOS(campaign->platforms);
        file->package(campaign->targetId, fault);
    }
    return 0;
}
