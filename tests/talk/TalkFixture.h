#pragma once

#include <map>
#include <string>
#include <vector>

#include "MasterPackage.h"
#include "PersistenceFixture.h"

// Master tables laid out as the sample content lays them out, filled with small fixtures; the
// player tables created as a launch creates them.
class TalkFixture : public PersistenceFixture {
protected:
    using Cells = std::map<std::string, std::string>;

    void SetUp() override;

    // Replaces the table with one row per entry; a column the entry does not name holds "0".
    void fill(const std::string& table, const std::vector<Cells>& rows);
    // Replaces every table of the sample content's package with its rows as authored.
    void importContentPackage(const std::string& package);

    static const std::vector<MasterPackage>& contentPackages();
};
