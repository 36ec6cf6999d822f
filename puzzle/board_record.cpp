#include "board_record.h"

#include "deal.h"

namespace puzzle {

static_assert(Board<BoardRecord>);

void BoardRecord::maketiles(Random &random)
{
    dealAtStartup(*this, random, [this](int index) {
        records_[index] = TileRecord{index, rowOf(index), columnOf(index), {}};
        return &records_[index];
    });
}

} // namespace puzzle
