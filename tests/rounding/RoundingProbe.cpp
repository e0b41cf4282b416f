// lumika-rounding-probe: whether this build rounds floating point as every processor the game
// runs on does, each multiply and each add to its own type. A compiler that fuses them (where
// the processor has a fused multiply-add) or keeps them wider (32-bit x86's x87 unit) makes a
// seed or a recording play another game there (docs/architecture.md, "Time and chance").
#include <cstdio>

namespace {

// Volatile, so the compiler cannot fold the sums at build time.
volatile double gDoubleNear = 0x1p-30;
volatile float gFloatNear = 0x1p-13f;

// (1 + e)(1 - e) is 1 - e², which rounds to 1 in the type, so the sum is 0; fused or kept
// wider, it is −e².
template <class T>
bool RoundsEachOperation(const char* type, T e) {
    const T a = 1 + e;
    const T b = 1 - e;
    const T c = -1;
    const T sum = a * b + c;
    if (sum == 0) {
        return true;
    }
    std::fprintf(stderr,
                 "lumika-rounding-probe: %s (1 + e)(1 - e) - 1 gave %a, not 0: the build fuses "
                 "or widens floating point (-ffp-contract=off, and SSE2 on 32-bit x86)\n",
                 type, static_cast<double>(sum));
    return false;
}

}  // namespace

int main() {
    const bool doubles = RoundsEachOperation<double>("double", gDoubleNear);
    const bool floats = RoundsEachOperation<float>("float", gFloatNear);
    return doubles && floats ? 0 : 1;
}
