#pragma once

#include <string>
#include <vector>

// The six master packages, in version-index order, with the tables each one replaces.
struct PackageInfo {
    int type;                         // index into the game's version arrays
    std::string name;                 // package name and stem of its file
    std::string subMasterName;        // its row name in "subMaster"; empty for "master"
    std::vector<std::string> tables;  // ascending name order
    std::string fileName() const { return name + ".json.encrypted.zip"; }
};

class PackageCatalog {
public:
    static const std::vector<PackageInfo>& packages();
    static const PackageInfo* find(const std::string& name);
};
