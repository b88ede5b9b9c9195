// The conversion of real files: reading in chunks, the gauge, the pointer, long items
// across chunk boundaries, and the tamvik-cli events command.
#include "Convert_bytes.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

} // namespace
} // namespace tamvik::test
