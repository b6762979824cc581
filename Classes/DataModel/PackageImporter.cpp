/*
 * Carries a package from compressed bytes to stored tables over repeated step() calls, each
 * starting with a fresh work budget. The members decoded and replacement record the phase reached,
 * so the next call resumes there. Failures end the import through fail(), which keeps the reason.
 */
#include "DataModel/PackageImporter.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include "DataModel/DataCenter.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageDecoder.h"
#include "Utils/PackageMask.h"

namespace {
constexpr const char* kNotReplaced = "a table could not be replaced";
}  // namespace

PackageImporter::PackageImporter(kMasterType type, std::vector<char> body)
    : body(std::move(body)), center(type) {}

bool PackageImporter::step() {
    if (ended)
        return true;
    std::size_t work = kWorkPerStep;
    // False means either more to inflate or a failure; ended tells the two apart.
    if (!decoded && !decode(work))
        return ended;
    if (!replacement) {
        if (!center.parseStep(work))
            return false;
        if (!center.getError().empty())
            return fail(center.getError());
        if (!startReplacement())
            return fail(kNotReplaced);
    }
    bool done = false;
    // A batch takes every whole row the budget affords: 2,000,000 gives 3333 rows and leaves 200,
    // less than kRowWork, so the rest waits for the next call.
    while (!done && work >= kRowWork) {
        const std::size_t batch = work / kRowWork;
        if (replacement->step(batch, done) != SQLITE_OK)
            return fail(kNotReplaced);
        work -= batch * kRowWork;
    }
    if (!done)
        return false;
    imported = true;
    ended = true;
    return true;
}

bool PackageImporter::decode(std::size_t& work) {
    if (!entry) {
        entry = PackageDecoder::openFirstEntry(body.data(), body.size(), error);
        body = {};
        if (!entry) {
            fail(error);
            return false;
        }
    }
    const std::size_t before = entry->getReadSize();
    if (!entry->read(work * kInflatedPerWork)) {
        fail(PackageDecoder::unreadable(*entry));
        return false;
    }
    if (!entry->isComplete()) {
        work = 0;
        return false;
    }
    std::vector<std::uint8_t> text = entry->take().takeBytes();
    if (text.empty()) {
        fail(PackageDecoder::unreadable(*entry));
        return false;
    }
    // Charges only the bytes inflated by this call: growing from 8,000,000 to 10,000,000 costs
    // 500,000. The min keeps the unsigned budget from wrapping below zero.
    work -= std::min(work, (text.size() - before) / kInflatedPerWork);
    entry.reset();
    decoded = true;
    engine::logInfo("unzip size[%ld]", static_cast<long>(text.size()));
    PackageMask::apply(text, BuildSettings::get().packageMask);
    center.beginParse(std::make_shared<const std::vector<std::uint8_t>>(std::move(text)));
    return true;
}

bool PackageImporter::startReplacement() {
    ParseCenter::SpecMap specs = center.takeSpecMap();
    auto tables = DataCenter<sqliteDAO*>::replacementsOf(center.getRegistry(), specs);
    if (!tables)
        return false;
    // Counted here because the tables are moved away just below.
    for (const auto& table : *tables)
        rows += table.rows.size();
    replacement = std::make_unique<sqliteDAO::StagedReplacement>(std::move(*tables));
    return true;
}

bool PackageImporter::fail(std::string why) {
    error = std::move(why);
    ended = true;
    return true;
}
