/*
 * Fixes the mmap threshold at 128 KiB, which also disables glibc's dynamic adjustment.
 */
#include "PictureHeap.h"

#include <malloc.h>

void keepPicturesInMapsOfTheirOwn() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
