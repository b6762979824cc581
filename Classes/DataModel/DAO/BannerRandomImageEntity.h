/*
 * Holds one converted banner row; until filled, the id is 0 and the texts are empty.
 */
#pragma once

#include <string>

struct BannerRandomImageEntity {
    int id = 0;
    std::string image;
    std::string url;
};
