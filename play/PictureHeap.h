#pragma once

// The C library's allocator set as the desktop program runs the game. Pictures are large and come
// and go with every scene: a fixed threshold keeps them in memory maps of their own, which go back
// to the system when freed, where the library's own threshold would rise to their size after the
// first and let them fragment the heap.
void keepPicturesInMapsOfTheirOwn();
