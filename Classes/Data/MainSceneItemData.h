#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Data/MainSceneItemDTO.h"
#include "DataModel/DAO/ProcessSingleton.h"

// The room's item list, in insertion order; saved as JSON in the player row.
class MainSceneItemData {
public:
    enum kType : int { kTypeItem = 0 };

    static MainSceneItemData* getInstance();

    virtual bool hasMainSceneItem(int tag) const;
    bool hasMainSceneItem(kType type, int rId) const;
    void addMainSceneItem(const MainSceneItemDTO& item) { items.push_back(item); }
    void removeMainSceneItem(int tag);
    int getMainSceneItemNum() const;
    std::vector<MainSceneItemDTO> getMainSceneItemList() const { return items; }
    void clearMainSceneItemList() { items.clear(); }

    // A saved list is never taken longer than this, whatever the stages allow.
    static constexpr std::size_t kMinimumListBound = 1000;

    std::string serializeMainSceneItemList() const;
    // A syntax error leaves the room empty; an entry with a missing or mistyped value is skipped.
    // A list longer than `bound` loads its first `bound` entries.
    void parseMainSceneItemList(const std::string& json, std::size_t bound = kMinimumListBound);

protected:
    MainSceneItemData() = default;
    virtual ~MainSceneItemData() = default;

private:
    friend class ProcessSingleton<MainSceneItemData>;
    std::vector<MainSceneItemDTO> items;
};
