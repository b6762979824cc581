/*
 * Holds one imobileId row; each number is 0 until filled.
 */
#pragma once

struct ImobileIdEntity {
    int id = 0;
    int mediaId = 0;
    int interstitialSpotId = 0;
    int feverInterstitialSpotId = 0;
    int bannerSpotId = 0;
    int nativeSpotId = 0;
};
