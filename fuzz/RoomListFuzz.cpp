// Any saved room list, however hostile, is read without a crash, and what it yields is saved in a
// form that reads back to the same list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Data/MainSceneItemData.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    MainSceneItemData* room = MainSceneItemData::getInstance();
    room->parseMainSceneItemList(std::string(reinterpret_cast<const char*>(data), size));
    const std::string saved = room->serializeMainSceneItemList();
    const int count = room->getMainSceneItemNum();
    room->parseMainSceneItemList(saved);
    if (room->serializeMainSceneItemList() != saved || room->getMainSceneItemNum() != count)
        std::abort();
    return 0;
}
