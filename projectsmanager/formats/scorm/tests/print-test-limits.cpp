// Prints the package player's "player/limits.js" as exports write it, for the
// node checks of the player's scripts:  print-test-limits
#include <cstdio>
#include "formats/scorm/pxscormtestlimits.h"

int main()
{
    const QByteArray script = PxScormTestLimits::script();
    return std::fwrite(script.constData(), 1, size_t(script.size()), stdout) == size_t(script.size()) ? 0 : 1;
}
