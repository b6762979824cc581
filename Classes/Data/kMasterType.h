#pragma once

// The six master packages, in the index order of the version arrays.
enum kMasterType {
    kMasterTypeMaster = 0,
    kMasterTypeApp = 1,
    kMasterTypeSetting = 2,
    kMasterTypeWord = 3,
    kMasterTypeTalk = 4,
    kMasterTypeStory = 5,
    kMasterTypeCount = 6,
};
