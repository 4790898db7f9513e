#include "lighting/KeyGeometry.h"

#include <algorithm>
#include <array>

#include "lighting/LightingTables.h"
#include "lighting/LightingTypes.h"

using namespace LightTables;

namespace {

struct GeometryIndex {
    std::array<std::optional<GridCell>, kKeyboardLightCount> cells{};
    std::array<std::optional<int>, kKeyboardLightCount> orderIndex{};

    GeometryIndex() {
        for (int column = 0; column < kGridColumns; ++column) {
            for (int row = 0; row < kGridRows; ++row) {
                const int position = kKeyGrid[column][row];
                if (position < kKeyboardLightCount && !cells[position]) {
                    cells[position] = GridCell{column, row};
                }
            }
        }
        for (int index = 0; index < kOrderLength; ++index) {
            const int position = kKeyOrder[index];
            if (IsKeyPosition(position) && !orderIndex[position]) {
                orderIndex[position] = index;
            }
        }
    }
};

const GeometryIndex& Index() {
    static const GeometryIndex index;
    return index;
}

}  // namespace

namespace KeyGeometry {

std::optional<GridCell> CellOf(int position) {
    if (position < 0 || position >= kKeyboardLightCount) {
        return std::nullopt;
    }
    return Index().cells[position];
}

int PositionAt(int column, int row) {
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) {
        return kNoKey;
    }
    return kKeyGrid[column][row];
}

std::optional<int> KeyOrderIndexOf(int position) {
    if (position < 0 || position >= kKeyboardLightCount) {
        return std::nullopt;
    }
    return Index().orderIndex[position];
}

}  // namespace KeyGeometry

std::optional<int> FindKeyPosition(std::span<const uint8_t> slotOfPosition, int keySlot) {
    constexpr int kNoSlot = 255;
    if (keySlot < 0 || keySlot >= kNoSlot) {
        return std::nullopt;
    }
    const size_t count = std::min(slotOfPosition.size(), size_t{kKeyboardLightCount});
    for (size_t position = 0; position < count; ++position) {
        if (slotOfPosition[position] == keySlot) {
            return static_cast<int>(position);
        }
    }
    return std::nullopt;
}
