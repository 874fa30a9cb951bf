#pragma once
// How the C library's heap hands memory back, set once at start-up.
namespace unpark {

// Large blocks (a level's tables, meshes, save buffers) come from and go back to the system on
// their own, so the heap does not keep the biggest level's size for the rest of a long run.
void TuneHeap();

}  // namespace unpark
