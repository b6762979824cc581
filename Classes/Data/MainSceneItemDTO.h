#pragma once

// One item lying in the room, as saved with the player row.
struct MainSceneItemDTO {
    int tag = -1;  // node tag 1000..1099; -1 while the room has not placed it yet
    int type = 0;  // 0 is an ordinary item, counted against the room's limit
    int rId = 0;
    int itemId = 0;
    float x = 0;
    float y = 0;
    int ZOrder = 0;
};
