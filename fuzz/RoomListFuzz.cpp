// Any saved room list, however hostile, is read without a crash into items placed within the room,
// what it yields is saved in a form that reads back to the same list, and the runner reports it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Data/MainSceneItemData.h"
#include "QuietLog.h"
#include "RoomReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    MainSceneItemData* room = MainSceneItemData::getInstance();
    room->parseMainSceneItemList(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& item : room->getMainSceneItemList()) {
        if (!std::isfinite(item.x) || !std::isfinite(item.y) || std::fabs(item.x) > 100000 ||
            std::fabs(item.y) > 100000)
            std::abort();
    }
    const std::string saved = room->serializeMainSceneItemList();
    RoomReport::savedList().serialize();
    const int count = room->getMainSceneItemNum();
    room->parseMainSceneItemList(saved);
    if (room->serializeMainSceneItemList() != saved || room->getMainSceneItemNum() != count)
        std::abort();
    return 0;
}
