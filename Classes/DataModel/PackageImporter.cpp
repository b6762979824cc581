#include "DataModel/PackageImporter.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include "Utils/BuildSettings.h"
#include "Utils/PackageDecoder.h"
#include "Utils/PackageMask.h"

PackageImporter::PackageImporter(kMasterType type, std::vector<char> body)
    : type(type), body(std::move(body)), center(type) {}

bool PackageImporter::step() {
    if (ended)
        return true;
    if (!decoded && !decode())
        return true;
    std::size_t work = kWorkPerStep;
    if (!replacement) {
        if (!center.parseStep(work))
            return false;
        if (!center.getError().empty())
            return fail(center.getError());
        startReplacement();
    }
    bool done = false;
    while (!done && work >= kRowWork) {
        const std::size_t batch = work / kRowWork;
        if (replacement->step(batch, done) != SQLITE_OK)
            return fail("a table could not be replaced");
        work -= batch * kRowWork;
    }
    if (!done)
        return false;
    imported = true;
    ended = true;
    return true;
}

bool PackageImporter::decode() {
    decoded = true;
    auto entry = PackageDecoder::firstEntry(body.data(), body.size(), error);
    body = {};
    if (!entry) {
        fail(error);
        return false;
    }
    engine::logInfo("unzip size[%ld]", static_cast<long>(entry->size()));
    text = std::move(*entry);
    PackageMask::apply(text, BuildSettings::get().packageMask);
    center.beginParse(reinterpret_cast<const char*>(text.data()), text.size());
    return true;
}

void PackageImporter::startReplacement() {
    ParseCenter::SpecMap specs = center.takeSpecMap();
    std::vector<sqliteDAO::TableReplacement> tables;
    for (const auto& [name, table] : center.getRegistry()) {
        TextRows& structure = specs[ParseCenter::structureName(name)];
        TextRows& tableRows = specs[ParseCenter::detailName(name)];
        rows += tableRows.size();
        tables.push_back({table, name, std::move(structure), std::move(tableRows)});
    }
    text = {};
    replacement = std::make_unique<sqliteDAO::StagedReplacement>(std::move(tables));
}

bool PackageImporter::fail(std::string why) {
    error = std::move(why);
    ended = true;
    return true;
}
