#pragma once

namespace qz5::sim {

// The output rate set on a terminal, in bits per second, also for rates without a B constant;
// 0 when it cannot be read.
int lineRateOf(int fd);

}  // namespace qz5::sim
