#pragma once
// Where each light position sits in the key grid and the key order, for the effects that walk
// neighbours and rings.

#include <cstdint>
#include <optional>
#include <span>

struct GridCell {
    int column = 0;
    int row = 0;
};

namespace KeyGeometry {

// The grid cell holding a light position, if any.
std::optional<GridCell> CellOf(int position);
// The light position at a grid cell; 170 (no key) outside the grid.
int PositionAt(int column, int row);
// Index of a key position in the key order, looked up over 170 steps of which those beyond the
// table are no key; nullopt when the order does not list it.
std::optional<int> KeyOrderIndexOf(int position);

}  // namespace KeyGeometry

// The light position whose key slot carries the reported key code, from the keyboard's map of
// position to slot (255 = no slot); nullopt when no position has it.
std::optional<int> FindKeyPosition(std::span<const uint8_t> slotOfPosition, int keySlot);
