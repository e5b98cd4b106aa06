#include "common/failure_codes.h"

namespace veltrane::failure {

namespace {
#define VELTRANE_FAILURE_ROW(name, title, kind) name,
constexpr Code kAll[] = {VELTRANE_FAILURE_CODES(VELTRANE_FAILURE_ROW)};
#undef VELTRANE_FAILURE_ROW
}  // namespace

std::span<const Code> AllCodes() { return kAll; }

}  // namespace veltrane::failure
