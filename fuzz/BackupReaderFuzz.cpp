// Feeds the backup reader any bytes; a verdict that is not sane stops the fuzzer with the input.
#include <cstdint>
#include <cstdlib>

#include "BackupVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qz5::config::testing::VerdictsAreSane({reinterpret_cast<const char*>(data), size}))
        std::abort();
    return 0;
}
